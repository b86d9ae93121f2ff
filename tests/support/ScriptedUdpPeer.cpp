// SPDX-License-Identifier: GPL-2.0-or-later
// The peer's socket is watched by a QSocketNotifier on the calling thread's event loop.
#include "ScriptedUdpPeer.h"

#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Binds a fresh datagram socket to an unused loopback port; returns the handle and the port.
int BindLoopback(std::uint16_t& port)
{
    // The socket is non-blocking, so ReadAll's loop ends once the queue is empty. Failure to
    // create, bind or look up the socket throws.
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (handle < 0 || ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a loopback UDP socket");
    // getsockname reports the port the kernel chose for port 0.
    port = ntohs(address.sin_port);
    return handle;
}

} // namespace

ScriptedUdpPeer::ScriptedUdpPeer()
{
    handle = BindLoopback(port);
    notifier = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { ReadAll(); });
}

ScriptedUdpPeer::~ScriptedUdpPeer()
{
    // Destroying the notifier first stops the watch before the descriptor closes. Qt also drops
    // any pending single-shot replies whose context is this notifier, and those replies capture
    // `this`.
    notifier.reset();
    ::close(handle);
}

void ScriptedUdpPeer::SendTo(std::uint16_t toPort, const std::string& bytes) const
{
    const sockaddr_in to = Loopback(toPort);
    ::sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

void ScriptedUdpPeer::ReadAll()
{
    // 65536 bytes holds any UDP payload, so no datagram is cut short.
    std::string buffer(65536, '\0');
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t length = ::recvfrom(handle, buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A negative length means nothing is left to read, which ends this round until the
        // notifier fires again.
        if (length < 0)
            return;
        const std::uint16_t fromPort = ntohs(from.sin_port);
        received.push_back({buffer.substr(0, static_cast<std::size_t>(length)), fromPort});
        // Only this datagram gets the paced script. The script moves into a shared vector that the
        // pending timers keep alive. The clear() leaves the member certainly empty, and `continue`
        // skips the ReplyWith answer.
        if (!pacedScript.empty()) {
            SendPaced(fromPort,
                      std::make_shared<const std::vector<PacedDatagram>>(std::move(pacedScript)),
                      0);
            pacedScript.clear();
            continue;
        }
        // The script is copied, so a later ReplyWith cannot change an answer that is already
        // scheduled. An empty script sends nothing.
        const auto answer = [this, fromPort, replies = script] {
            for (const std::string& reply : replies)
                SendTo(fromPort, reply);
        };
        if (replyDelay.count() > 0)
            QTimer::singleShot(replyDelay, notifier.get(), answer);
        else
            answer();
    }
}

void ScriptedUdpPeer::SendPaced(std::uint16_t toPort,
                                std::shared_ptr<const std::vector<PacedDatagram>> datagrams,
                                std::size_t next)
{
    // Entries with a zero `after` go out at once. The first nonzero one waits on a timer, then the
    // walk resumes from the entry after it. Example: delays {0, 5ms, 0} send the first entry now
    // and the other two together 5 ms later.
    while (next < datagrams->size() && (*datagrams)[next].after.count() == 0)
        SendTo(toPort, (*datagrams)[next++].bytes);
    if (next == datagrams->size())
        return;
    QTimer::singleShot((*datagrams)[next].after, notifier.get(), [this, toPort, datagrams, next] {
        SendTo(toPort, (*datagrams)[next].bytes);
        SendPaced(toPort, datagrams, next + 1);
    });
}

std::uint16_t UnusedUdpPort()
{
    std::uint16_t port = 0;
    ::close(BindLoopback(port));
    return port;
}
