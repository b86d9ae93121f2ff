// SPDX-License-Identifier: GPL-2.0-or-later
// The masters' lists: one reply as a master sends it (with or without the marker, cut, with
// entries that cannot be servers), the merge of several masters, and the cap a hostile master
// meets.

#include "status/MasterList.h"

#include "EndpointTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const ServerEndpoint kRemoteMaster = Endpoint(192, 0, 2, 1, kDefaultMasterPort);
const ServerEndpoint kLocalMaster = Endpoint(127, 0, 0, 1, kDefaultMasterPort);

// Given an explicit length of 4, so the size does not rest on where a terminating zero falls.
const std::string kMarker("\xff\xff\xff\xff", 4);
// Lower-case 'd' and the line feed are both required: the tests further down refuse "d" without
// the feed and "D\n".
const std::string kCommand = "d\n";

// One entry, 6 bytes: the address's four bytes in order, then the port, high byte first.
std::string Entry(const ServerEndpoint& server)
{
    std::string bytes;
    // Shifts 24, 16, 8 and 0 take the first octet from the top eight bits of the address, so
    // Endpoint(1, 0, 0, 0, p) is written as 01 00 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((server.address >> shift) & 0xFF);
    bytes += static_cast<char>(server.port >> 8);
    bytes += static_cast<char>(server.port & 0xFF);
    return bytes;
}

// A reply with the marker: FF FF FF FF, 'd', line feed, the entries.
std::string Reply(const std::vector<ServerEndpoint>& servers)
{
    // With no servers this gives the 6-byte header alone, which LargestReply and kEntriesPerReply
    // below count on.
    std::string bytes = kMarker + kCommand;
    for (const ServerEndpoint& server : servers)
        bytes += Entry(server);
    return bytes;
}

// kA and kB differ only in the last octet; kC differs in network and port. All three fall in 128
// to 223 and in no range the fault table below rejects, so each is kept when listed.
const ServerEndpoint kA = Endpoint(198, 51, 100, 10, 27500);
const ServerEndpoint kB = Endpoint(198, 51, 100, 11, 27500);
const ServerEndpoint kC = Endpoint(203, 0, 113, 7, 28501);

} // namespace

// Lets GoogleTest print every count when a comparison of MasterListCounts fails. It sits outside
// the unnamed namespace so that lookup from the counts type can reach it.
void PrintTo(const MasterListCounts& counts, std::ostream* out)
{
    *out << "{replies " << counts.replies << ", entries " << counts.entries << ", unusable "
         << counts.unusable << ", duplicates " << counts.duplicates << ", over capacity "
         << counts.overCapacity << ", partial " << counts.partialEntries << "}";
}

namespace {

// One datagram read into a fresh list, with the servers and counts expected afterwards. The master
// decides whether loopback entries are allowed.
struct ReplyCase
{
    const char* name;
    std::string datagram;
    ServerEndpoint master;
    std::vector<ServerEndpoint> servers;
    // The cases set this with designated initializers, so any count they do not name is zero.
    // Their order must follow the declared order of the members.
    MasterListCounts counts;
};

const ReplyCase kReplyCases[] = {
    {"header alone: an empty list", Reply({}), kRemoteMaster, {}, {.replies = 1}},
    {"servers kept in the master's order",
     Reply({kB, kA, kC}),
     kRemoteMaster,
     {kB, kA, kC},
     {.replies = 1, .entries = 3}},
    {"no out-of-band marker",
     kCommand + Entry(kA) + Entry(kB),
     kRemoteMaster,
     {kA, kB},
     {.replies = 1, .entries = 2}},
    {"a trailing piece of an entry is dropped",
     Reply({kA}) + Entry(kB).substr(0, 5),
     kRemoteMaster,
     {kA},
     {.replies = 1, .entries = 1, .partialEntries = 1}},
    {"a piece alone", Reply({}) + "\x01", kRemoteMaster, {}, {.replies = 1, .partialEntries = 1}},
    {"a server listed twice is kept once",
     Reply({kA, kB, kA}),
     kRemoteMaster,
     {kA, kB},
     {.replies = 1, .entries = 3, .duplicates = 1}},
    {"the same address at another port is another server",
     Reply({kA, Endpoint(198, 51, 100, 10, 27501)}),
     kRemoteMaster,
     {kA, Endpoint(198, 51, 100, 10, 27501)},
     {.replies = 1, .entries = 2}},
    {"unusable entries dropped, the rest kept",
     Reply({Endpoint(198, 51, 100, 10, 0), Endpoint(0, 0, 0, 0, 27500), kA,
            Endpoint(255, 255, 255, 255, 27500), Endpoint(224, 0, 0, 1, 27500),
            Endpoint(127, 0, 0, 1, 27500), kB}),
     kRemoteMaster,
     {kA, kB},
     {.replies = 1, .entries = 7, .unusable = 5}},
    {"a master on this machine may list servers on it",
     Reply({Endpoint(127, 0, 0, 1, 28501), Endpoint(127, 0, 0, 1, 28502)}),
     kLocalMaster,
     {Endpoint(127, 0, 0, 1, 28501), Endpoint(127, 0, 0, 1, 28502)},
     {.replies = 1, .entries = 2}},
    {"private and link-local servers kept for a LAN's master",
     Reply({Endpoint(10, 0, 0, 5, 27500), Endpoint(192, 168, 1, 2, 27500),
            Endpoint(169, 254, 1, 1, 27500)}),
     kRemoteMaster,
     {Endpoint(10, 0, 0, 5, 27500), Endpoint(192, 168, 1, 2, 27500),
      Endpoint(169, 254, 1, 1, 27500)},
     {.replies = 1, .entries = 3}},
};

TEST(MasterListTest, ReadsOneReply)
{
    for (const ReplyCase& test : kReplyCases) {
        SCOPED_TRACE(test.name);
        MasterList list;
        // A recognised reply returns true even when it lists nothing.
        EXPECT_TRUE(list.AddReply(test.master, test.datagram));
        // Compared as a vector, so the order of the servers matters as well as which ones are
        // present.
        EXPECT_EQ(list.Servers(), test.servers);
        EXPECT_EQ(list.Counts(), test.counts);
    }
}

// Every case is refused whole: not even the replies count moves. This covers a missing line feed,
// a wrong command letter, a doubled marker, a status reply, and the client's own request echoed
// back.
TEST(MasterListTest, DatagramThatIsNoListReplyChangesNothing)
{
    const struct
    {
        const char* name;
        std::string datagram;
    } cases[] = {
        {"empty", ""},
        {"the command without its line feed", kMarker + "d" + Entry(kA)},
        {"a status reply", kMarker + "n\\map\\dm3\n"},
        {"our own request come back", std::string(kMasterListRequest)},
        {"the marker alone", kMarker},
        {"the marker twice", kMarker + kMarker + kCommand + Entry(kA)},
        {"another command", kMarker + "D\n" + Entry(kA)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        MasterList list;
        // The standalone predicate and AddReply must agree on each datagram.
        EXPECT_FALSE(IsMasterListReply(test.datagram));
        EXPECT_FALSE(list.AddReply(kRemoteMaster, test.datagram));
        EXPECT_TRUE(list.Servers().empty());
        EXPECT_EQ(list.Counts(), MasterListCounts{});
    }
}

// Each range's edges, so that a range one address too wide or too narrow shows.
TEST(MasterListTest, JudgesEachAddressRangeAtItsEdges)
{
    // Ports 0 and 1 mark the port rule's edge. The address edges run 0/8 for this network, 127/8
    // for loopback, 224 to 239 for multicast, and 240 and above for reserved or broadcast.
    const struct
    {
        ServerEndpoint entry;
        ServerEndpoint master;
        ListedEntryFault fault;
    } cases[] = {
        {Endpoint(1, 2, 3, 4, 0), kRemoteMaster, ListedEntryFault::NoPort},
        {Endpoint(1, 2, 3, 4, 1), kRemoteMaster, ListedEntryFault::None},
        {Endpoint(0, 0, 0, 0, 27500), kRemoteMaster, ListedEntryFault::ThisNetwork},
        {Endpoint(0, 255, 255, 255, 27500), kRemoteMaster, ListedEntryFault::ThisNetwork},
        {Endpoint(1, 0, 0, 0, 27500), kRemoteMaster, ListedEntryFault::None},
        {Endpoint(126, 255, 255, 255, 27500), kRemoteMaster, ListedEntryFault::None},
        {Endpoint(127, 0, 0, 1, 27500), kRemoteMaster, ListedEntryFault::Loopback},
        {Endpoint(127, 255, 255, 255, 27500), kRemoteMaster, ListedEntryFault::Loopback},
        {Endpoint(127, 0, 0, 1, 27500), kLocalMaster, ListedEntryFault::None},
        {Endpoint(127, 1, 2, 3, 27500), Endpoint(127, 9, 9, 9, 27000), ListedEntryFault::None},
        {Endpoint(128, 0, 0, 0, 27500), kRemoteMaster, ListedEntryFault::None},
        {Endpoint(223, 255, 255, 255, 27500), kRemoteMaster, ListedEntryFault::None},
        {Endpoint(224, 0, 0, 0, 27500), kRemoteMaster, ListedEntryFault::Multicast},
        {Endpoint(239, 255, 255, 250, 27500), kRemoteMaster, ListedEntryFault::Multicast},
        {Endpoint(240, 0, 0, 0, 27500), kRemoteMaster, ListedEntryFault::ReservedOrBroadcast},
        {Endpoint(255, 255, 255, 255, 27500), kLocalMaster, ListedEntryFault::ReservedOrBroadcast},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(EndpointText(test.entry) + " from " + EndpointText(test.master));
        EXPECT_EQ(ListedEntryFaultOf(test.entry, test.master), test.fault);
    }
}

// Servers come out in first-seen order across replies. kE arrives before the repeated kA in the
// third reply but lands after kD, because kA was already listed.
TEST(MasterListTest, MergesSeveralMastersWithoutDuplicates)
{
    const ServerEndpoint kD = Endpoint(203, 0, 113, 8, 27500);
    const ServerEndpoint kE = Endpoint(203, 0, 113, 9, 27500);
    MasterList list;
    EXPECT_TRUE(list.AddReply(kRemoteMaster, Reply({kA, kB, kC})));
    EXPECT_TRUE(list.AddReply(Endpoint(192, 0, 2, 2, 27000), Reply({kB, kD})));
    // An unmarked reply is merged like a marked one.
    EXPECT_TRUE(list.AddReply(Endpoint(192, 0, 2, 3, 27000), kCommand + Entry(kE) + Entry(kA)));

    EXPECT_EQ(list.Servers(), (std::vector<ServerEndpoint>{kA, kB, kC, kD, kE}));
    // 3 + 2 + 2 = 7 entries. The repeats are kB in the second reply and kA in the third.
    EXPECT_EQ(list.Counts(), (MasterListCounts{.replies = 3, .entries = 7, .duplicates = 2}));
}

// A master that sends its list again and again makes the list no longer.
TEST(MasterListTest, RepeatedRepliesAddNothing)
{
    MasterList list;
    // AddReply's result is ignored here; only the list's final state is checked.
    for (int repeat = 0; repeat < 1000; ++repeat)
        list.AddReply(kRemoteMaster, Reply({kA, kB, kC}));
    EXPECT_EQ(list.Servers(), (std::vector<ServerEndpoint>{kA, kB, kC}));
    // The first reply adds three servers, and each of the other 999 replies repeats those three.
    EXPECT_EQ(list.Counts().duplicates, 999u * 3);
}

TEST(MasterListTest, FullListDropsWhatComesAfterButStillSeesDuplicates)
{
    // A cap of 3: the first reply's fourth server and the second reply's new one are both over
    // capacity.
    MasterList list(3);
    list.AddReply(kRemoteMaster, Reply({kA, kB, kC, Endpoint(203, 0, 113, 8, 27500)}));
    list.AddReply(kRemoteMaster, Reply({kA, Endpoint(203, 0, 113, 9, 27500)}));

    EXPECT_EQ(list.Servers(), (std::vector<ServerEndpoint>{kA, kB, kC}));
    // kA in the second reply counts as a duplicate, not as over capacity, so duplicates are still
    // detected once the list is full.
    EXPECT_EQ(list.Counts(),
              (MasterListCounts{.replies = 2, .entries = 6, .duplicates = 1, .overCapacity = 2}));
}

// The largest datagram UDP carries over IPv4, 65507 bytes, filled with distinct servers.
std::string LargestReply(std::uint32_t firstAddress)
{
    // 65535 less the 8-byte UDP header and the 20-byte IPv4 header.
    constexpr std::size_t kLargestDatagram = 65507;
    std::string bytes = kMarker + kCommand;
    // Adds entries while one more whole entry fits. With 6-byte entries that is 10916 of them,
    // reaching 65502 bytes.
    for (std::uint32_t address = firstAddress;
         bytes.size() + kMasterListEntryBytes <= kLargestDatagram; ++address)
        bytes += Entry({address, 27500});
    // Fills the last 5 bytes with 0x07, too short for an entry, so each reply adds one partial
    // entry.
    return bytes + std::string(kLargestDatagram - bytes.size(), '\x07');
}

TEST(MasterListTest, HugeListsFromManyMastersAreCapped)
{
    // (65507 − 6) / 6 = 10916 entries per reply.
    constexpr std::size_t kEntriesPerReply = (65507 - 6) / kMasterListEntryBytes;
    constexpr std::size_t kMasters = 7;
    // Makes the seven replies together exceed the default cap, so the cap is really reached.
    static_assert(kEntriesPerReply * kMasters > kMaxListedServers);
    MasterList list;
    for (std::size_t master = 0; master < kMasters; ++master) {
        // Each master starts where the previous one stopped, so no address repeats and duplicates
        // stays zero.
        const std::string reply =
            LargestReply(Endpoint(1, 0, 0, 0, 0).address +
                         static_cast<std::uint32_t>(master * kEntriesPerReply));
        // Confirms the padding brought the reply to exactly the largest size.
        ASSERT_EQ(reply.size(), 65507u);
        list.AddReply(Endpoint(192, 0, 2, static_cast<std::uint8_t>(master), 27000), reply);
    }

    // Later entries are dropped rather than replacing earlier ones: the front is master 0's first
    // address, and the back is the cap-th consecutive one.
    ASSERT_EQ(list.Servers().size(), kMaxListedServers);
    EXPECT_EQ(list.Servers().front(), Endpoint(1, 0, 0, 0, 27500));
    EXPECT_EQ(list.Servers().back().address,
              Endpoint(1, 0, 0, 0, 0).address + kMaxListedServers - 1);
    // Nothing is unusable or duplicated; everything past the cap counts as over capacity, plus one
    // partial entry per reply.
    EXPECT_EQ(list.Counts(),
              (MasterListCounts{.replies = kMasters,
                                .entries = kMasters * kEntriesPerReply,
                                .overCapacity = kMasters * kEntriesPerReply - kMaxListedServers,
                                .partialEntries = kMasters}));
}

} // namespace
