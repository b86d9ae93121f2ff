// SPDX-License-Identifier: GPL-2.0-or-later
// The one local-time format of what the programs write for other programs: the match record's
// times and the times of tallyhawk-query --events --json. Standard library only.
#pragma once

#include "status/Result.h"

#include <chrono>
#include <string>
#include <string_view>

// Local ISO 8601 with milliseconds and offset ("2026-12-10T18:05:09.250+01:00"), and back to the
// instant; the parse accepts 'Z' and fractions of any length and fails on anything else,
// including years outside 1678 to 2261 (beyond them the clock's nanoseconds overflow).
std::string FormatLocalIsoTime(std::chrono::system_clock::time_point time);
// The same instant as people read it, to the second: "2026-12-10 18:05:09".
std::string FormatLocalDateTime(std::chrono::system_clock::time_point time);
// Its time of day alone, as an event line gives it: "18:05:09".
std::string FormatLocalClockTime(std::chrono::system_clock::time_point time);
Result<std::chrono::system_clock::time_point> ParseIsoTime(std::string_view text);
