// SPDX-License-Identifier: GPL-2.0-or-later
// The exit-code table: --help prints it from ExitCodeMeaning; the README and the manual page show
// the same meanings.
#include "ExitTableDocs.h"
#include "query/ExitCode.h"

#include <gtest/gtest.h>

TEST(ExitCodeTableTest, ReadmeAndManualPageShowTheTableThatHelpPrints)
{
    ExpectDocumentedExitTable(ExitCodeHelp(), kLastExitCode, ExitCodeMeaning, TALLYHAWK_README_PATH,
                              TALLYHAWK_QUERY_MANUAL_PATH);
}
