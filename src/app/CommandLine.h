// SPDX-License-Identifier: GPL-2.0-or-later
// The window's command line: tallyhawk [SERVER] [--watch] [--alert EVENT]...
// [--team-mode MODE] [--match-bar] [--any-port] [--help] [--version], among Qt's
// own options (-style, -platform, -reverse, …), which are left for QApplication. Parsed before
// any window exists, so that --help, --version and a refused argument need no display.
#pragma once

#include "status/Result.h"
#include "status/TeamMode.h"
#include "status/WatchEvent.h"
#include "ui/features/ServerToOpen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MonitorCommandLine
{
    // The server to open, in any form ReadServerToOpen takes; none given: the fields keep their
    // start values.
    std::optional<ServerToOpen> server;
    bool watch = false; // presses "Watch Server" once the window is up
    // The alerts of this run, chosen as the Alerts dialog would but not kept; none given: the
    // kept choice.
    std::optional<EventSelection> alerts;
    // The team mode of this run, not kept; none given: the start-up mode, Skin.
    std::optional<TeamMode> teamMode;
    bool matchBar = false; // shows the match bar for this run, not kept
    bool anyPort = false;  // queries from a free local port for this run, not kept
};

// Text to print and an exit status to end with at once: 0 for --help and --version on standard
// output, 2 for a refused argument on standard error.
struct CommandLineExit
{
    int status = 0;
    std::string output;
};

// `arguments` without the program name, Qt's options included: they are passed over here, and
// QApplication takes them out of argv when it is made.
Result<MonitorCommandLine, CommandLineExit>
ParseMonitorCommandLine(const std::vector<std::string>& arguments);
