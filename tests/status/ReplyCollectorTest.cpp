// SPDX-License-Identifier: GPL-2.0-or-later
// The collection of one reply with and without the ping fence: when it ends, how long it waits
// after each datagram, and what joins the text, for every order in which the datagrams and the
// acknowledgement can arrive.

#include "status/ReplyCollector.h"

#include "status/ReplyDatagram.h"
#include "status/StatusWireFormat.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ReplyCollector::Clock;

const Clock::time_point kSent{};
const Clock::time_point kDeadline = kSent + 2s;

std::string Datagram(const std::string& text)
{
    return std::string(kPrintHeader) + text + std::string(1, '\0');
}

// A reply that ends well short of the print buffer: complete at once.
const std::string kShort = Datagram("\\map\\dm3\n1 2 3 4 \"a\" \"red\" 4 4\n");
// A datagram whose text fills the print buffer up to its threshold: more may follow.
const std::string kNearlyFull =
    Datagram("\\map\\dm3\n1 2 3 4 \"" + std::string(kContinuationThreshold, 'x') + "\" \"\" 0 0\n");
const std::string kLastPart = Datagram("17 5 6 7 \"next\" \"red\" 4 4\n");
const std::string kAck(1, kAcknowledgement);

struct Arrival
{
    std::string datagram;
    std::chrono::microseconds at; // since the request went out
    // What Take returns: the end of the next wait since the request, or nothing (complete).
    std::optional<std::chrono::microseconds> waitsUntil;
};

struct FenceCase
{
    const char* name;
    ReplyFence fence;
    std::vector<Arrival> arrivals;
    std::string text; // the collected text at the end
    // Since the request: when the datagram that completes the reply came, or when the last wait
    // ran out with nothing more.
    std::chrono::microseconds endsAt;
};

// Round trip 200 µs throughout: the quiet period is its floor (3 ms), the grace its floor too.
constexpr std::chrono::microseconds kQuiet = kQuietFloor;
constexpr std::chrono::microseconds kGrace = kFenceGraceFloor;
static_assert(kGrace < 1ms && 1ms < kQuiet);

// The text the datagrams make, each without its zero byte, the later ones without their header.
std::string Joined(const std::string& first, const std::string& later = {})
{
    std::string text = first.substr(0, first.size() - 1);
    if (!later.empty())
        text += later.substr(kPrintHeader.size(), later.size() - kPrintHeader.size() - 1);
    return text;
}

// A text's size and end, short enough to read in a failure.
std::string Summary(const std::string& text)
{
    return std::to_string(text.size()) + " bytes ending " +
           testing::PrintToString(
               text.substr(text.size() - std::min<std::size_t>(text.size(), 24)));
}

const FenceCase kCases[] = {
    {"short reply ends at its datagram",
     ReplyFence::Ping,
     {{kShort, 200us, {}}},
     Joined(kShort),
     200us},
    {"ack after a nearly full datagram ends the wait early",
     ReplyFence::Ping,
     {{kNearlyFull, 200us, 200us + kQuiet}, {kAck, 260us, 260us + kGrace}},
     Joined(kNearlyFull),
     260us + kGrace},
    {"no ack keeps the quiet period",
     ReplyFence::Ping,
     {{kNearlyFull, 200us, 200us + kQuiet}},
     Joined(kNearlyFull),
     200us + kQuiet},
    {"split reply ends at its last part",
     ReplyFence::Ping,
     {{kNearlyFull, 200us, 200us + kQuiet}, {kLastPart, 210us, {}}},
     Joined(kNearlyFull, kLastPart),
     210us},
    {"ack that overtook the last part of a split reply does not cut it",
     ReplyFence::Ping,
     {{kNearlyFull, 200us, 200us + kQuiet}, {kAck, 205us, 205us + kGrace}, {kLastPart, 250us, {}}},
     Joined(kNearlyFull, kLastPart),
     250us},
    {"a duplicate of the fence's ack leaves the grace as it was",
     ReplyFence::Ping,
     {{kNearlyFull, 200us, 200us + kQuiet},
      {kAck, 260us, 260us + kGrace},
      {kAck, 290us, 260us + kGrace}},
     Joined(kNearlyFull),
     260us + kGrace},
    // The acknowledgement first: it overtook the whole reply, or the server took the ping before
    // the request. Either way it says nothing of where the reply ends.
    {"ack first, then a short reply ends at it",
     ReplyFence::Ping,
     {{kAck, 200us, 2s}, {kShort, 230us, {}}},
     Joined(kShort),
     230us},
    {"ack first, then a nearly full datagram waits the quiet period",
     ReplyFence::Ping,
     {{kAck, 200us, 2s}, {kNearlyFull, 230us, 230us + kQuiet}},
     Joined(kNearlyFull),
     230us + kQuiet},
    {"ack first, then a split reply whose last part trails by 1 ms is whole",
     ReplyFence::Ping,
     {{kAck, 200us, 2s}, {kNearlyFull, 230us, 230us + kQuiet}, {kLastPart, 1230us, {}}},
     Joined(kNearlyFull, kLastPart),
     1230us},
    {"ack first and again between the parts: the duplicate fences nothing either",
     ReplyFence::Ping,
     {{kAck, 200us, 2s},
      {kNearlyFull, 230us, 230us + kQuiet},
      {kAck, 260us, 230us + kQuiet},
      {kLastPart, 1230us, {}}},
     Joined(kNearlyFull, kLastPart),
     1230us},
    {"ack alone, the request lost: waits to the deadline",
     ReplyFence::Ping,
     {{kAck, 200us, 2s}},
     "",
     2s},
    {"without a fence an l is reply text",
     ReplyFence::None,
     {{kAck, 200us, 200us + kQuiet}},
     kAck,
     200us + kQuiet},
    {"datagram of no bytes ends the exchange", ReplyFence::Ping, {{"", 200us, {}}}, "", 200us},
};

// Feeds the arrivals as the socket loop would: one that comes after the last wait has run out
// is never read, as the loop has ended by then.
TEST(ReplyCollectorTest, FenceOutcomes)
{
    for (const FenceCase& test : kCases) {
        SCOPED_TRACE(test.name);
        ReplyCollector collector(test.fence, kSent, kDeadline);
        std::optional<Clock::time_point> waitUntil = kDeadline;
        Clock::time_point ended = kDeadline;
        for (std::size_t index = 0; index < test.arrivals.size(); ++index) {
            const Arrival& arrival = test.arrivals[index];
            if (kSent + arrival.at > *waitUntil) {
                ADD_FAILURE() << "arrival " << index << " comes after the wait ran out at "
                              << (*waitUntil - kSent).count() << " ns";
                break;
            }
            waitUntil = collector.Take(arrival.datagram, kSent + arrival.at);
            EXPECT_EQ(waitUntil.has_value(), arrival.waitsUntil.has_value()) << "arrival " << index;
            if (waitUntil && arrival.waitsUntil) {
                EXPECT_EQ(*waitUntil - kSent, *arrival.waitsUntil) << "arrival " << index;
            }
            if (!waitUntil) {
                ended = kSent + arrival.at;
                break;
            }
        }
        if (waitUntil)
            ended = *waitUntil;
        EXPECT_TRUE(collector.Text() == test.text)
            << Summary(collector.Text()) << ", expected " << Summary(test.text);
        EXPECT_EQ(ended - kSent, test.endsAt);
    }
}

TEST(ReplyCollectorTest, WaitsNeverPassTheDeadline)
{
    ReplyCollector collector(ReplyFence::Ping, kSent, kSent + 1ms);
    EXPECT_EQ(collector.Take(kNearlyFull, kSent + 900us), kSent + 1ms);
    EXPECT_EQ(collector.Take(kAck, kSent + 990us), kSent + 1ms);
}

TEST(ReplyCollectorTest, AcknowledgementForms)
{
    const std::pair<std::string, bool> cases[] = {
        {"l", true},
        {"\xff\xff\xff\xffl", true},
        {std::string("\xff\xff\xff\xffl\0", 6), true},
        {"l\n", true},
        {"", false},
        {"ll", false},
        {"lx", false},
        {"k", false},
        {"\xff\xff\xff\xff", false},
        {Datagram("l"), false}, // a print whose text is "l"
    };
    for (const auto& [datagram, acknowledges] : cases)
        EXPECT_EQ(IsPingAcknowledgement(datagram), acknowledges)
            << testing::PrintToString(datagram);
}

TEST(ReplyCollectorTest, GraceIsAShareOfTheRoundTripWithinItsBounds)
{
    EXPECT_EQ(ReplyFenceGrace(0ns), kFenceGraceFloor);
    EXPECT_EQ(ReplyFenceGrace(2ms), 500us);
    EXPECT_EQ(ReplyFenceGrace(1s), kFenceGraceCeiling);
    // The grace after the acknowledgement never exceeds what the reply would wait without it.
    for (const std::chrono::nanoseconds roundTrip :
         std::initializer_list<std::chrono::nanoseconds>{0ns, 100us, 1ms, 10ms, 100ms, 1s})
        EXPECT_LT(ReplyFenceGrace(roundTrip), ReplyQuietPeriod(roundTrip));
}

} // namespace
