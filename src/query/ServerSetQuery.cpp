// SPDX-License-Identifier: GPL-2.0-or-later
// A set of servers: look each given server and master up, ask the masters, sweep every server
// from one socket, then print the rows.
#include "query/ServerSetQuery.h"

#include "net/HostLookup.h"
#include "net/ServerSweepRun.h"
#include "query/ExitCode.h"
#include "query/ServerAddress.h"
#include "report/ServerSummary.h"
#include "status/MasterList.h"
#include "status/ReplyDatagram.h"
#include "status/ServerAddressText.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one list of command-line texts (servers or masters) gave: the endpoints that were looked
// up, and whether any text could not be read at all. QueryServerSet turns an unreadable text into
// ExitCode::Usage before anything is asked.
struct Endpoints
{
    std::vector<ServerEndpoint> found;
    bool anyGiven = false;
    bool unreadable = false; // a text that is no server at all
};

// The first IPv4 address of `host`, or a message for `err`.
Result<ServerEndpoint> LookUp(const std::string& host, std::uint16_t port)
{
    // An IPv4 address is taken when the lookup has one. Addresses without an IPv4 one mean the
    // host is IPv6 only, which the shared IPv4 sweep cannot ask.
    const HostLookupAnswer answer = LookUpAnyAddress(host);
    if (answer.address)
        return Ipv4Endpoint(*answer.address, port);
    if (!answer.addresses.empty())
        return Fail(host + " has IPv6 addresses only, and several servers are asked over IPv4: "
                           "ask it alone");
    // The resolver's own failure text is added only when it has one, as in "HOST does not resolve:
    // REASON".
    return Fail(host + " does not resolve" +
                (answer.failure.empty() ? std::string() : ": " + answer.failure));
}

// The servers given on the command line; a refused or unresolved one is told and left out.
void AddServers(const std::vector<std::string>& texts, Endpoints& endpoints, std::ostream& err)
{
    for (const std::string& text : texts) {
        endpoints.anyGiven = true;
        const Result<ServerAddress, ReplyFailure> address = ParseServerAddress(text);
        // A text that is no address marks the list unreadable, but the loop goes on so that every
        // bad text is told in one run. A host that only fails to resolve is told and skipped
        // without marking the list.
        if (!address) {
            err << "tallyhawk-query: " << address.Error().message << "\n";
            endpoints.unreadable = true;
            continue;
        }
        const Result<ServerEndpoint> endpoint = LookUp(address->host, address->port);
        if (endpoint)
            endpoints.found.push_back(*endpoint);
        else
            err << "tallyhawk-query: " << endpoint.Error() << "\n";
    }
}

// HOST[:PORT] of a master, port 27000 when none is given.
void AddMasters(const std::vector<std::string>& texts, Endpoints& endpoints, std::ostream& err)
{
    for (const std::string& text : texts) {
        endpoints.anyGiven = true;
        // Masters go through the shared split, not ParseServerAddress, so the bracketed and bare
        // IPv6 forms are not read here. A missing port becomes kDefaultMasterPort.
        const Result<ServerAddressText, ServerAddressError> split =
            SplitServerAddress(ServerAddressInText(text));
        if (!split) {
            err << "tallyhawk-query: --master " << text << ": "
                << (split.Error().fault == ServerAddressFault::BadPort
                        ? "the port is not a number from 1 to 65535"
                        : "no host given")
                << "\n";
            endpoints.unreadable = true;
            continue;
        }
        const Result<ServerEndpoint> endpoint =
            LookUp(split->host, split->port.value_or(kDefaultMasterPort));
        if (endpoint)
            endpoints.found.push_back(*endpoint);
        else
            err << "tallyhawk-query: master " << endpoint.Error() << "\n";
    }
}

// "answered 12 of 300" on one line of a terminal, written over as the counts change.
class ProgressLine
{
public:
    // A null stream (no terminal) makes Show and Clear do nothing.
    explicit ProgressLine(std::ostream* out) : out(out) {}
    // Clearing on destruction leaves no half-line behind on any return path.
    ~ProgressLine() { Clear(); }

    void Show(const std::string& text)
    {
        // The counts change with every request sent; the line only when what it says does.
        if (!out || (shown && text == last))
            return;
        *out << "\r" << text << "\x1b[K" << std::flush;
        shown = true;
        last = text;
    }
    void Clear()
    {
        // Resetting shown makes the next Show draw even a text equal to the last one.
        if (out && shown)
            *out << "\r\x1b[K" << std::flush;
        shown = false;
    }

private:
    std::ostream* out;
    bool shown = false;
    std::string last;
};

} // namespace

int QueryServerSet(const QueryOptions& options, std::ostream& out, std::ostream& err,
                   std::ostream* progress)
{
    Endpoints servers;
    AddServers(options.servers, servers, err);
    Endpoints masters;
    std::vector<std::string> masterTexts = options.masters;
    // The community masters are appended after any given with --master, so the given ones come
    // first in the list asked.
    if (options.defaultMasters)
        masterTexts.insert(masterTexts.end(), kCommunityMasters.begin(), kCommunityMasters.end());
    AddMasters(masterTexts, masters, err);
    // A bad text ends the run with Usage even when other texts resolved. This check comes before
    // the empty check, so Usage wins over HostNotResolved.
    if (servers.unreadable || masters.unreadable)
        return ToInt(ExitCode::Usage);
    if (servers.found.empty() && masters.found.empty())
        return ToInt(ExitCode::HostNotResolved);

    // Without --timeout the masters and the sweep get no time limit; the option's default timeout
    // is not used for a set.
    const std::optional<std::chrono::milliseconds> timeLimit =
        options.timeoutGiven ? std::optional(options.timeout) : std::nullopt;
    ProgressLine line(progress);
    std::vector<ServerEndpoint> endpoints = servers.found;
    if (!masters.found.empty()) {
        line.Show("asking " + std::to_string(masters.found.size()) + " master" +
                  (masters.found.size() == 1 ? "" : "s"));
        Result<MastersAnswer, int> listed = AskMasters(masters.found, timeLimit);
        // The error is an errno value, worded by strerror.
        if (!listed) {
            line.Clear();
            err << "tallyhawk-query: " << std::strerror(listed.Error()) << "\n";
            return ToInt(ExitCode::NetworkFailure);
        }
        for (const SweepResult& master : listed->masters)
            if (master.outcome != SweepOutcome::Answered) {
                // The progress line may share err, so it is erased before each message to keep the
                // two apart.
                line.Clear();
                err << "tallyhawk-query: the master at " << EndpointText(master.server)
                    << " did not answer\n";
            }
        // The listed servers follow those given on the command line in the sweep's order.
        const std::vector<ServerEndpoint>& list = listed->list.Servers();
        endpoints.insert(endpoints.end(), list.begin(), list.end());
    }

    ServerSweepSettings settings;
    settings.query = options.request.layout == StatusLayout::Extended ? SweepQuery::ExtendedStatus
                                                                      : SweepQuery::Status;
    settings.timeLimit = timeLimit;
    Result<ServerSweep, int> swept =
        SweepServers(endpoints, settings, [&line](const SweepProgress& counts) {
            line.Show("answered " + std::to_string(counts.answered) + " of " +
                      std::to_string(counts.servers));
        });
    // Cleared before any error or output, so the table or JSON starts on a clean line.
    line.Clear();
    if (!swept) {
        err << "tallyhawk-query: " << std::strerror(swept.Error()) << "\n";
        return ToInt(ExitCode::NetworkFailure);
    }

    const StatusLayout layout = options.request.layout;
    const SummaryFilter filter{options.minPlayers, options.player};
    std::vector<ServerSummary> rows;
    std::size_t answered = 0;
    for (const SweepResult& result : swept->Results()) {
        // A server counted as answered whose reply text is empty is treated as silent and gets an
        // unanswered row.
        const bool replied =
            result.outcome == SweepOutcome::Answered && !IsEmptyReplyText(result.reply);
        // Every server that replied is counted before filtering, so the JSON totals and the exit
        // code include servers the filter hides.
        answered += replied ? 1 : 0;
        ServerSummary row =
            replied ? SummariseReply(EndpointText(result.server), result.reply, layout, result.ping)
                    : UnansweredServer(EndpointText(result.server));
        if (Passes(row, filter))
            rows.push_back(std::move(row));
    }
    SortSummaries(rows);
    const bool extended = layout == StatusLayout::Extended;
    if (options.json)
        out << SummariesToJson(rows, swept->Results().size(), answered, extended) << "\n";
    else
        WriteSummaryTable(out, rows, extended);
    // The run succeeds when any server replied, even when the filter leaves no rows.
    return ToInt(answered > 0 ? ExitCode::Success : ExitCode::NoReply);
}
