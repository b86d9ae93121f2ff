// SPDX-License-Identifier: GPL-2.0-or-later
// The QuakeWorld master server's list: the request, the reply as one datagram, which entries can
// be servers to ask, and the merge of several masters' lists into one without duplicates. Pure:
// no sockets. A hostile master costs bounded memory: one reply is read once, the list is capped.
#pragma once

#include "status/ServerEndpoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

// The list request, 3 bytes, sent to the master's UDP port:
//   offset 0  63                   'c', the list command
//   offset 1  0A                   line feed
//   offset 2  00                   zero byte
inline constexpr std::string_view kMasterListRequest{"c\n\0", 3};

// The reply, one datagram (a QuakeWorld master has no continuation):
//   offset 0  FF FF FF FF          out-of-band marker (some masters leave it out)
//   offset 4  64 0A                'd', the list reply, and a line feed
//   offset 6  per server 6 bytes:  the IPv4 address (4 bytes, network order), then the port
//                                  (2 bytes, big-endian)
inline constexpr std::string_view kMasterListReplyCommand{"d\n", 2};
inline constexpr std::size_t kMasterListEntryBytes = 6;

// The usual port of a QuakeWorld master.
inline constexpr std::uint16_t kDefaultMasterPort = 27000;

// The masters the QuakeWorld community keeps today, asked when the person names none.
inline constexpr std::array<std::string_view, 4> kCommunityMasters{
    "master.quakeworld.nu:27000",
    "master.quakeservers.net:27000",
    "qwmaster.ocrana.de:27000",
    "qwmaster.fodquake.net:27000",
};

// The most servers a merged list keeps. One datagram holds at most (65507 - 6) / 6 = 10916
// entries, so this is six masters' fullest replies; the whole QuakeWorld network lists a few
// thousand at most. Kept, they cost half a megabyte.
inline constexpr std::size_t kMaxListedServers = 65536;

// True for a list reply, with or without the out-of-band marker.
bool IsMasterListReply(std::string_view datagram);

// Why a listed entry is not asked; None for one that can be a server.
enum class ListedEntryFault
{
    None,
    NoPort,              // port 0: nothing can be sent there
    ThisNetwork,         // 0.0.0.0/8: as a destination, Linux delivers it to this machine
    Loopback,            // 127.0.0.0/8 from a master not on this machine: it would point us at
                         // our own services
    Multicast,           // 224.0.0.0/4: a group of machines, not a server
    ReservedOrBroadcast, // 240.0.0.0/4, which holds 255.255.255.255
};

// `master` is the address the list came from; only a master on this machine may list servers
// on this machine.
ListedEntryFault ListedEntryFaultOf(const ServerEndpoint& entry, const ServerEndpoint& master);

struct MasterListCounts
{
    std::size_t replies = 0;        // list replies read
    std::size_t entries = 0;        // whole entries in them
    std::size_t unusable = 0;       // dropped by ListedEntryFaultOf
    std::size_t duplicates = 0;     // listed before, by this master or another
    std::size_t overCapacity = 0;   // dropped because the list was full
    std::size_t partialEntries = 0; // replies that ended in a piece of an entry, dropped

    friend bool operator==(const MasterListCounts&, const MasterListCounts&) = default;
};

// The merged list of every master's reply, in the order the masters' replies were added and
// each in its own order.
class MasterList
{
public:
    explicit MasterList(std::size_t capacity = kMaxListedServers);

    // Reads one reply from `master` and adds its servers. A datagram that is no list reply
    // changes nothing and returns false.
    bool AddReply(const ServerEndpoint& master, std::string_view datagram);

    const std::vector<ServerEndpoint>& Servers() const { return servers; }
    const MasterListCounts& Counts() const { return counts; }

private:
    std::size_t capacity;
    std::vector<ServerEndpoint> servers;
    std::unordered_set<std::uint64_t> listed; // EndpointKey of each kept server
    MasterListCounts counts;
};
