// SPDX-License-Identifier: GPL-2.0-or-later
// The demo network: a QuakeWorld master and options.network.servers simulated servers in one
// process, one thread, on consecutive ports of one IPv4 loopback address: the master on the
// first, the servers on the ports after it. One epoll wait serves every socket; late answers
// wait in a timer queue, never in a sleep.
#pragma once

#include "qw-demo-server/DemoServer.h"

// Binds, prints "listening on ADDRESS:PORT" (the master) and "servers on ADDRESS:FIRST-LAST" on
// standard error, and answers until a signal or maxSeconds. Returns the process exit code: 0
// after a clean stop, 1 when the sockets cannot be set up (the reason on standard error: a
// taken port, too few open files allowed, no free block of ports).
int RunDemoNetwork(const DemoServerOptions& options);
