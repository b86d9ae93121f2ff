// SPDX-License-Identifier: GPL-2.0-or-later
// qw-demo-server: a simulated QuakeWorld server on loopback that answers status queries as a
// current server does while a match goes on, for demos and end-to-end tests.

#include "qw-demo-server/DemoNetwork.h"
#include "qw-demo-server/DemoServer.h"
#include "qw-demo-server/FiniteRange.h"
#include "qw-demo-server/MasterList.h"
#include "qw-demo-server/NamePool.h"
#include "qw-demo-server/PickupMatch.h"
#include "qw-demo-server/TeamMatch.h"
#include "res/Version.h"
#include "status/StatusWireFormat.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace {

// Built from the constants, so the numbers the help shows follow the code.
std::string ScenarioHelp()
{
    using std::to_string;
    return "Scenarios:\n"
           "  normal          replies as a current server does (split above " +
           to_string(kServerPrintBufferBytes) +
           " bytes of text)\n"
           "  silent          never answers\n"
           "  empty-datagram  answers with a datagram of no bytes\n"
           "  oversize        one datagram of " +
           to_string(kOversizeDatagramBytes) +
           " bytes\n"
           "  exact-4096      one datagram of exactly " +
           to_string(kMaxDatagramBytes) +
           " bytes (a long 'motd' value)\n"
           "  split           two datagrams, each with its header and zero byte, cut in the "
           "middle of a player line\n"
           "  zero-byte       a zero byte after the first half of the player lines\n"
           "  garbage         random bytes\n"
           "  no-players      serverinfo only\n"
           "  full            32 players with long names, 27 serverinfo pairs: a reply of "
           "two datagrams\n"
           "  pickup          a pickup game, one step every --step-seconds: one more player\n"
           "                  joins each step until the server (--players slots, default 8)\n"
           "                  is full, then 'Countdown', then a match of 'N min left' from " +
           std::to_string(PickupMatch::kMatchMinutes) +
           "\n"
           "                  down to 1, then 'Standby' with the final frags; then everyone\n"
           "                  leaves and it begins again\n"
           "  no-ack          replies as normal but ignores ping\n"
           "  team-match      a team match, red against blue, as a KTX server plays it, over\n"
           "                  and over on the --speed clock: 'Standby' " +
           to_string(TeamMatch::kStandbySeconds) +
           " s while the\n"
           "                  players join, 'Countdown' " +
           to_string(TeamMatch::kCountdownSeconds) + " s, 'N min left' from " +
           to_string(TeamMatch::kMatchSeconds / 60) +
           " (the last\n"
           "                  30 s: 'N sec left'), 'Standby' " +
           to_string(TeamMatch::kScoreSeconds) +
           " s with the final frags; then\n"
           "                  the frags reset and the bots leave. --players 2 to " +
           to_string(TeamMatch::kMaxPlayers) +
           ", two\n"
           "                  spectators; one red player wears blue's bottom colour\n"
           "Every scenario but silent and no-ack answers ping with the one byte 'l', as mvdsv "
           "does.\n"
           "Spectators are listed only when the request's flags ask for them (4), as players "
           "with frags S under flag 8; flag 16 adds each client's team, flag 128 'b' for a bot "
           "or 'h' for a human.";
}

// Appended to the help footer after ScenarioHelp.
std::string NetworkHelp()
{
    using std::to_string;
    return "Network (--network N): a QuakeWorld master on --port answers \"c\\n\\0\" (also after "
           "FF FF FF FF)\n"
           "with the list of N servers on the N ports after it, each a server of its own: a\n"
           "hostname, a map, 8 to 32 slots, empty or with players. 'servers on "
           "ADDRESS:FIRST-LAST'\n"
           "follows the ready line. With --port 0 the master and the servers take a block of free\n"
           "ports. Above " +
           to_string(kMaxMasterEntriesPerDatagram) +
           " servers the list goes out in several datagrams (one UDP\n"
           "datagram holds no more). Every K-th counts from 1: K = 10 picks the 10th, 20th, ...\n"
           "server; a silent one stays silent even when also far or split. Each server needs an\n"
           "open file: the soft limit is raised to the hard one, and a hard limit too low is\n"
           "refused.";
}

} // namespace

int main(int argc, char** argv)
{
    // Every field keeps its default unless an option below sets it.
    DemoServerOptions options;
    CLI::App app{"A simulated QuakeWorld server on loopback: answers status queries (the 11-byte "
                 "request, 'status N' with flags, 'status' ended by a zero byte) while a team "
                 "match goes on. Prints 'listening on ADDRESS:PORT' on standard error when ready.",
                 "qw-demo-server"};
    // Range allows 0, which the help text gives as picking a free port.
    app.add_option("--port", options.port,
                   "UDP port to listen on; 0 picks a free one (default " +
                       std::to_string(kDefaultServerPort) + ")")
        ->type_name("PORT")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", options.bindAddress,
                   "loopback address to listen on, IPv4 or IPv6 (127.x.x.x or ::1; default "
                   "127.0.0.1)")
        ->type_name("ADDRESS");
    // The option's pointer is kept so its count can later tell whether --players was given, which
    // --network refuses.
    auto* playersOption =
        app.add_option("--players", options.match.players, "players in the match (default 8)")
            ->type_name("N")
            ->check(CLI::Range(0, kMaxClients));
    // Kept so that --teams other than 2 can be refused together with --scenario team-match.
    auto* teamsOption = app.add_option("--teams", options.match.teams,
                                       "teams, told apart by skin and bottom colour: "
                                       "red (4), blue (13), gold (12) (default 2)")
                            ->type_name("N")
                            ->check(CLI::Range(2, 3));
    // The range is checked against kMaxClients alone; nothing here compares bots with players.
    app.add_option("--bots", options.match.bots,
                   "of the players, how many are bots, marked where the request asks for the "
                   "client type (128) (default 1)")
        ->type_name("N")
        ->check(CLI::Range(0, kMaxClients));
    app.add_option("--seed", options.match.seed,
                   "seed of the match, for a reproducible run "
                   "(default 1)")
        ->type_name("N");
    // 0 is in range and freezes the match, as the help says.
    app.add_option("--speed", options.speed,
                   "match seconds per real second; 0 freezes the match "
                   "(default 1)")
        ->type_name("X")
        ->check(FiniteRange(0.0, 10000.0));
    std::string scenario = "normal";
    // Taken from ScenarioNames, so IsMember accepts exactly the names that ScenarioFromName finds.
    const std::vector<std::string> scenarioNames = ScenarioNames();
    auto* scenarioOption =
        app.add_option("--scenario", scenario, "how to answer; faults for tests (default normal)")
            ->type_name("NAME")
            ->check(CLI::IsMember(scenarioNames));
    app.add_option("--max-seconds", options.maxSeconds, "stop by itself after this long")
        ->type_name("S")
        ->check(FiniteRange(0.0, 1e7));
    // Kept so that --step-seconds can be refused without --scenario pickup or with --network.
    auto* stepOption =
        app.add_option("--step-seconds", options.stepSeconds,
                       "with --scenario pickup: seconds per step of the game (default 5)")
            ->type_name("S")
            ->check(FiniteRange(0.01, 86400.0));
    // The log escapes each datagram with PrintableBytes.
    app.add_flag("--verbose", options.verbose, "log every datagram received on standard error");
    NetworkShape& network = options.network;
    const std::string networkGroup = "Network";
    // At most 65534 servers: the master's port and the N ports after it must fit among ports 1 to
    // 65535.
    auto* networkOption =
        app.add_option("--network", network.servers,
                       "run a QuakeWorld master on --port and N simulated servers on the N ports "
                       "after it")
            ->type_name("N")
            ->check(CLI::Range(1, 65534))
            ->group(networkGroup);
    // Collected so that they share the Network group and can all be refused, one by one, when
    // --network is absent.
    const std::vector<CLI::Option*> shapeOptions{
        app.add_option("--silent-every", network.silentEvery,
                       "every K-th server never answers (default 0: none)")
            ->type_name("K")
            ->check(CLI::Range(0, 65534)),
        app.add_option("--delay-ms", network.delayMilliseconds,
                       "each server answers this many milliseconds late (default 0)")
            ->type_name("MS")
            ->check(FiniteRange(0.0, 60000.0)),
        app.add_option("--jitter", network.jitter,
                       "each answer's delay varies by up to this fraction either way: 0.2 is "
                       "+/- 20 % (default 0)")
            ->type_name("F")
            ->check(FiniteRange(0.0, 1.0)),
        app.add_option("--far-every", network.farEvery,
                       "every K-th server is far: it answers --far-delay-ms late (default 0: none)")
            ->type_name("K")
            ->check(CLI::Range(0, 65534)),
        app.add_option("--far-delay-ms", network.farDelayMilliseconds,
                       "the far servers' delay in milliseconds, with the same jitter (default 300)")
            ->type_name("MS")
            ->check(FiniteRange(0.0, 60000.0)),
        app.add_option("--split-every", network.splitEvery,
                       "every K-th server is busy: 24 long player names, its reply in two "
                       "datagrams (default 0: none)")
            ->type_name("K")
            ->check(CLI::Range(0, 65534)),
    };
    // Puts the shape options in the same help group as --network.
    for (CLI::Option* option : shapeOptions)
        option->group(networkGroup);
    app.set_version_flag("--version", std::string("qw-demo-server ") + kDisplayVersion);
    // The footer shows the scenario and network help under the options.
    app.footer(ScenarioHelp() + "\n\n" + NetworkHelp());
    try {
        // Validation failures from the checks above arrive as ParseError too.
        app.parse(argc, argv);
    } catch (const CLI::Success& done) { // --help, --version
        // --help and --version throw Success; app.exit prints what they ask for and returns its
        // status.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::cerr << "qw-demo-server: " << error.what() << "\n";
        // Status 2 marks a command-line error, as on every refusal below.
        return 2;
    }
    // The IsMember check already limited scenario to the known names, so ScenarioFromName finds
    // one.
    options.scenario = *ScenarioFromName(scenario);
    // count() tells whether the option was given at all, so an explicit value equal to the default
    // still counts.
    if (stepOption->count() > 0 && options.scenario != Scenario::Pickup) {
        std::cerr << "qw-demo-server: --step-seconds goes with --scenario pickup\n";
        return 2;
    }
    // --teams 2 given explicitly is accepted with team-match; only another number is refused.
    if (teamsOption->count() > 0 && options.match.teams != 2 &&
        options.scenario == Scenario::TeamMatch) {
        std::cerr << "qw-demo-server: --scenario team-match plays two teams, red and blue\n";
        return 2;
    }
    // Without --network a single server runs, and its result becomes the exit status.
    if (networkOption->count() == 0) {
        for (const CLI::Option* option : shapeOptions)
            if (option->count() > 0) {
                // The first shape option given is named; the rest are not reported.
                std::cerr << "qw-demo-server: " << option->get_name() << " goes with --network\n";
                return 2;
            }
        return RunDemoServer(options);
    }
    // Under --network, --teams, --bots, --seed, --speed, --verbose, --port, --bind and
    // --max-seconds still pass; these three are refused.
    for (const CLI::Option* option : {playersOption, scenarioOption, stepOption})
        if (option->count() > 0) {
            std::cerr << "qw-demo-server: --network draws each server's players and answers "
                         "as a normal server; "
                      << option->get_name() << " goes with a single server\n";
            return 2;
        }
    // Its result becomes the exit status.
    return RunDemoNetwork(options);
}
