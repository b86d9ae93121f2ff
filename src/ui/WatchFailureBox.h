// SPDX-License-Identifier: GPL-2.0-or-later
// The text of the box a failed query cycle shows. The watch goes on while the box is open, so
// the box keeps saying how it fares: the failure it opened with, then a line saying when the
// watch resumed, or that it failed again after that. GUI thread only.
#pragma once

#include "framework/MessageBox.h"

#include <chrono>
#include <string>

class WatchFailureBox
{
public:
    explicit WatchFailureBox(const std::string& failure);

    // What the box shows: pass it to the box, which shows each change while open.
    MessageBoxText& Text() { return text; }
    // A reply was shown at `time`: "The watch resumed at 18:42:07." The first reply after a
    // failure sets the line; the ones after it leave it.
    void OnAnswered(std::chrono::system_clock::time_point time);
    // A later cycle failed at `time`, saying `words`. Said once the watch had resumed, since the
    // box says it failed until then.
    void OnFailed(const std::string& words, std::chrono::system_clock::time_point time);

private:
    const std::string failure; // the words the box opened with
    MessageBoxText text;
    bool resumed = false;
};
