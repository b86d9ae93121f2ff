// SPDX-License-Identifier: GPL-2.0-or-later
// The QuakeWorld master's server list, as the demo network's master answers it:
//   request  "c" 0A 00                  quakestat -qwm sends these 3 bytes; some clients put
//                                       the out-of-band marker FF FF FF FF in front
//   reply    FF FF FF FF 64 0A          out-of-band marker, 'd', line feed
//            then per server 6 bytes:   IPv4 address (4 bytes), port (2 bytes), both big-endian
// A UDP datagram holds at most 65,507 bytes, so one reply lists at most 10,916 servers; a longer
// list goes out in several datagrams, each a whole reply with its own header.
#pragma once

#include "status/MasterList.h"
#include "status/StatusWireFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The reader's constants (status/MasterList.h), so that the demo writes what the query reads.
inline constexpr std::string_view kMasterReplyHeader{"\xff\xff\xff\xff"
                                                     "d\n",
                                                     6};
static_assert(kMasterReplyHeader.starts_with(kOutOfBandMarker) &&
              kMasterReplyHeader.ends_with(kMasterListReplyCommand));
inline constexpr std::size_t kMasterEntryBytes = kMasterListEntryBytes;
inline constexpr std::size_t kMaxUdpPayloadBytes = 65507; // IPv4: 65,535 - 20 (IP) - 8 (UDP)
inline constexpr std::size_t kMaxMasterEntriesPerDatagram =
    (kMaxUdpPayloadBytes - kMasterReplyHeader.size()) / kMasterEntryBytes;
static_assert(kMaxMasterEntriesPerDatagram == 10916);

// True for a list request: the command, up to the first line feed or zero byte after the
// optional marker, is the single letter "c".
bool IsMasterListRequest(std::string_view datagram);

// The reply listing the servers at address (host byte order) on the given ports, in their
// order: one datagram, or several of at most kMaxMasterEntriesPerDatagram entries each. No
// servers is one datagram of the header alone.
std::vector<std::string> MasterListDatagrams(std::uint32_t address,
                                             const std::vector<std::uint16_t>& ports);
