// SPDX-License-Identifier: GPL-2.0-or-later
// Starts qw-demo-server and reads the port from its ready line.
#include "DemoServerRunner.h"

DemoServerRunner::DemoServerRunner(const std::vector<std::string>& arguments, int maxSeconds,
                                   unsigned wantedPort)
{
    // The fixed options come first and the caller's arguments are appended after them.
    std::vector<std::string> command{TALLYHAWK_DEMO_SERVER_PATH, "--port",
                                     std::to_string(wantedPort), "--max-seconds",
                                     std::to_string(maxSeconds)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    process = std::make_unique<BackgroundProcess>(command);
    const std::string readyPrefix = "listening on ";
    // If no ready line arrives, host stays empty and port stays 0, which Port() then reports.
    if (const auto line = process->WaitForLine(readyPrefix)) {
        const std::string endpoint = line->substr(readyPrefix.size());
        // The split is at the last colon, so a bracketed IPv6 host such as "[::1]:27500" keeps its
        // inner colons in host.
        const std::size_t colon = endpoint.rfind(':');
        host = endpoint.substr(0, colon);
        port = static_cast<unsigned>(std::stoul(endpoint.substr(colon + 1)));
    }
}
