// SPDX-License-Identifier: GPL-2.0-or-later
// The dotted form of an endpoint.
#include "status/ServerEndpoint.h"

std::string EndpointText(const ServerEndpoint& endpoint)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((endpoint.address >> shift) & 0xFF);
        text += shift > 0 ? '.' : ':';
    }
    return text + std::to_string(endpoint.port);
}
