// SPDX-License-Identifier: GPL-2.0-or-later
// The exit statuses of the window program, one per way it ends, and the table of their meanings
// that --help ends with (the README and the manual page show the same table; a test holds them
// together).
#pragma once

#include "report/ExitTable.h"

#include <string>

enum class ExitStatus
{
    Success = 0,
    SocketsFailed = 1,
    Usage = 2,
    NoDisplay = 3,
};

inline constexpr ExitStatus kLastExitStatus = ExitStatus::NoDisplay;

inline int ToInt(ExitStatus status)
{
    return static_cast<int>(status);
}

// The one description of each status; the switch makes a new status without one a build error.
inline std::string ExitStatusMeaning(ExitStatus status)
{
    switch (status) {
    case ExitStatus::Success:
        return "the window was closed, or the help or the version was printed";
    case ExitStatus::SocketsFailed:
        return "no network socket could be opened at start";
    case ExitStatus::Usage:
        return "a refused argument (no window opens)";
    case ExitStatus::NoDisplay:
        return "no display was found (tallyhawk-query shows the standings in a terminal)";
    }
    return {};
}

// The table printed at the end of --help.
inline std::string ExitStatusHelp()
{
    return ExitTableHelp("Exit statuses", kLastExitStatus, ExitStatusMeaning);
}
