// SPDX-License-Identifier: GPL-2.0-or-later
// WatchedServer: a server as the person gave it in the window's host and port fields, shared by
// the dialog, which asks it, and the features, which name it.
#pragma once

#include <cstdint>
#include <string>

struct WatchedServer
{
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const WatchedServer&) const = default;
    // "HOST:PORT", as records, alerts and the timeline name the server.
    std::string Text() const { return host + ":" + std::to_string(port); }
};
