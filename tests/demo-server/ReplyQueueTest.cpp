// SPDX-License-Identifier: GPL-2.0-or-later
// The demo network's timer queue: nothing leaves before its time, the earliest first, equal
// times in the order scheduled, and a full queue drops rather than grows.

#include "qw-demo-server/ReplyQueue.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

class ReplyQueueTest : public testing::Test
{
protected:
    bool Schedule(milliseconds due, const std::string& bytes)
    {
        return queue.Schedule({start + due, 3, {}, 0, bytes});
    }

    std::vector<std::string> TakeDue(milliseconds now)
    {
        std::vector<std::string> taken;
        for (ScheduledDatagram& datagram : queue.TakeDue(start + now))
            taken.push_back(std::move(datagram.bytes));
        return taken;
    }

    const NetworkClock::time_point start = NetworkClock::now();
    ReplyQueue queue{4};
};

TEST_F(ReplyQueueTest, NothingLeavesBeforeItsTimeAndTheEarliestLeavesFirst)
{
    EXPECT_FALSE(queue.NextDue());
    Schedule(milliseconds(300), "far");
    Schedule(milliseconds(40), "near");
    Schedule(milliseconds(120), "middle");
    EXPECT_EQ(queue.NextDue(), start + milliseconds(40));

    EXPECT_TRUE(TakeDue(milliseconds(39)).empty());
    EXPECT_EQ(TakeDue(milliseconds(40)), std::vector<std::string>{"near"});
    EXPECT_EQ(queue.NextDue(), start + milliseconds(120));
    EXPECT_EQ(TakeDue(milliseconds(1000)), (std::vector<std::string>{"middle", "far"}));
    EXPECT_FALSE(queue.NextDue());
}

TEST_F(ReplyQueueTest, DatagramsDueTogetherLeaveInTheOrderScheduled)
{
    // A split reply and the acknowledgement of the ping after it share one due time.
    for (const char* bytes : {"first half", "second half", "l"})
        Schedule(milliseconds(40), bytes);
    Schedule(milliseconds(10), "earlier");
    EXPECT_EQ(TakeDue(milliseconds(40)),
              (std::vector<std::string>{"earlier", "first half", "second half", "l"}));
}

TEST_F(ReplyQueueTest, AFullQueueDropsAndTakesAgainOnceEmptied)
{
    for (int index = 0; index < 4; ++index)
        EXPECT_TRUE(Schedule(milliseconds(index), std::to_string(index)));
    EXPECT_FALSE(Schedule(milliseconds(0), "dropped"));
    EXPECT_EQ(queue.Size(), 4u);
    EXPECT_EQ(TakeDue(milliseconds(10)), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_TRUE(Schedule(milliseconds(20), "again"));
    EXPECT_EQ(TakeDue(milliseconds(20)), std::vector<std::string>{"again"});
}

} // namespace
