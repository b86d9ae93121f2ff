// SPDX-License-Identifier: GPL-2.0-or-later
// The exit table that both programs' --help ends with: a heading, then every status from 0 to the
// last with its one description. Text both front ends print, so it sits with their other output;
// each program keeps its own statuses and meanings (app/ExitStatus.h, query/ExitCode.h).
#pragma once

#include <string>

template <typename Status>
std::string ExitTableHelp(const std::string& heading, Status last, std::string (*meaning)(Status))
{
    std::string table = heading + ":\n";
    for (int status = 0; status <= static_cast<int>(last); ++status)
        table += "  " + std::to_string(status) + "  " + meaning(static_cast<Status>(status)) + "\n";
    return table;
}
