// SPDX-License-Identifier: GPL-2.0-or-later
// A program's exit table as its README and manual page show it, for the tests that hold those
// copies to the table --help prints.
#pragma once

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

inline std::string SourceFileText(const char* path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README indents --help's table by two spaces, as a code block inside a list item.
inline std::string ReadmeExitTable(const std::string& helpTable)
{
    std::string indented;
    std::istringstream help(helpTable);
    for (std::string line; std::getline(help, line);)
        indented += "  " + line + "\n";
    return indented;
}

// The manual page's section: each status as a tagged paragraph, its number then its meaning.
inline std::string ManualExitSection(const std::vector<std::string>& meanings)
{
    std::string section = ".SH EXIT STATUS\n";
    for (std::size_t status = 0; status < meanings.size(); ++status)
        section += ".TP\n" + std::to_string(status) + "\n" + meanings[status] + "\n";
    return section;
}
