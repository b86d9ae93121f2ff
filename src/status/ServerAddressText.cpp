// SPDX-License-Identifier: GPL-2.0-or-later
// HOST[:PORT] split at the last colon, the port held to 1 to 65535.
#include "status/ServerAddressText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kLinkScheme = "qw://";

bool StartsWithScheme(std::string_view text)
{
    return text.size() >= kLinkScheme.size() &&
           std::equal(kLinkScheme.begin(), kLinkScheme.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string_view ServerAddressInText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // The text holds a non-blank here, so find_last_not_of lands at or after first; "
    // host:27500\n" becomes "host:27500".
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (!StartsWithScheme(text))
        return text;
    text.remove_prefix(kLinkScheme.size());
    return text.substr(0, text.find('/'));
}

Result<ServerAddressText, ServerAddressError> SplitServerAddress(std::string_view text)
{
    // With no colon, rfind gives npos and substr(0, npos) takes the whole text as host. An empty
    // text or ":27500" has an empty host and gives NoHost before any port is read.
    const std::size_t colon = text.rfind(':');
    const std::string_view host = text.substr(0, colon);
    if (host.empty())
        return Fail(ServerAddressError{ServerAddressFault::NoHost, {}});

    ServerAddressText address{std::string(host), std::nullopt};
    if (colon != std::string_view::npos) {
        const std::string_view portText = text.substr(colon + 1);
        // Unsigned from_chars takes no sign and reports an overflow rather than wrapping.
        std::uint32_t value = 0;
        const char* end = portText.data() + portText.size();
        const auto [stop, error] = std::from_chars(portText.data(), end, value);
        // stop != end refuses trailing bytes such as "27500x". An empty port ("host:"), "0" and
        // "65536" all give BadPort.
        if (portText.empty() || error != std::errc() || stop != end || value < 1 || value > 65535)
            return Fail(ServerAddressError{ServerAddressFault::BadPort, std::string(portText)});
        address.port = static_cast<std::uint16_t>(value);
    }
    return address;
}
