// SPDX-License-Identifier: GPL-2.0-or-later
// The master's list exchange: which datagrams ask for the list, and the list's bytes, in one
// datagram up to the UDP limit and in several beyond it.

#include "qw-demo-server/MasterList.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

TEST(MasterListTest, TakesTheListRequestWithOrWithoutTheMarker)
{
    // A request is "c" alone or followed by a newline, a NUL, or a newline and anything, with or
    // without four 0xff bytes in front. Three 0xff bytes, a leading space, a second character
    // before the line end, or another command make no request. Lengths are spelled out where the
    // bytes hold a NUL.
    const std::pair<std::string, bool> cases[] = {
        {std::string("c\n\0", 3), true}, // quakestat -qwm
        {std::string("\xff\xff\xff\xff"
                     "c\n\0",
                     7),
         true},
        {"c\n", true},
        {"c", true},
        {std::string("c\0", 2), true},
        {"c\nfollowed by anything", true},
        {"", false},
        {"\n", false},
        {"cc\n", false},
        {"c x\n", false},
        {" c\n", false},
        {"d\n", false},
        {std::string("\xff\xff\xff"
                     "c\n",
                     5),
         false},
        {std::string("\xff\xff\xff\xffstatus\n", 11), false},
        {std::string("\xff\xff\xff\xffping\n", 9), false},
    };
    for (const auto& [datagram, isRequest] : cases)
        EXPECT_EQ(IsMasterListRequest(datagram), isRequest) << testing::PrintToString(datagram);
}

TEST(MasterListTest, ListsEachServerAsAddressAndPortBigEndian)
{
    const std::vector<std::string> reply = MasterListDatagrams(0x7f000001, {27500, 1, 65535});
    ASSERT_EQ(reply.size(), 1u);
    // A 6-byte header (four 0xff, 'd', newline), then 6 bytes per server: 4 address bytes, then
    // the port high byte first, e.g. 27500 = 0x6b6c.
    EXPECT_EQ(reply[0], std::string("\xff\xff\xff\xff"
                                    "d\n"                       // header
                                    "\x7f\x00\x00\x01\x6b\x6c"  // 127.0.0.1:27500
                                    "\x7f\x00\x00\x01\x00\x01"  // 127.0.0.1:1
                                    "\x7f\x00\x00\x01\xff\xff", // 127.0.0.1:65535
                                    6 + 3 * 6));
}

TEST(MasterListTest, NoServersIsTheHeaderAlone)
{
    // With no ports the reply is still one datagram, holding kMasterReplyHeader alone.
    EXPECT_EQ(MasterListDatagrams(0x7f000001, {}),
              std::vector<std::string>{std::string(kMasterReplyHeader)});
}

TEST(MasterListTest, ALongListGoesOutInWholeDatagramsWithinTheUdpLimit)
{
    struct Case
    {
        std::size_t servers;
        std::vector<std::size_t> entriesPerDatagram;
    };
    // Exactly at the limit, one past it, and twice the limit plus 5: each datagram holds
    // kMaxMasterEntriesPerDatagram entries except the last, which takes the rest.
    const Case cases[] = {
        {kMaxMasterEntriesPerDatagram, {kMaxMasterEntriesPerDatagram}},
        {kMaxMasterEntriesPerDatagram + 1, {kMaxMasterEntriesPerDatagram, 1}},
        {2 * kMaxMasterEntriesPerDatagram + 5,
         {kMaxMasterEntriesPerDatagram, kMaxMasterEntriesPerDatagram, 5}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.servers);
        std::vector<std::uint16_t> ports(test.servers);
        for (std::size_t index = 0; index < ports.size(); ++index)
            ports[index] = static_cast<std::uint16_t>(index % 65536);
        const std::vector<std::string> reply = MasterListDatagrams(0x7f000002, ports);
        ASSERT_EQ(reply.size(), test.entriesPerDatagram.size());
        std::size_t next = 0; // every port once, in order, across the datagrams
        for (std::size_t datagram = 0; datagram < reply.size(); ++datagram) {
            const std::string& bytes = reply[datagram];
            EXPECT_LE(bytes.size(), kMaxUdpPayloadBytes);
            ASSERT_TRUE(bytes.starts_with(kMasterReplyHeader));
            // Each datagram is the header plus whole entries of kMasterEntryBytes, never part of
            // one.
            ASSERT_EQ(bytes.size(), kMasterReplyHeader.size() +
                                        kMasterEntryBytes * test.entriesPerDatagram[datagram]);
            for (std::size_t offset = kMasterReplyHeader.size(); offset < bytes.size();
                 offset += kMasterEntryBytes, ++next) {
                const auto byte = [&](std::size_t at) {
                    return static_cast<unsigned char>(bytes[offset + at]);
                };
                ASSERT_EQ(byte(0), 127);
                ASSERT_EQ(byte(3), 2);
                // Rebuilds the port from its two big-endian bytes, e.g. 0x01 0x2c gives 1 * 256 +
                // 44 = 300.
                ASSERT_EQ(byte(4) * 256 + byte(5), ports[next]);
            }
        }
        // next counts entries over all datagrams, so this shows none was dropped or repeated.
        EXPECT_EQ(next, ports.size());
    }
}

} // namespace
