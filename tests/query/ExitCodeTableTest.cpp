// SPDX-License-Identifier: GPL-2.0-or-later
// The exit-code table: --help prints it from ExitCodeMeaning; the README and the manual page show
// the same meanings.
#include "ExitTableDocs.h"
#include "query/ExitCode.h"

#include <gtest/gtest.h>

TEST(ExitCodeTableTest, ReadmeAndManualPageShowTheTableThatHelpPrints)
{
    const std::string readmeTable = ReadmeExitTable(ExitCodeHelp());
    EXPECT_NE(SourceFileText(TALLYHAWK_README_PATH).find(readmeTable), std::string::npos)
        << "README.md should hold this table:\n"
        << readmeTable;

    std::vector<std::string> meanings;
    for (int code = 0; code <= ToInt(kLastExitCode); ++code)
        meanings.push_back(ExitCodeMeaning(static_cast<ExitCode>(code)));
    const std::string section = ManualExitSection(meanings);
    EXPECT_NE(SourceFileText(TALLYHAWK_QUERY_MANUAL_PATH).find(section), std::string::npos)
        << "docs/man/tallyhawk-query.1.in should hold:\n"
        << section;
}
