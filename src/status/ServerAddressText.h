// SPDX-License-Identifier: GPL-2.0-or-later
// A server as a person writes it on a command line, HOST[:PORT]: the one split and check that
// both programs use. Each program adds its own rules (default port, host length) and words its
// own refusals. Pure function, no resolving.
#pragma once

#include "status/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ServerAddressText
{
    std::string host;                  // never empty
    std::optional<std::uint16_t> port; // absent when the text has no colon
};

enum class ServerAddressFault
{
    NoHost,  // nothing before the colon, or no text at all
    BadPort, // after the colon: not decimal digits, or a number outside 1 to 65535
};

struct ServerAddressError
{
    ServerAddressFault fault;
    std::string portText; // what followed the colon, for BadPort; empty for NoHost
};

// The address a server's text holds as players paste it: blanks (spaces, tabs, line ends) around
// it taken off, and of a qw:// link (the scheme in any case) the scheme and everything from the
// first '/' after the address on ("qw://host:28501/observe" -> "host:28501"). Any other text is
// returned as it stands, for SplitServerAddress or an IPv6 reading to judge.
std::string_view ServerAddressInText(std::string_view text);

// Splits at the last colon, so the host may hold colons of its own. When both parts are wrong
// the host is named, as it comes first. Leading zeros of the port are allowed ("027500").
Result<ServerAddressText, ServerAddressError> SplitServerAddress(std::string_view text);
