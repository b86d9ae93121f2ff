// SPDX-License-Identifier: GPL-2.0-or-later
// SIGINT and SIGTERM as a clean stop of the demo server's loop. The signals stay blocked except
// while the loop waits (ppoll, epoll_pwait with the returned mask), so a signal can never slip in
// between the check of StopRequested and the wait.
#pragma once

#include <csignal>

// Installs the handlers and blocks the signals; returns the mask to wait with.
sigset_t InstallStopSignals();

bool StopRequested();
