// SPDX-License-Identifier: GPL-2.0-or-later
// A program's exit table as its README and manual page show it, for the tests that hold those
// copies to the table --help prints.
#pragma once

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

inline std::string SourceFileText(const char* path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README holds `help` indented by two spaces, as a code block inside a list item; the manual
// page has each status as a tagged paragraph, its number then its meaning.
template <typename Status>
void ExpectDocumentedExitTable(const std::string& help, Status last, std::string (*meaning)(Status),
                               const char* readmePath, const char* manualPath)
{
    std::string readmeTable;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        readmeTable += "  " + line + "\n";
    EXPECT_NE(SourceFileText(readmePath).find(readmeTable), std::string::npos)
        << readmePath << " should hold this table:\n"
        << readmeTable;

    std::string section = ".SH EXIT STATUS\n";
    for (int status = 0; status <= static_cast<int>(last); ++status)
        section +=
            ".TP\n" + std::to_string(status) + "\n" + meaning(static_cast<Status>(status)) + "\n";
    EXPECT_NE(SourceFileText(manualPath).find(section), std::string::npos)
        << manualPath << " should hold:\n"
        << section;
}
