// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep's schedule: whose turn it is, the pace and the window, the timeouts and the time
// limit. Timers are kept in one heap and left there when they go stale; a server's generation
// tells a live one from a stale one, so no timer is ever searched for.
#include "status/ServerSweep.h"

#include "status/MasterList.h"
#include "status/StatusWireFormat.h"

#include <algorithm>
#include <utility>

namespace {

std::string_view RequestFor(SweepQuery query)
{
    switch (query) {
    case SweepQuery::ExtendedStatus:
        return kExtendedStatusRequest;
    case SweepQuery::MasterList:
        return kMasterListRequest;
    case SweepQuery::Status:
        break;
    }
    return kStatusRequest;
}

} // namespace

ServerSweep::ServerSweep(const std::vector<ServerEndpoint>& servers, ServerSweepSettings settings)
    : settings(settings), request(RequestFor(settings.query))
{
    this->settings.sendInterval = std::max(settings.sendInterval, std::chrono::microseconds{0});
    this->settings.window = std::max<std::size_t>(settings.window, 1);
    this->settings.attempts = std::max(settings.attempts, 1);
    results.reserve(servers.size());
    indexOf.reserve(servers.size());
    for (const ServerEndpoint& server : servers) {
        if (indexOf.try_emplace(EndpointKey(server), results.size()).second) {
            results.emplace_back();
            results.back().server = server;
        }
    }
    states.resize(results.size());
}

void ServerSweep::Start(Clock::time_point now)
{
    startedAt = now;
    nextSendAt = now;
    if (settings.timeLimit)
        endsAt = now + *settings.timeLimit;
}

SweepProgress ServerSweep::Progress() const
{
    return {results.size(), asked, answered, finished};
}

bool ServerSweep::HasRequestToSend() const
{
    return inWindow < settings.window && (!retries.empty() || nextNew < states.size());
}

std::optional<ServerSweep::Clock::time_point> ServerSweep::NextWake() const
{
    if (!startedAt || Done())
        return std::nullopt;
    std::optional<Clock::time_point> wake = endsAt;
    const auto consider = [&wake](Clock::time_point at) {
        if (!wake || at < *wake)
            wake = at;
    };
    if (!timers.empty())
        consider(timers.top().at);
    if (HasRequestToSend())
        consider(nextSendAt);
    return wake;
}

std::vector<SweepSend> ServerSweep::DueSends(Clock::time_point now)
{
    std::vector<SweepSend> sends;
    if (!startedAt || Done())
        return sends;
    RunTimers(now);
    if (endsAt && now >= *endsAt) {
        EndSweep();
        return sends;
    }
    // A late caller may catch up by a few sends, not by all it missed.
    const auto burst = settings.sendInterval * static_cast<int>(kSweepBurst - 1);
    if (now - nextSendAt > burst)
        nextSendAt = now - burst;
    while (nextSendAt <= now && inWindow < settings.window) {
        const std::optional<std::size_t> server = TakeNextToAsk();
        if (!server)
            break;
        Send(*server, now, sends);
        nextSendAt += settings.sendInterval;
    }
    return sends;
}

// Requests sent again go first, as TCP sends again before anything new: the server has waited
// longest, and its answer finishes it.
std::optional<std::size_t> ServerSweep::TakeNextToAsk()
{
    while (!retries.empty()) {
        const std::size_t server = retries.front();
        retries.pop_front();
        // A late reply may have come while it waited for its turn.
        if (states[server].phase == Phase::RetryDue)
            return server;
    }
    if (nextNew < states.size())
        return nextNew++;
    return std::nullopt;
}

void ServerSweep::Send(std::size_t server, Clock::time_point now, std::vector<SweepSend>& sends)
{
    ServerState& state = states[server];
    SweepResult& result = results[server];
    if (result.requests++ == 0) {
        state.firstSentAt = now;
        ++asked;
    }
    state.phase = Phase::Waiting;
    state.lastSentAt = now;
    ++inWindow;
    SetTimer(server, now + roundTrips.RetryTimeout());
    sends.push_back({result.server, request});
}

void ServerSweep::SetTimer(std::size_t server, Clock::time_point at)
{
    ServerState& state = states[server];
    state.timerAt = at;
    timers.push({at, server, ++state.timerGeneration, timersSet++});
}

void ServerSweep::RunTimers(Clock::time_point now)
{
    while (!timers.empty() && timers.top().at <= now) {
        const Timer timer = timers.top();
        timers.pop();
        ServerState& state = states[timer.server];
        if (timer.generation != state.timerGeneration)
            continue;
        // A reply being collected pushes its wait on with each datagram; its timer moves on
        // only when it comes due, so a chatty server leaves one timer, not one per datagram.
        if (state.phase == Phase::Collecting && state.timerAt > timer.at) {
            timers.push({state.timerAt, timer.server, timer.generation, timersSet++});
            continue;
        }
        OnTimeout(timer.server);
    }
}

void ServerSweep::OnTimeout(std::size_t server)
{
    ServerState& state = states[server];
    if (state.phase == Phase::Collecting) {
        // The quiet period passed: the reply is what came.
        Finish(server, SweepOutcome::Answered);
        return;
    }
    if (state.phase != Phase::Waiting)
        return;
    if (results[server].requests < settings.attempts) {
        --inWindow;
        state.phase = Phase::RetryDue;
        retries.push_back(server);
    } else {
        Finish(server, SweepOutcome::Silent);
    }
}

void ServerSweep::EndSweep()
{
    for (std::size_t server = 0; server < states.size(); ++server) {
        switch (states[server].phase) {
        case Phase::Queued:
            Finish(server, SweepOutcome::NotAsked);
            break;
        case Phase::Waiting:
        case Phase::RetryDue:
            Finish(server, SweepOutcome::Silent);
            break;
        case Phase::Collecting:
            Finish(server, SweepOutcome::Answered);
            break;
        case Phase::Finished:
            break;
        }
    }
    inWindow = 0;
    retries.clear();
    timers = {};
}

void ServerSweep::Finish(std::size_t server, SweepOutcome outcome)
{
    ServerState& state = states[server];
    if (state.phase == Phase::Finished)
        return;
    if (state.phase == Phase::Waiting)
        --inWindow;
    SweepResult& result = results[server];
    if (outcome == SweepOutcome::Answered && state.collector)
        result.reply = state.collector->TakeText();
    else if (outcome != SweepOutcome::Answered)
        DropText(server);
    state.collector.reset();
    state.phase = Phase::Finished;
    ++state.timerGeneration;
    result.outcome = outcome;
    ++finished;
}
