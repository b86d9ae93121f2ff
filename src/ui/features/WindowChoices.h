// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own choices a person makes in its menu, kept between runs in the user's settings
// file beside the alerts (keys window/matchBar and window/queryFromPort27000).
#pragma once

bool LoadMatchBarChoice(); // off when nothing was kept
void SaveMatchBarChoice(bool shown);

// Whether the window queries from local port 27000; on when nothing was kept.
bool LoadQueryFromPort27000Choice();
void SaveQueryFromPort27000Choice(bool fromPort27000);
