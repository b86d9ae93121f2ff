// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep run to its end on the calling thread, for tallyhawk-query: a poll() loop over one
// ServerSweepSocket, and the two steps a listing takes, the masters' lists and then every listed
// server. POSIX only, no Qt. Failures are the errno of the socket.
#pragma once

#include "net/ServerSweepSocket.h"
#include "status/MasterList.h"
#include "status/Result.h"
#include "status/ServerSweep.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Called whenever the counts have changed (answered of asked, for a progress line).
using SweepProgressCallback = std::function<void(const SweepProgress&)>;

// Waits on the socket and its wakes until the sweep is done: 0, or the errno of a failure of
// the socket or of poll().
int RunSweep(ServerSweepSocket& socket, const SweepProgressCallback& progress = {});

// Asks every server from one socket until each has its outcome: the sweep with its results.
Result<ServerSweep, int> SweepServers(const std::vector<ServerEndpoint>& servers,
                                      ServerSweepSettings settings = {},
                                      const SweepProgressCallback& progress = {});

struct MastersAnswer
{
    MasterList list;                  // every answering master's servers, merged
    std::vector<SweepResult> masters; // one per master: answered (its list datagram) or why not
};

// Asks every master at once, each up to kSweepAttempts times on the derived timeout, and merges
// the lists of those that answer, in the order the masters are given.
Result<MastersAnswer, int>
AskMasters(const std::vector<ServerEndpoint>& masters,
           std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);
