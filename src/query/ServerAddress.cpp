// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query's reading of HOST[:PORT]: IPv6 in brackets or bare, its default port and how it
// words a refusal.
#include "query/ServerAddress.h"

#include "net/HostLookup.h"
#include "status/ServerAddressText.h"
#include "status/StatusWireFormat.h"

#include <algorithm>
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <utility>

namespace {

Result<ServerAddress, ReplyFailure> FromSplit(const std::string& text,
                                              const std::string& hostOverride = {})
{
    const Result<ServerAddressText, ServerAddressError> split = SplitServerAddress(text);
    if (!split) {
        if (split.Error().fault == ServerAddressFault::BadPort)
            return Fail(
                ReplyFailure{ExitCode::PortOutOfRange,
                             "port '" + split.Error().portText + "' is out of range (1 to 65535)"});
        return Fail(ReplyFailure{ExitCode::Usage, "no host given in '" + text + "'"});
    }
    return ServerAddress{hostOverride.empty() ? split->host : hostOverride,
                         split->port.value_or(kDefaultServerPort)};
}

enum class Brackets
{
    Around, // [ADDRESS] or [ADDRESS]:PORT
    None,   // a bare address, which has no room for a port
};

// A host with a colon is an IPv6 address, as the resolver reads one without asking a server: the
// address, then optionally '%' and a scope, the name or number of an interface of this machine.
// Each refusal says which part is wrong.
std::optional<ReplyFailure> CheckIpv6Host(const std::string& host, Brackets brackets)
{
    const std::size_t percent = host.find('%');
    in6_addr parsed{};
    if (inet_pton(AF_INET6, host.substr(0, percent).c_str(), &parsed) != 1)
        return ReplyFailure{
            ExitCode::Usage,
            "'" + host + "' is not a valid IPv6 address" +
                (brackets == Brackets::None ? " (a port needs brackets: [ADDRESS]:PORT)" : "")};
    if (percent == std::string::npos || NumericIpv6(host))
        return std::nullopt;
    const std::string scope = host.substr(percent + 1);
    const bool number = !scope.empty() && std::all_of(scope.begin(), scope.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    if (!number && if_nametoindex(scope.c_str()) == 0)
        return ReplyFailure{ExitCode::HostNotResolved, "no network interface '" + scope +
                                                           "' on this machine, in '" + host + "'"};
    return ReplyFailure{ExitCode::Usage, "'" + host +
                                             "' is not a valid IPv6 address: only a link-local "
                                             "address takes an interface name after '%'"};
}

} // namespace

Result<ServerAddress, ReplyFailure> ParseServerAddress(const std::string& given)
{
    const std::string text(ServerAddressInText(given));
    if (text.starts_with('[')) {
        const std::size_t closing = text.find(']');
        if (closing == std::string::npos)
            return Fail(ReplyFailure{ExitCode::Usage, "no closing ']' in '" + text + "'"});
        const std::string host = text.substr(1, closing - 1);
        const std::string rest = text.substr(closing + 1);
        if (host.empty())
            return Fail(ReplyFailure{ExitCode::Usage, "no host given in '" + text + "'"});
        if (!rest.empty() && !rest.starts_with(':'))
            return Fail(ReplyFailure{ExitCode::Usage,
                                     "'" + rest + "' after ']' in '" + text + "' is not :PORT"});
        if (host.find(':') != std::string::npos)
            if (std::optional<ReplyFailure> failure = CheckIpv6Host(host, Brackets::Around))
                return Fail(std::move(*failure));
        // The port as the shared split reads it; the bracketed host stands in for its host.
        return FromSplit("h" + rest, host);
    }
    // Two colons or more: a bare IPv6 address, which is the whole text. A port after it could
    // not be told from the address's last group.
    if (std::count(text.begin(), text.end(), ':') > 1) {
        if (std::optional<ReplyFailure> failure = CheckIpv6Host(text, Brackets::None))
            return Fail(std::move(*failure));
        return ServerAddress{text, static_cast<std::uint16_t>(kDefaultServerPort)};
    }
    return FromSplit(text);
}

std::string EndpointText(const ServerAddress& address)
{
    const bool ipv6 = address.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}
