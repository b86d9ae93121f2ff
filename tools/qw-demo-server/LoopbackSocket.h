// SPDX-License-Identifier: GPL-2.0-or-later
// The demo server's sockets: a loopback address from its text, a bound UDP socket, and an
// address as a log line shows it. Shared by the single server and the network.
#pragma once

#include <optional>
#include <string>
#include <sys/socket.h>

// "127.0.0.1:27500", "[::1]:27500".
std::string DescribeAddress(const sockaddr_storage& address);

// The text as a socket address with the port, or nothing after saying why on standard error
// (not an address, or not loopback: the demo server is for this machine's demos and tests).
std::optional<socklen_t> LoopbackAddress(const std::string& text, unsigned port,
                                         sockaddr_storage& address);

// A UDP socket (close-on-exec) bound to the address; -1 with errno set when it cannot be.
int BindUdpSocket(const sockaddr_storage& address, socklen_t length);

// The port a bound socket has (the one the system picked for port 0).
unsigned BoundPort(int udp);
