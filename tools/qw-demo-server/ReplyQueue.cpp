// SPDX-License-Identifier: GPL-2.0-or-later
// The timer queue: a heap ordered by due time, then by the order of scheduling.
#include "qw-demo-server/ReplyQueue.h"

#include <algorithm>
#include <utility>

bool ReplyQueue::Schedule(ScheduledDatagram datagram)
{
    // A full queue refuses the newcomer and keeps every datagram already waiting.
    if (waiting.size() >= capacity)
        return false;
    // The sequence breaks ties in Later between equal due times, so equal times come out in
    // scheduling order.
    waiting.push_back({std::move(datagram), nextSequence++});
    std::push_heap(waiting.begin(), waiting.end(), Later{});
    return true;
}

std::optional<NetworkClock::time_point> ReplyQueue::NextDue() const
{
    if (waiting.empty())
        return std::nullopt;
    return waiting.front().datagram.due;
}

std::vector<ScheduledDatagram> ReplyQueue::TakeDue(NetworkClock::time_point now)
{
    std::vector<ScheduledDatagram> due;
    // Later keeps the earliest entry at the front, so the loop stops at the first one not yet due;
    // pop_heap moves that front to the back, where it is moved out.
    while (!waiting.empty() && waiting.front().datagram.due <= now) {
        std::pop_heap(waiting.begin(), waiting.end(), Later{});
        due.push_back(std::move(waiting.back().datagram));
        waiting.pop_back();
    }
    return due;
}
