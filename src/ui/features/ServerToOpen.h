// SPDX-License-Identifier: GPL-2.0-or-later
// A server to open in the window, read from any form players write one in: a name of any length
// or a dotted address, with or without a port, as a qw:// link, with blanks around. The Servers
// dialog's address box and the window's command line read it alike. The window watches IPv4
// servers; an IPv6 one is refused with a pointer to tallyhawk-query.
#pragma once

#include "status/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ServerToOpen
{
    std::string host;       // a name or an IPv4 address, as written (names in lower case)
    std::uint16_t port = 0; // kDefaultServerPort when none was written

    // "host:port": the server's identity, by which the window's lists name and keep it.
    std::string Name() const { return host + ":" + std::to_string(port); }
    bool operator==(const ServerToOpen&) const = default;
};

// The longest name a resolver takes (RFC 1035's 253 characters of a name in text).
inline constexpr std::size_t kMaxServerNameLength = 253;

// The server `text` names, or a sentence for the person saying what is wrong with it.
Result<ServerToOpen> ReadServerToOpen(std::string_view text);
