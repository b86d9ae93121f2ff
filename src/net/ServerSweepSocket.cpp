// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep over one unconnected UDP socket. The network's refusals (ICMP destination
// unreachable) come through the socket's error queue (IP_RECVERR), each with the destination of
// the request it refuses, so a closed port fails its server at once instead of after its
// timeouts.
#include "net/ServerSweepSocket.h"

#include "status/StatusWireFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/errqueue.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <utility>

namespace {

// The largest datagram UDP carries over IPv4: a master's list may fill it.
constexpr std::size_t kReceiveBufferBytes = 65536;
// Datagrams taken per wake before the sends due get their turn.
constexpr int kMostDatagramsPerWake = 256;
// Refusals taken per wake; each names one request.
constexpr int kMostRefusalsPerWake = 256;
// Replies arrive at the pace of the requests; a larger buffer than the default keeps a reader
// that is briefly busy (a window drawing) from losing them. The kernel caps it at its limit.
constexpr int kSocketReceiveBufferBytes = 1 << 20;

sockaddr_in SocketAddress(const ServerEndpoint& endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

ServerEndpoint EndpointOf(const sockaddr_in& address)
{
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// A socket bound to a port the kernel chose, or the errno that stopped it.
Result<std::unique_ptr<DescriptorHandle>, int> BoundSocket()
{
    auto handle = std::make_unique<DescriptorHandle>(
        ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (handle->Get() < 0)
        return Fail(errno);
    const sockaddr_in any = SocketAddress({});
    if (::bind(handle->Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        return Fail(errno);
    return handle;
}

std::optional<std::uint16_t> LocalPortOf(int handle)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::nullopt;
    return ntohs(address.sin_port);
}

// The errors an ICMP report becomes (the kernel's icmp_err_convert): with IP_RECVERR the socket
// holds the latest as its pending error, which the next receive or send on it reports, whoever
// the request was to. Its own report, with the destination, waits in the error queue.
bool IsReportedRefusal(int error)
{
    switch (error) {
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENONET:
    case ENOPROTOOPT:
    case EMSGSIZE:
    case EOPNOTSUPP:
    case EPROTO:
        return true;
    default:
        return false;
    }
}

// Failures of the socket itself rather than of one destination or one moment.
bool IsSocketFailure(int error)
{
    return error == EBADF || error == ENOTSOCK || error == EFAULT;
}

} // namespace

ServerEndpoint Ipv4Endpoint(const in_addr& address, std::uint16_t port)
{
    return {ntohl(address.s_addr), port};
}

Result<ServerSweepSocket, int> ServerSweepSocket::Open(ServerSweep sweep)
{
    auto bound = BoundSocket();
    if (!bound)
        return Fail(bound.Error());
    // An ephemeral range set to reach 27000 could hand out the window's port: hold it and ask
    // again, so the kernel must choose another.
    if (LocalPortOf(bound.Value()->Get()) == kQueryLocalPort) {
        auto other = BoundSocket();
        if (!other)
            return Fail(other.Error());
        bound = std::move(other);
    }
    std::unique_ptr<DescriptorHandle> handle = std::move(bound.Value());
    const std::optional<std::uint16_t> port = LocalPortOf(handle->Get());
    if (!port)
        return Fail(errno);
    const int on = 1;
    ::setsockopt(handle->Get(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    ::setsockopt(handle->Get(), SOL_SOCKET, SO_RCVBUF, &kSocketReceiveBufferBytes,
                 sizeof kSocketReceiveBufferBytes);
    sweep.Start(Clock::now());
    return ServerSweepSocket(std::move(handle), *port, std::move(sweep));
}

ServerSweepSocket::ServerSweepSocket(std::unique_ptr<DescriptorHandle> socket,
                                     std::uint16_t localPort, ServerSweep sweep)
    : socket(std::move(socket)), localPort(localPort), sweep(std::move(sweep)),
      buffer(kReceiveBufferBytes)
{}

int ServerSweepSocket::OnReadable()
{
    TakeRefusals();
    if (const int error = ReceiveWaiting(); error != 0)
        return error;
    return SendDue();
}

int ServerSweepSocket::OnTimer()
{
    TakeRefusals();
    return SendDue();
}

int ServerSweepSocket::ReceiveWaiting()
{
    for (int count = 0; count < kMostDatagramsPerWake && !sweep.Done(); ++count) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // The buffer holds the largest IPv4 datagram, so none is cut.
        const ssize_t length = ::recvfrom(socket->Get(), buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            if (errno == EINTR || IsReportedRefusal(errno))
                continue;
            return errno;
        }
        if (from.sin_family == AF_INET)
            sweep.OnDatagram(EndpointOf(from),
                             std::string_view(buffer.data(), static_cast<std::size_t>(length)),
                             Clock::now());
    }
    return 0;
}

void ServerSweepSocket::TakeRefusals()
{
    for (int count = 0; count < kMostRefusalsPerWake; ++count) {
        sockaddr_in destination{};
        char control[256];
        iovec vector{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(socket->Get(), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            return;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_RECVERR)
                continue;
            const auto* report = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(header));
            // Destination unreachable only, and not its "fragmentation needed" (EMSGSIZE): a
            // time exceeded on the way is passing, and the request is small.
            if (report->ee_origin == SO_EE_ORIGIN_ICMP && report->ee_type == ICMP_DEST_UNREACH &&
                report->ee_errno != EMSGSIZE && destination.sin_family == AF_INET)
                sweep.OnSendRefused(EndpointOf(destination), static_cast<int>(report->ee_errno));
        }
    }
}

int ServerSweepSocket::SendDue()
{
    for (const SweepSend& send : sweep.DueSends(Clock::now())) {
        if (const int error = SendOne(send); error != 0)
            return error;
    }
    return 0;
}

int ServerSweepSocket::SendOne(const SweepSend& send)
{
    const sockaddr_in to = SocketAddress(send.to);
    const auto sendTo = [&] {
        return ::sendto(socket->Get(), send.bytes.data(), send.bytes.size(), 0,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    if (sendTo() >= 0)
        return 0;
    int error = errno;
    // Perhaps the pending report of an earlier request to another server, which this send took:
    // a second try tells this one's own.
    if (IsReportedRefusal(error)) {
        if (sendTo() >= 0)
            return 0;
        error = errno;
    }
    if (error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS || error == EINTR ||
        error == ENOMEM)
        return 0; // as if lost on the way: its timeout sends it again
    if (IsSocketFailure(error))
        return error;
    // No route, a firewall, a broadcast address: this destination's own.
    sweep.OnSendRefused(send.to, error);
    return 0;
}
