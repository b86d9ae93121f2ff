// SPDX-License-Identifier: GPL-2.0-or-later
// The window's reading of a server as players write it: the shared split, then the window's own
// rules (IPv4 only, 27500 when no port is given, a host that a resolver could take).
#include "ui/features/ServerToOpen.h"

#include "status/ReadableText.h"
#include "status/ServerAddressText.h"
#include "status/StatusWireFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// Two colons or a bracket: an IPv6 address, bare or as [ADDRESS]:PORT.
bool LooksLikeIpv6(std::string_view address)
{
    return address.starts_with('[') || std::ranges::count(address, ':') > 1;
}

// Letters, digits, dots, hyphens and underscores: what a name or a dotted address is made of. A
// blank, a slash or a control character would only make the resolver fail later, with words
// that name nothing the person typed.
bool IsHostText(std::string_view host)
{
    return std::ranges::all_of(host, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

} // namespace

Result<ServerToOpen> ReadServerToOpen(std::string_view text)
{
    const std::string_view address = ServerAddressInText(text);
    if (address.empty())
        return Fail(std::string("Enter a server: a name or an IPv4 address, and :PORT when it is "
                                "not 27500."));
    if (LooksLikeIpv6(address))
        return Fail("Tallyhawk watches IPv4 servers; " + std::string(address) +
                    " is an IPv6 address. tallyhawk-query asks IPv6 servers.");
    const Result<ServerAddressText, ServerAddressError> split = SplitServerAddress(address);
    if (!split) {
        if (split.Error().fault == ServerAddressFault::BadPort)
            return Fail("The port is not a number from 1 to 65535: " + split.Error().portText);
        return Fail("The server has no host: " + std::string(address));
    }
    if (split->host.size() > kMaxServerNameLength)
        return Fail("The server's name is longer than " + std::to_string(kMaxServerNameLength) +
                    " characters.");
    if (!IsHostText(split->host))
        return Fail("\"" + split->host +
                    "\" is not a server's name or address: use letters, digits, dots and "
                    "hyphens.");
    return ServerToOpen{AsciiLowerCase(split->host),
                        split->port.value_or(static_cast<std::uint16_t>(kDefaultServerPort))};
}
