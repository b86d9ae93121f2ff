// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query's set of servers: the servers given and those the masters list, asked at once
// from one socket, printed one row per server, filtered, those that did not answer last.
#pragma once

#include "query/QueryOptions.h"

#include <ostream>

// The exit status: 0 when any server answered, ExitCode::NoReply when none did,
// ExitCode::HostNotResolved when no server or master could be looked up, ExitCode::Usage for a
// server or master that cannot be read, ExitCode::NetworkFailure when the socket failed. Problems
// with single servers or masters are told on `err` and the rest go on. `progress` receives the
// count of answered of asked servers while they are asked (a terminal's standard error).
int QueryServerSet(const QueryOptions& options, std::ostream& out, std::ostream& err,
                   std::ostream* progress);
