// SPDX-License-Identifier: GPL-2.0-or-later
// A server's IPv4 address and UDP port as plain numbers: what a master lists and what a sweep
// asks. No sockets here; the socket layer turns it into a sockaddr_in and back.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct ServerEndpoint
{
    std::uint32_t address = 0; // host byte order: 127.0.0.1 is 0x7F000001
    std::uint16_t port = 0;

    friend constexpr auto operator<=>(const ServerEndpoint&, const ServerEndpoint&) = default;
};

// One number per endpoint, for sets and maps.
constexpr std::uint64_t EndpointKey(const ServerEndpoint& endpoint)
{
    return (std::uint64_t{endpoint.address} << 16) | endpoint.port;
}

// "192.0.2.7:27500".
std::string EndpointText(const ServerEndpoint& endpoint);
