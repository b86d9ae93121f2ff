// SPDX-License-Identifier: GPL-2.0-or-later
// Endpoints written as people write them, and their readable failure output, for the tests of
// the masters' lists and of the sweep.
#pragma once

#include "status/ServerEndpoint.h"

#include <cstdint>
#include <ostream>

constexpr ServerEndpoint Endpoint(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                                  std::uint16_t port)
{
    return {(std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d,
            port};
}

inline void PrintTo(const ServerEndpoint& endpoint, std::ostream* out)
{
    *out << EndpointText(endpoint);
}
