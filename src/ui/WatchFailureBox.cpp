// SPDX-License-Identifier: GPL-2.0-or-later
// The failure box's text as the watch goes on behind it.
#include "ui/WatchFailureBox.h"

#include "report/LocalTime.h"

// Only a reply after a failure is written; later replies return here until OnFailed clears the
// flag.
WatchFailureBox::WatchFailureBox(const std::string& failure) : failure(failure), text(failure)
{}

void WatchFailureBox::OnAnswered(std::chrono::system_clock::time_point time)
{
    if (resumed)
        return;
    resumed = true;
    // The message is built from the opening words each time, so the new line replaces the last one
    // rather than adding to it.
    text.Set(failure + "\n\nThe watch resumed at " + FormatLocalClockTime(time) + ".");
}

void WatchFailureBox::OnFailed(const std::string& words, std::chrono::system_clock::time_point time)
{
    if (!resumed)
        return;
    resumed = false;
    text.Set(failure + "\n\nThe watch failed again at " + FormatLocalClockTime(time) + ": " +
             words);
}
