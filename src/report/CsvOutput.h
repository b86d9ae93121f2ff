// SPDX-License-Identifier: GPL-2.0-or-later
// The players as CSV, for spreadsheets and scripts.
#pragma once

#include "report/AnsweredReply.h"

#include <ostream>

// RFC 4180: a header row "User ID","Name","Frags","Ping","Skin","Top","Bottom","Minutes", then
// one row per player in display order, every line ended by CR LF. Names and skins are readable
// text in UTF-8 (as the window shows them) and always quoted, a quote doubled; one that starts
// with =, +, -, @ or ' gets a leading ' (SpreadsheetText), so that a spreadsheet shows it as
// text. Numbers are bare. Nothing else is written, so a CSV reader takes the output whole. No
// player: the header row alone. An extended reply adds "Team" and "Spectator" (yes or no) to
// every row, and the spectators after the players, their frags empty.
void WriteStandingsCsv(std::ostream& out, const AnsweredReply& reply);
