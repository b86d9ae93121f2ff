// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and merging master lists; every entry is judged before it is kept.
#include "status/MasterList.h"

#include "status/StatusWireFormat.h"

#include <optional>

namespace {

// The entries of a list reply, or nothing for another datagram.
std::optional<std::string_view> ListBody(std::string_view datagram)
{
    // The marker is optional: with or without FF FF FF FF in front, the datagram reaches the same
    // command check, so both forms of a list reply give the bytes after "d\n".
    if (datagram.starts_with(kOutOfBandMarker))
        datagram.remove_prefix(kOutOfBandMarker.size());
    if (!datagram.starts_with(kMasterListReplyCommand))
        return std::nullopt;
    return datagram.substr(kMasterListReplyCommand.size());
}

// Reads the 6-byte entry starting at offset, all big-endian; the caller keeps offset + 6 within
// body. For example, 7F 00 00 01 6D 38 gives address 0x7F000001 and port 0x6D38 = 27960.
ServerEndpoint EntryAt(std::string_view body, std::size_t offset)
{
    const auto byte = [&](std::size_t index) {
        // Casting to unsigned char first stops bytes above 0x7F from sign-extending into the high
        // bits where char is signed.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(body[offset + index]));
    };
    return {(byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3),
            static_cast<std::uint16_t>((byte(4) << 8) | byte(5))};
}

constexpr std::uint32_t FirstOctet(std::uint32_t address)
{
    return address >> 24;
}

} // namespace

bool IsMasterListReply(std::string_view datagram)
{
    return ListBody(datagram).has_value();
}

ListedEntryFault ListedEntryFaultOf(const ServerEndpoint& entry, const ServerEndpoint& master)
{
    const std::uint32_t first = FirstOctet(entry.address);
    if (entry.port == 0)
        return ListedEntryFault::NoPort;
    if (first == 0)
        return ListedEntryFault::ThisNetwork;
    // A loopback entry passes only when the master's own first octet is 127 as well.
    if (first == 127 && FirstOctet(master.address) != 127)
        return ListedEntryFault::Loopback;
    if (first >= 224 && first < 240)
        return ListedEntryFault::Multicast;
    if (first >= 240)
        return ListedEntryFault::ReservedOrBroadcast;
    return ListedEntryFault::None;
}

MasterList::MasterList(std::size_t capacity) : capacity(capacity)
{}

bool MasterList::AddReply(const ServerEndpoint& master, std::string_view datagram)
{
    const std::optional<std::string_view> listBody = ListBody(datagram);
    if (!listBody)
        return false;
    const std::string_view body = *listBody;
    // An empty list reply still counts as a reply and returns true.
    ++counts.replies;
    // A trailing piece shorter than an entry is counted once and skipped; a 20-byte body keeps 3
    // entries and drops 2 bytes.
    if (body.size() % kMasterListEntryBytes != 0)
        ++counts.partialEntries;
    const std::size_t whole = body.size() / kMasterListEntryBytes;
    counts.entries += whole;
    for (std::size_t index = 0; index < whole; ++index) {
        const ServerEndpoint entry = EntryAt(body, index * kMasterListEntryBytes);
        // The order of these checks decides which count a dropped entry lands in. A faulty entry
        // counts as unusable even if it was listed before. A repeat counts as a duplicate even
        // once the list is full.
        if (ListedEntryFaultOf(entry, master) != ListedEntryFault::None)
            ++counts.unusable;
        else if (listed.contains(EndpointKey(entry)))
            ++counts.duplicates;
        else if (servers.size() >= capacity)
            ++counts.overCapacity;
        else {
            // listed and servers grow together, so repeats are caught within one reply and across
            // masters alike.
            listed.insert(EndpointKey(entry));
            servers.push_back(entry);
        }
    }
    return true;
}
