// SPDX-License-Identifier: GPL-2.0-or-later
// The options of tallyhawk-query, read by a small table of long options. A query is one short
// process, and building a general parser's model of its options took about as long as the
// exchange with a server on the same network; this reads the arguments once, in order.
#include "query/QueryOptions.h"

#include "query/ExitCode.h"
#include "query/QueryHelp.h"
#include "query/QueryOptionTable.h"
#include "res/Version.h"
#include "status/StatusModel.h"
#include "status/StatusWireFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The names --format accepts, in the order MemberList prints them. Given.format defaults to one of
// these.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> kFormats{{
    {"table", OutputFormat::Table},
    {"json", OutputFormat::Json},
    {"csv", OutputFormat::Csv},
    {"markdown", OutputFormat::Markdown},
    {"raw", OutputFormat::Raw},
}};

// The names --team-mode accepts. Given.teamMode defaults to "skin".
constexpr std::array<std::pair<std::string_view, TeamMode>, 3> kTeamModes{{
    {"skin", TeamMode::Skin},
    {"color", TeamMode::Color},
    {"team", TeamMode::Team},
}};

// Exact, linear match over the table, so abbreviated option names are unknown. "-h" is mapped to
// "--help" before this is called.
const QueryOptionSpec* FindOption(std::string_view name)
{
    for (const QueryOptionSpec& option : kQueryOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// A seconds value in [minimum, maximum]: finite, the whole text a number.
std::optional<double> SecondsIn(std::string_view text, double minimum, double maximum)
{
    // from_chars must consume the whole text, so "2s" fails and "2" gives 2.0. A leading '+' or
    // space fails. "inf" and "nan" parse but fail isfinite, and the bounds are inclusive.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Linear lookup of a name. Apply uses it only to accept or refuse a value, and ParseQueryOptions
// uses it again to convert the accepted name.
template <typename Value, std::size_t Count>
std::optional<Value> Member(const std::array<std::pair<std::string_view, Value>, Count>& members,
                            std::string_view name)
{
    for (const auto& [memberName, value] : members)
        if (memberName == name)
            return value;
    return std::nullopt;
}

// For kFormats this gives "table, json, csv, markdown, raw", used in the refusal messages.
template <typename Value, std::size_t Count>
std::string MemberList(const std::array<std::pair<std::string_view, Value>, Count>& members)
{
    std::string list;
    for (const auto& member : members)
        list.append(list.empty() ? "" : ", ").append(member.first);
    return list;
}

// What the arguments said, before the checks between options.
struct Given
{
    // One flag per table row, indexed by id, set for each option seen, whether given once or
    // several times.
    std::array<bool, kQueryOptions.size()> options{};
    // Counts every positional argument, including "-" and everything after "--".
    std::size_t servers = 0;
    // Kept as text, so a later --format replaces an earlier one. The name is converted only after
    // the combination checks.
    std::string_view format = "table";
    std::string_view teamMode = "skin";
    // Views into argv, kept in order and resolved only after all arguments are read, so an unknown
    // event name is reported after the combination checks.
    std::vector<std::string_view> untilNames;

    bool Has(QueryOptionId id) const { return options[static_cast<std::size_t>(id)]; }
    // Several servers, a master or a filter: a set asked at once.
    bool ServerSet() const
    {
        // More than one server, or any master or filter option, makes a set, even with no server
        // named.
        return servers > 1 || Has(QueryOptionId::Master) || Has(QueryOptionId::Masters) ||
               Has(QueryOptionId::MinPlayers) || Has(QueryOptionId::Player);
    }
};

// Prints the message and a hint on stderr, then returns the Usage code that the caller passes to
// Fail.
ExitCode UsageError(const std::string& message)
{
    std::cerr << "tallyhawk-query: " << message << "\n"
              << "Run with --help for more information.\n";
    return ExitCode::Usage;
}

// Takes one option's value into the options; a message when the value is not one it takes.
std::optional<std::string> Apply(QueryOptionId id, std::string_view value, QueryOptions& options,
                                 Given& given)
{
    // A repeated option overwrites the earlier value, except --until and --master, which
    // accumulate.
    switch (id) {
    case QueryOptionId::FromFile:
        options.fromFile = std::string(value);
        break;
    case QueryOptionId::Json:
        options.json = true;
        break;
    case QueryOptionId::Raw:
        options.raw = true;
        break;
    case QueryOptionId::Format:
        if (!Member(kFormats, value))
            return "--format: " + std::string(value) + " is not one of " + MemberList(kFormats);
        given.format = value;
        break;
    case QueryOptionId::TeamMode:
        if (!Member(kTeamModes, value))
            return "--team-mode: " + std::string(value) + " is not one of " +
                   MemberList(kTeamModes);
        given.teamMode = value;
        break;
    case QueryOptionId::Team1:
        options.teamTexts[0] = std::string(value);
        break;
    case QueryOptionId::Team2:
        options.teamTexts[1] = std::string(value);
        break;
    case QueryOptionId::Team3:
        options.teamTexts[2] = std::string(value);
        break;
    case QueryOptionId::Timeout:
        if (const std::optional<double> seconds = SecondsIn(value, 0.001, 3600.0)) {
            // Rounded to the nearest millisecond: 0.001 gives 1 ms, 0.0015 gives lround(1.5) = 2
            // ms, 3600 gives 3600000 ms.
            options.timeout = std::chrono::milliseconds(std::lround(*seconds * 1000.0));
            options.timeoutGiven = true;
        } else
            return "--timeout: " + std::string(value) +
                   " is not a number of seconds from 0.001 to 3600";
        break;
    case QueryOptionId::Watch:
        // The optional is stored as is. On a refused value it holds nullopt, and parsing stops at
        // once.
        options.watchSeconds = SecondsIn(value, 0.1, 86400.0);
        if (!options.watchSeconds)
            return "--watch: " + std::string(value) +
                   " is not a number of seconds from 0.1 to 86400";
        break;
    case QueryOptionId::Count: {
        int count = 0;
        // from_chars for int accepts a leading '-', so "-1" parses and is refused by count < 1.
        // Text too large for int gives an error.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (error != std::errc() || end != value.data() + value.size() || count < 1)
            return "--count: " + std::string(value) + " is not a whole number from 1 up";
        options.watchCount = count;
        break;
    }
    case QueryOptionId::Record:
        options.recordFile = std::string(value);
        break;
    case QueryOptionId::Events:
        options.events = true;
        break;
    case QueryOptionId::Until:
        given.untilNames.push_back(value);
        break;
    case QueryOptionId::NoFence:
        options.request.fence = ReplyFence::None;
        break;
    case QueryOptionId::Extended:
        options.request.layout = StatusLayout::Extended;
        break;
    case QueryOptionId::Master:
        options.masters.emplace_back(value);
        break;
    case QueryOptionId::Masters:
        options.defaultMasters = true;
        break;
    case QueryOptionId::MinPlayers: {
        int count = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        // Zero is accepted, and kMaxPlayers is the upper bound, inclusive.
        if (error != std::errc() || end != value.data() + value.size() || count < 0 ||
            count > kMaxPlayers)
            return "--min-players: " + std::string(value) + " is not a whole number from 0 to " +
                   std::to_string(kMaxPlayers);
        options.minPlayers = count;
        break;
    }
    case QueryOptionId::Player:
        options.player = std::string(value);
        break;
    // ParseQueryOptions returns before Apply for these two. The cases only complete the switch.
    case QueryOptionId::Help:
    case QueryOptionId::Version:
        break;
    }
    return std::nullopt;
}

// The combinations that cannot be asked together, and the options that only mean something
// with --watch; a message for the first one broken.
std::optional<std::string> BrokenCombination(const Given& given)
{
    // Pairs of options that cannot both be given. Each message names the first of the pair.
    constexpr std::array<std::pair<QueryOptionId, QueryOptionId>, 6> kExclusive{{
        {QueryOptionId::Raw, QueryOptionId::Json},
        {QueryOptionId::Raw, QueryOptionId::FromFile},
        {QueryOptionId::Format, QueryOptionId::Json},
        {QueryOptionId::Format, QueryOptionId::Raw},
        {QueryOptionId::Watch, QueryOptionId::FromFile},
        {QueryOptionId::Watch, QueryOptionId::Raw},
    }};
    const auto name = [](QueryOptionId id) { return std::string(QueryOptionSpecOf(id).name); };
    // Checks run in a fixed order and only the first broken rule is reported: from-file with a
    // server, then set-only restrictions, then the exclusive pairs, then the --watch dependencies.
    if (given.servers > 0 && given.Has(QueryOptionId::FromFile))
        return "--from-file excludes a server (HOST[:PORT])";
    if (given.ServerSet()) {
        // A set gives one row per server: nothing to watch, record or replay, no team totals.
        for (const QueryOptionId single :
             {QueryOptionId::FromFile, QueryOptionId::Watch, QueryOptionId::Raw,
              QueryOptionId::TeamMode, QueryOptionId::Team1, QueryOptionId::Team2,
              QueryOptionId::Team3})
            if (given.Has(single))
                return name(single) + " takes one server, not several servers, a master or a "
                                      "filter";
        // Only the --format text is checked here. --json leaves it at "table", so it passes.
        if (given.format != "table" && given.format != "json")
            return "--format " + std::string(given.format) +
                   ": several servers print as a table or as json";
    }
    for (const auto& [first, second] : kExclusive)
        if (given.Has(first) && given.Has(second))
            return name(first) + " excludes " + name(second);
    // --count, --record, --events and --until each require --watch.
    for (const QueryOptionId withWatch :
         {QueryOptionId::Count, QueryOptionId::Record, QueryOptionId::Events, QueryOptionId::Until})
        if (given.Has(withWatch) && !given.Has(QueryOptionId::Watch))
            return name(withWatch) + " needs --watch";
    return std::nullopt;
}

} // namespace

// Reads argv once, left to right. Value errors stop it at the first bad option, and the
// combination rules run only after all arguments are read.
Result<QueryOptions, ExitCode> ParseQueryOptions(int argc, char** argv)
{
    QueryOptions options;
    Given given;
    bool onlyServers = false; // after "--"
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // "-" and any argument not starting with '-' is a server, and after "--" every argument
        // is. For example, "-- -x" makes "-x" a server.
        if (onlyServers || argument == "-" || !argument.starts_with('-')) {
            ++given.servers;
            options.servers.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyServers = true;
            continue;
        }
        // Splits at the first '=', so "--player=a=b" gives the value "a=b" and "--player=" gives
        // an empty value. "-h=x" becomes --help with a value and is refused.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument == "-h" ? "--help" : argument.substr(0, equals);
        const QueryOptionSpec* option = FindOption(name);
        if (!option)
            return Fail(UsageError("unknown option " + std::string(name)));
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (option->valueName.empty())
                return Fail(UsageError(std::string(name) + " takes no value"));
            value = argument.substr(equals + 1);
        } else if (!option->valueName.empty()) {
            // The next argument becomes the value even if it starts with '-', so "--player --json"
            // looks for a player named "--json".
            if (index + 1 >= argc)
                return Fail(UsageError(std::string(name) + " needs a value (" +
                                       std::string(option->valueName) + ")"));
            value = argv[++index];
        }
        // Help and version act as soon as they are met, so later arguments are never read, and
        // Success travels through the Fail channel to end the run.
        if (option->id == QueryOptionId::Help) {
            WriteQueryHelp(std::cout);
            return Fail(ExitCode::Success);
        }
        if (option->id == QueryOptionId::Version) {
            std::cout << "tallyhawk-query " << kDisplayVersion << "\n";
            return Fail(ExitCode::Success);
        }
        // Marked before Apply, so the combination checks see every option that was given.
        given.options[static_cast<std::size_t>(option->id)] = true;
        if (const std::optional<std::string> refused = Apply(option->id, value, options, given))
            return Fail(UsageError(*refused));
    }

    if (const std::optional<std::string> broken = BrokenCombination(given))
        return Fail(UsageError(*broken));
    options.serverSet = given.ServerSet();
    const bool masters = given.Has(QueryOptionId::Master) || given.Has(QueryOptionId::Masters);
    // Needs at least one source of replies: a server, a master or a saved reply.
    if (given.servers == 0 && !options.fromFile && !masters)
        return Fail(UsageError("give a server (HOST[:PORT]), a master (--master HOST[:PORT], "
                               "--masters) or --from-file PATH"));
    // given.format always holds a name from kFormats, either the default or one accepted in Apply,
    // so the lookup finds it.
    options.format = *Member(kFormats, given.format);
    // --json and --raw override --format. Giving --json or --raw together with --format was
    // already refused, so at most one of them sets the result.
    if (options.json)
        options.format = OutputFormat::Json;
    if (options.raw)
        options.format = OutputFormat::Raw;
    // Needed because kExclusive sees only the --raw option, not "--format raw".
    if (options.format == OutputFormat::Raw && (options.fromFile || options.watchSeconds))
        return Fail(UsageError("--format raw excludes --from-file and --watch, as --raw does"));
    // Brings the flags in line with the final format, so "--format json" also sets json, and any
    // later reader of the flags agrees with format.
    options.json = options.format == OutputFormat::Json;
    options.raw = options.format == OutputFormat::Raw;
    // Event names are added in the order given, and the first one refused ends parsing with its
    // message.
    for (const std::string_view name : given.untilNames)
        if (const Result<bool> added = options.until.Add(name); !added)
            return Fail(UsageError("--until " + added.Error()));
    options.teamMode = *Member(kTeamModes, given.teamMode);
    // Team mode needs the extended layout, and only --extended sets it. Example: "--team-mode
    // team" alone is refused.
    if (options.teamMode == TeamMode::Team && options.request.layout != StatusLayout::Extended)
        return Fail(UsageError("--team-mode team needs --extended (only the extended reply "
                               "gives each player's team)"));
    return options;
}
