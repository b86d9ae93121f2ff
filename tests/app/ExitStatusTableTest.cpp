// SPDX-License-Identifier: GPL-2.0-or-later
// The window's exit statuses: --help prints them from ExitStatusMeaning; the README and the
// manual page show the same meanings.
#include "ExitTableDocs.h"
#include "app/ExitStatus.h"

#include <gtest/gtest.h>

TEST(ExitStatusTable, ReadmeAndManualPageShowTheTableThatHelpPrints)
{
    const std::string readmeTable = ReadmeExitTable(ExitStatusHelp());
    EXPECT_NE(SourceFileText(TALLYHAWK_README_PATH).find(readmeTable), std::string::npos)
        << "README.md should hold this table:\n"
        << readmeTable;

    std::vector<std::string> meanings;
    for (int status = 0; status <= ToInt(kLastExitStatus); ++status)
        meanings.push_back(ExitStatusMeaning(static_cast<ExitStatus>(status)));
    const std::string section = ManualExitSection(meanings);
    EXPECT_NE(SourceFileText(TALLYHAWK_MANUAL_PATH).find(section), std::string::npos)
        << "docs/man/tallyhawk.1.in should hold:\n"
        << section;
}
