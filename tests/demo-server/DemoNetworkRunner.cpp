// SPDX-License-Identifier: GPL-2.0-or-later
// Starts a demo network and reads its second ready line, "servers on ADDRESS:FIRST-LAST".
#include "DemoNetworkRunner.h"

namespace {

std::vector<std::string> NetworkArguments(unsigned servers, std::vector<std::string> arguments)
{
    // --network N is put in front of the caller's arguments. The vector is taken by value, so the
    // caller's copy is left unchanged.
    arguments.insert(arguments.begin(), {"--network", std::to_string(servers)});
    return arguments;
}

} // namespace

DemoNetworkRunner::DemoNetworkRunner(unsigned servers, const std::vector<std::string>& arguments,
                                     int maxSeconds)
    : runner(NetworkArguments(servers, arguments), maxSeconds)
{
    // A port of 0 means the process did not start serving, so the server ports keep their
    // defaults.
    if (runner.Port() == 0)
        return;
    const std::string readyPrefix =
        "servers on " + runner.Address().substr(0, runner.Address().rfind(':') + 1);
    if (const auto line = runner.Process().WaitForLine(readyPrefix)) {
        const std::string range = line->substr(readyPrefix.size());
        // The range is split at the dash, so "40001-40010" gives a first port of 40001 and a last
        // port of 40010.
        const std::size_t dash = range.find('-');
        firstServerPort = static_cast<unsigned>(std::stoul(range.substr(0, dash)));
        lastServerPort = static_cast<unsigned>(std::stoul(range.substr(dash + 1)));
    }
}
