// SPDX-License-Identifier: GPL-2.0-or-later
// The window's exit statuses: --help prints them from ExitStatusMeaning; the README and the
// manual page show the same meanings.
#include "ExitTableDocs.h"
#include "app/ExitStatus.h"

#include <gtest/gtest.h>

TEST(ExitStatusTable, ReadmeAndManualPageShowTheTableThatHelpPrints)
{
    ExpectDocumentedExitTable(ExitStatusHelp(), kLastExitStatus, ExitStatusMeaning,
                              TALLYHAWK_README_PATH, TALLYHAWK_MANUAL_PATH);
}
