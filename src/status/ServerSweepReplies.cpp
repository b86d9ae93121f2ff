// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep's side of what comes back: which server a datagram answers, the ping and the round
// trip it gives, the reply's collection, and the limits on what a server may send.
#include "status/MasterList.h"
#include "status/ServerSweep.h"
#include "status/StatusWireFormat.h"

void ServerSweep::OnDatagram(const ServerEndpoint& from, std::string_view datagram,
                             Clock::time_point now)
{
    const auto found = indexOf.find(EndpointKey(from));
    if (found == indexOf.end() || states[found->second].phase == Phase::Queued) {
        ++ignored.fromUnasked;
        return;
    }
    const std::size_t server = found->second;
    ServerState& state = states[server];
    if (state.phase == Phase::Finished) {
        ++ignored.afterOutcome;
        return;
    }

    if (settings.query == SweepQuery::MasterList) {
        if (!IsMasterListReply(datagram)) {
            ++ignored.notAReply;
            return;
        }
        if (textBytes + datagram.size() > settings.textBudget) {
            Finish(server, SweepOutcome::OverBudget);
            return;
        }
        BeginReply(server, now);
        results[server].reply.assign(datagram);
        textBytes += datagram.size();
        Finish(server, SweepOutcome::Answered);
        return;
    }

    // As one query refuses it: a longer datagram is no status reply, and cut it would pass for
    // a whole one.
    if (datagram.size() > kMaxDatagramBytes) {
        Finish(server, SweepOutcome::Oversize);
        return;
    }
    const bool first = state.phase != Phase::Collecting;
    if (first)
        BeginReply(server, now);
    TakeStatusDatagram(server, datagram, now, first);
}

void ServerSweep::BeginReply(std::size_t server, Clock::time_point now)
{
    ServerState& state = states[server];
    SweepResult& result = results[server];
    if (state.phase == Phase::Waiting)
        --inWindow;
    state.phase = Phase::Collecting;
    ++state.timerGeneration;
    ++answered;
    result.ping = std::chrono::duration_cast<std::chrono::microseconds>(now - state.firstSentAt);
    // Karn's rule: after a second request the reply may answer either, and its round trip
    // would teach the timeout nothing true.
    if (result.requests == 1) {
        result.pingBasis = PingBasis::OnlyRequest;
        roundTrips.AddSample(result.ping);
        if (roundTrips.Samples() == 1)
            ShortenFirstTimeouts();
    } else {
        result.pingBasis = PingBasis::FirstOfSeveral;
    }
    // No ping fence: it would double the requests of the sweep, to shorten the quiet period of
    // the rare split reply, a wait that other servers' exchanges fill anyway.
    if (settings.query != SweepQuery::MasterList)
        state.collector.emplace(ReplyFence::None, state.firstSentAt,
                                endsAt.value_or(Clock::time_point::max()));
}

// The requests sent before any round trip was known wait the initial timeout, a second that
// was a guess: once the first round trip is known, they wait what the others wait, so that a
// silent server asked early costs no more than one asked later.
void ServerSweep::ShortenFirstTimeouts()
{
    const std::chrono::microseconds timeout = roundTrips.RetryTimeout();
    for (std::size_t server = 0; server < states.size(); ++server) {
        ServerState& state = states[server];
        if (state.phase == Phase::Waiting && state.lastSentAt + timeout < state.timerAt)
            SetTimer(server, state.lastSentAt + timeout);
    }
}

void ServerSweep::TakeStatusDatagram(std::size_t server, std::string_view datagram,
                                     Clock::time_point now, bool first)
{
    ServerState& state = states[server];
    if (textBytes + datagram.size() > settings.textBudget) {
        Finish(server, SweepOutcome::OverBudget);
        return;
    }
    const std::size_t before = state.collector->Text().size();
    const std::optional<Clock::time_point> waitUntil = state.collector->Take(datagram, now);
    textBytes += state.collector->Text().size() - before;
    if (!waitUntil) {
        Finish(server, SweepOutcome::Answered);
        return;
    }
    if (first || *waitUntil < state.timerAt)
        SetTimer(server, *waitUntil);
    else
        state.timerAt = *waitUntil;
}

void ServerSweep::DropText(std::size_t server)
{
    if (states[server].collector)
        textBytes -= states[server].collector->Text().size();
    std::string& reply = results[server].reply;
    textBytes -= reply.size();
    reply.clear();
    reply.shrink_to_fit();
}

void ServerSweep::OnSendRefused(const ServerEndpoint& to, int error)
{
    const auto found = indexOf.find(EndpointKey(to));
    if (found == indexOf.end() || states[found->second].phase != Phase::Waiting)
        return;
    SweepResult& result = results[found->second];
    if (result.requests > 1)
        return;
    result.sendError = error;
    Finish(found->second, SweepOutcome::Unreachable);
}
