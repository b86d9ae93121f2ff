// SPDX-License-Identifier: GPL-2.0-or-later
// What a sweep of many servers found: each server's outcome with its reply and ping, the counts
// for a progress line, and the datagrams it passed over. Plain data.
#pragma once

#include "status/ServerEndpoint.h"

#include <chrono>
#include <cstddef>
#include <string>

enum class SweepOutcome
{
    Pending,     // still being asked
    Answered,    // a reply came (its text may still be empty: IsEmptyReplyText)
    Silent,      // nothing came from it within its last request's timeout
    Unreachable, // the network refused to send to it (sendError)
    Oversize,    // it sent a datagram longer than kMaxDatagramBytes: refused, never cut
    OverBudget,  // its reply would have passed the sweep's text budget
    NotAsked,    // the sweep's time limit came before its turn
};

// Which request the ping is counted from.
enum class PingBasis
{
    OnlyRequest,    // one request was sent: the ping is its round trip
    FirstOfSeveral, // the reply came after a request was sent again and may answer either; the
                    // ping is counted from the first, an upper bound (exact for a far server
                    // whose first reply was merely late, which is why the request went again)
};

struct SweepResult
{
    ServerEndpoint server;
    SweepOutcome outcome = SweepOutcome::Pending;
    // Answered: the status text (ReplyCollector's rules), or a master's list datagram as it came.
    std::string reply{};
    std::chrono::microseconds ping{}; // Answered: the request to the first datagram
    PingBasis pingBasis = PingBasis::OnlyRequest;
    int requests = 0;  // requests sent to it
    int sendError = 0; // Unreachable: the errno of the refused send
};

struct SweepProgress
{
    std::size_t servers = 0;  // distinct servers in the sweep
    std::size_t asked = 0;    // sent at least one request
    std::size_t answered = 0; // a reply began
    std::size_t finished = 0; // an outcome is known

    friend bool operator==(const SweepProgress&, const SweepProgress&) = default;
};

// Datagrams that answered no request; none of them costs more than a look-up.
struct IgnoredDatagrams
{
    std::size_t fromUnasked = 0;  // from an address not (yet) asked
    std::size_t afterOutcome = 0; // from a server whose outcome was known: a duplicate, a late
                                  // reply to a request sent again
    std::size_t notAReply = 0;    // MasterList: from a master, but no list reply
};
