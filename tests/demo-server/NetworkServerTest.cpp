// SPDX-License-Identifier: GPL-2.0-or-later
// The demo network's servers: a varied network from one seed, the options' silent, far and split
// servers where they say, the answer's serverinfo, and delays within the jitter that never
// reorder what one server sends.

#include "qw-demo-server/NetworkServer.h"

#include "status/StatusWireFormat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using std::chrono::milliseconds;

// 300 servers: every 10th silent, every 7th far at 300 ms instead of 40, every 9th split; jitter
// 0.2 spreads the 40 ms over 32 to 48 ms.
const NetworkShape kShape{.servers = 300,
                          .silentEvery = 10,
                          .delayMilliseconds = 40,
                          .jitter = 0.2,
                          .farEvery = 7,
                          .farDelayMilliseconds = 300,
                          .splitEvery = 9};

// Each profile comes from the shape, the seed and the server's index alone, the index counting
// from 0.
std::vector<ServerProfile> Profiles(const NetworkShape& shape, unsigned seed = 1)
{
    std::vector<ServerProfile> profiles;
    for (unsigned index = 0; index < shape.servers; ++index)
        profiles.push_back(ProfileOfServer(shape, MatchSettings{.seed = seed}, index));
    return profiles;
}

// A default profile with only the delay set, enough for DueTime.
ServerProfile DelayedBy(double milliseconds)
{
    ServerProfile profile;
    profile.delayMilliseconds = milliseconds;
    return profile;
}

// Returns the text after "\key\" up to the next backslash or newline, or an empty string if the
// key is absent; with neither after it, find_first_of gives npos and substr takes the rest.
std::string ServerInfoValue(const std::string& datagram, const std::string& key)
{
    const std::string marker = "\\" + key + "\\";
    const std::size_t start = datagram.find(marker);
    if (start == std::string::npos)
        return {};
    const std::size_t valueStart = start + marker.size();
    return datagram.substr(valueStart, datagram.find_first_of("\\\n", valueStart) - valueStart);
}

TEST(NetworkServerTest, ANetworkOfDifferentServers)
{
    const std::vector<ServerProfile> profiles = Profiles(kShape);
    std::set<std::string> hostnames, maps;
    std::set<int> playerCounts;
    int empty = 0;
    for (const ServerProfile& profile : profiles) {
        hostnames.insert(profile.hostname);
        maps.insert(profile.map);
        playerCounts.insert(profile.match.players);
        // The comparison adds 1 for each server with no players.
        empty += profile.match.players == 0;
        EXPECT_LE(profile.match.players, profile.maxClients) << profile.hostname;
        EXPECT_LE(profile.maxClients, kMaxClients);
    }
    EXPECT_EQ(hostnames.size(), profiles.size()) << "every hostname its own";
    EXPECT_GE(maps.size(), 5u);
    EXPECT_GE(playerCounts.size(), 10u);
    // Between 31 and 199 of the 300 servers are empty.
    EXPECT_GT(empty, 30);
    EXPECT_LT(empty, 200);
    // A line that shows a map is a server that answered: no hostname holds a map's name.
    for (const ServerProfile& profile : profiles)
        for (const std::string& map : maps)
            EXPECT_EQ(profile.hostname.find(map), std::string::npos) << profile.hostname;
}

TEST(NetworkServerTest, TheSeedMakesTheNetwork)
{
    const std::vector<ServerProfile> first = Profiles(kShape, 7);
    const std::vector<ServerProfile> again = Profiles(kShape, 7);
    const std::vector<ServerProfile> other = Profiles(kShape, 8);
    int differ = 0;
    for (std::size_t index = 0; index < first.size(); ++index) {
        EXPECT_EQ(first[index].hostname, again[index].hostname);
        EXPECT_EQ(first[index].match.players, again[index].match.players);
        differ += first[index].hostname != other[index].hostname;
    }
    // More than 200 of the 300 hostnames change with the seed, so the names do not come from the
    // index alone.
    EXPECT_GT(differ, 200);
}

TEST(NetworkServerTest, EveryKthServerIsSilentFarOrSplitCountingFromOne)
{
    const std::vector<ServerProfile> profiles = Profiles(kShape);
    for (unsigned index = 0; index < profiles.size(); ++index) {
        const ServerProfile& profile = profiles[index];
        // Counting from 1, the 10th server (index 9) is the first silent one, and the 63rd is both
        // far and split.
        const unsigned number = index + 1;
        SCOPED_TRACE(number);
        EXPECT_EQ(profile.silent, number % 10 == 0);
        EXPECT_EQ(profile.delayMilliseconds, number % 7 == 0 ? 300 : 40);
        EXPECT_EQ(profile.match.longNames, number % 9 == 0);
    }
    // A shape given only its server count makes no server silent, split or delayed.
    for (const ServerProfile& profile : Profiles(NetworkShape{.servers = 50}))
        EXPECT_FALSE(profile.silent || profile.match.longNames || profile.delayMilliseconds > 0);
}

TEST(NetworkServerTest, TheAnswerCarriesTheServersLookAndASplitOneComesInTwoDatagrams)
{
    const std::vector<ServerProfile> profiles = Profiles(kShape);
    // Indices 0, 1, 8 and 17 are servers 1, 2, 9 and 18; 9 and 18 are split.
    for (const unsigned index : {0u, 1u, 8u, 17u}) {
        NetworkServer server(profiles[index], 0);
        for (const int flags : {0, 23, kExtendedStatusFlags}) {
            SCOPED_TRACE(testing::Message() << "server " << index + 1 << ", flags " << flags);
            const std::vector<std::string> reply = server.StatusReply(flags, 600);
            ASSERT_FALSE(reply.empty());
            EXPECT_EQ(ServerInfoValue(reply[0], "hostname"), profiles[index].hostname);
            EXPECT_EQ(ServerInfoValue(reply[0], "map"), profiles[index].map);
            EXPECT_EQ(ServerInfoValue(reply[0], "maxclients"),
                      std::to_string(profiles[index].maxClients));
            if (profiles[index].match.longNames) {
                // A split server's reply comes in exactly two datagrams, whatever the flags.
                EXPECT_EQ(reply.size(), 2u);
            }
            for (const std::string& datagram : reply)
                EXPECT_LE(datagram.size(), kMaxDatagramBytes);
        }
    }
}

TEST(NetworkServerTest, DelaysStayWithinTheJitterAndNeverReorderAServersDatagrams)
{
    // A fixed seed makes the drawn delays the same on every run.
    std::mt19937 random(5);
    const NetworkClock::time_point start = NetworkClock::now();
    NetworkServer near(DelayedBy(40), 0.2);
    std::set<NetworkClock::duration> delays;
    NetworkClock::time_point last = start;
    for (int step = 0; step < 500; ++step) {
        // Requests 100 ms apart, more than the largest delay of 48 ms, so no due time is held back
        // by the one before.
        const NetworkClock::time_point now = start + milliseconds(step * 100);
        const NetworkClock::time_point due = near.DueTime(now, random);
        // 40 ms ± 20% is 32 to 48 ms; one clock tick of slack below allows for rounding down.
        EXPECT_GE(due - now, milliseconds(32) - NetworkClock::duration(1));
        EXPECT_LE(due - now, milliseconds(48));
        EXPECT_GE(due, last);
        delays.insert(due - now);
        last = due;
    }
    EXPECT_GT(delays.size(), 100u) << "each answer draws its own delay";

    // Requests 1 ms apart with delays of 0 to 600 ms: a later one may draw a shorter delay, yet
    // its answer must not overtake the one before.
    NetworkServer wide(DelayedBy(300), 1.0);
    last = start;
    int heldBack = 0;
    for (int step = 0; step < 500; ++step) {
        const NetworkClock::time_point now = start + milliseconds(step);
        const NetworkClock::time_point due = wide.DueTime(now, random);
        EXPECT_GE(due, last);
        // Jitter 1.0 spreads the 300 ms over 0 to 600 ms.
        EXPECT_LE(due - now, milliseconds(600));
        // A due time equal to the previous one means the answer was held back to keep the order;
        // with delays spread over 600 ms and requests 1 ms apart, this must happen at least once.
        heldBack += due == last;
        last = due;
    }
    EXPECT_GT(heldBack, 0);

    NetworkServer immediate(DelayedBy(0), 0.5);
    // With no delay the due time is the request time itself, whatever the jitter.
    EXPECT_EQ(immediate.DueTime(start, random), start);
}

} // namespace
