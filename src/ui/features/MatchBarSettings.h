// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the person chose the match bar, kept between runs (key window/matchBar of the user's
// settings file, beside the alerts).
#pragma once

bool LoadMatchBarChoice(); // off when nothing was kept
void SaveMatchBarChoice(bool shown);
