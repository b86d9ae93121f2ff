// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's features see of the window that holds them: a narrow view the dialog builds
// for its hub. Once per shown reply the hub hands them the reply as a report/AnsweredReply.
// GUI thread only.
#pragma once

#include "net/HostResolver.h"
#include "status/TeamMode.h"
#include "ui/WatchedServer.h"
#include "ui/features/ServerToOpen.h"

#include <functional>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>

class CWnd;

struct FeatureOwner
{
    // The window: the parent of the features' dialogs, windows and boxes. It outlives them.
    CWnd* window = nullptr;
    // The server in the host and port fields as Watch Server reads them, typed but not yet
    // saved: nothing for an empty host or port 0.
    std::function<std::optional<WatchedServer>()> serverInFields;
    // Where the standings on screen came from; nothing while none are shown.
    std::function<std::optional<WatchedServer>()> shownServer;
    // The local port the queries leave from (0: a free one), and a change of it for the next
    // query.
    std::function<unsigned()> queryLocalPort;
    std::function<void(unsigned)> setQueryLocalPort;
    // "name:port" of the server in the fields as the lists of servers keep it; nothing for an
    // empty host or port 0.
    std::function<std::optional<std::string>()> serverNameInFields;
    // The team mode shown and every mode's entries.
    std::function<TeamSetup()> teamSetup;
    // Opens a server at a known address and starts watching it; its team setup, if given, is
    // restored.
    std::function<void(const ServerToOpen&, const in_addr&, const std::optional<TeamSetup>&)>
        openServer;
    // A resolver for a look-up of a server's name (all families).
    std::function<std::unique_ptr<HostResolver>()> makeResolver;
};
