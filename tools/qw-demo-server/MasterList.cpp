// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the master's list request and writing its reply.
#include "qw-demo-server/MasterList.h"

#include "status/StatusWireFormat.h"

#include <algorithm>

// The marker is removed only when present. The command ends at the first line feed or zero byte,
// or at the end when there is neither. So "c\n\0" and FF FF FF FF "c\n" match, while "cx\n" does
// not.
bool IsMasterListRequest(std::string_view datagram)
{
    if (datagram.starts_with(kOutOfBandMarker))
        datagram.remove_prefix(kOutOfBandMarker.size());
    return datagram.substr(0, datagram.find_first_of(std::string_view("\n\0", 2))) == "c";
}

// The do-while always produces at least one datagram, so an empty list yields the header alone.
// Because next never exceeds ports.size(), the subtraction cannot wrap. For example, 20,000 ports
// go out as 10,916 entries and then 9,084.
std::vector<std::string> MasterListDatagrams(std::uint32_t address,
                                             const std::vector<std::uint16_t>& ports)
{
    std::vector<std::string> datagrams;
    std::size_t next = 0;
    do {
        const std::size_t count = std::min(kMaxMasterEntriesPerDatagram, ports.size() - next);
        std::string datagram(kMasterReplyHeader);
        datagram.reserve(kMasterReplyHeader.size() + count * kMasterEntryBytes);
        for (std::size_t index = next; index < next + count; ++index) {
            // The address goes high byte first, and the two port bytes after it likewise, giving
            // the big-endian order the reader expects.
            for (const int shift : {24, 16, 8, 0})
                datagram += static_cast<char>((address >> shift) & 0xff);
            datagram += static_cast<char>(ports[index] >> 8);
            datagram += static_cast<char>(ports[index] & 0xff);
        }
        datagrams.push_back(std::move(datagram));
        next += count;
    } while (next < ports.size());
    return datagrams;
}
