// SPDX-License-Identifier: GPL-2.0-or-later
// Loopback addresses and bound UDP sockets for the demo server.
#include "qw-demo-server/LoopbackSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <iostream>
#include <netinet/in.h>
#include <unistd.h>

std::string DescribeAddress(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(ipv6.sin6_port));
    }
    const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(ipv4.sin_port));
}

std::optional<socklen_t> LoopbackAddress(const std::string& text, unsigned port,
                                         sockaddr_storage& address)
{
    address = {};
    const auto networkPort = htons(static_cast<std::uint16_t>(port));
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
    if (inet_pton(AF_INET, text.c_str(), &ipv4.sin_addr) == 1) {
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = networkPort;
        if ((ntohl(ipv4.sin_addr.s_addr) >> 24) == 127)
            return sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, text.c_str(), &ipv6.sin6_addr) == 1) {
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = networkPort;
        if (IN6_IS_ADDR_LOOPBACK(&ipv6.sin6_addr))
            return sizeof(sockaddr_in6);
    } else {
        std::cerr << "qw-demo-server: '" << text << "' is not an IPv4 or IPv6 address\n";
        return std::nullopt;
    }
    std::cerr << "qw-demo-server: " << text << " is not a loopback address (127.x.x.x or ::1)\n";
    return std::nullopt;
}

// errno is saved across close so the caller's strerror reports the bind failure, not the close.
int BindUdpSocket(const sockaddr_storage& address, socklen_t length)
{
    const int udp = socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udp < 0)
        return -1;
    if (bind(udp, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        close(udp);
        errno = error;
        return -1;
    }
    return udp;
}

// Returns 0 when getsockname fails. Otherwise it returns the port in host byte order for either
// family.
unsigned BoundPort(int udp)
{
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (getsockname(udp, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);
}
