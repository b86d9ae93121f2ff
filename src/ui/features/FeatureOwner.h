// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's features see of the window that holds them: a narrow view the dialog builds
// for its hub. Once per shown reply the hub hands them the reply as a report/AnsweredReply.
// GUI thread only.
#pragma once

#include "ui/WatchedServer.h"

#include <functional>
#include <optional>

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
};
