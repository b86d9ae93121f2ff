// SPDX-License-Identifier: GPL-2.0-or-later
// The demo network's timer queue: datagrams that wait for their due time, so that a late reply
// never holds up the loop. Bounded: a flood of requests drops what does not fit, as a congested
// link would. Single-threaded.
#pragma once

#include "qw-demo-server/NetworkServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <vector>

struct ScheduledDatagram
{
    NetworkClock::time_point due;
    int socket = -1; // the server's socket, to send from
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    std::string bytes;
};

class ReplyQueue
{
public:
    explicit ReplyQueue(std::size_t capacity) : capacity(capacity) {}

    // False, and the datagram dropped, when capacity datagrams already wait.
    bool Schedule(ScheduledDatagram datagram);

    // The earliest due time, or nothing when the queue is empty.
    std::optional<NetworkClock::time_point> NextDue() const;

    // Removes the datagrams due at or before now and returns them by due time; those due at the
    // same time in the order they were scheduled.
    std::vector<ScheduledDatagram> TakeDue(NetworkClock::time_point now);

    std::size_t Size() const { return waiting.size(); }

private:
    struct Entry
    {
        ScheduledDatagram datagram;
        std::uint64_t sequence;
    };
    struct Later
    {
        bool operator()(const Entry& left, const Entry& right) const
        {
            if (left.datagram.due != right.datagram.due)
                return left.datagram.due > right.datagram.due;
            return left.sequence > right.sequence;
        }
    };

    std::size_t capacity;
    std::uint64_t nextSequence = 0;
    std::vector<Entry> waiting; // a heap by Later: the earliest at the front
};
