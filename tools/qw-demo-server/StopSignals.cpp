// SPDX-License-Identifier: GPL-2.0-or-later
// The stop flag the signal handlers set.
#include "qw-demo-server/StopSignals.h"

namespace {

// A volatile sig_atomic_t is the kind of object a handler may write and the loop may then read.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int)
{
    stopRequested = 1;
}

} // namespace

sigset_t InstallStopSignals()
{
    struct sigaction action
    {};
    // sa_flags stays zero, so calls the handler interrupts are not restarted.
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t waitMask;
    // The old mask comes back in waitMask; without the two signals, that copy lets them in only
    // while the loop waits with it.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
    return waitMask;
}

bool StopRequested()
{
    return stopRequested != 0;
}
