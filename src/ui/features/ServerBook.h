// SPDX-License-Identifier: GPL-2.0-or-later
// The servers a person watched lately and the ones marked as favourites, each with what it said
// last and its team setup, kept in the user's settings file (UserSettings.h), one group per
// server under servers/. The book holds nothing itself: every call reads the file afresh and a
// write touches only its own keys, so the windows of the program see and keep each other's
// changes. What cannot be read from a damaged or hand-edited file reads as its default. Texts
// are kept as UTF-8: bytes that are not UTF-8 come back as U+FFFD (names come back exactly).
#pragma once

#include "status/TeamMode.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ServerBookEntry
{
    // The server as the person typed it, normalised by the caller ("someserver.example:28501");
    // the book's key, any text.
    std::string name;
    std::string address;                    // the dotted address last watched, "1.2.3.4:28501"
    std::string hostname;                   // the server's last "hostname", "" when never seen
    std::optional<int> players, maxClients; // as last seen
    std::chrono::system_clock::time_point lastWatched{}; // to the millisecond
    bool favourite = false;
    std::optional<TeamSetup> teamSetup; // none until one was saved
    bool operator==(const ServerBookEntry&) const = default;
};

class ServerBook
{
public:
    static constexpr int kRecentLimit = 20;

    // Favourites first, then the others, each group newest lastWatched first (equal times by
    // name); at most kRecentLimit non-favourites, the favourites beside the limit.
    std::vector<ServerBookEntry> Entries() const;
    std::optional<ServerBookEntry> Find(const std::string& name) const;

    // A watch of `name` started at `when` from `address`: the entry is created or its address
    // and time renewed, and the oldest non-favourites beyond the limit are dropped (never the
    // one just watched, even when the clock has gone back). An empty name is not kept.
    void NoteWatched(const std::string& name, const std::string& address,
                     std::chrono::system_clock::time_point when);

    // The following change a server the book holds and do nothing for another (one removed
    // meanwhile, perhaps by another window), and write the file only when what they keep
    // differs from what it holds: the window may call them on every reply.
    void NoteServerState(const std::string& name, const std::string& hostname,
                         std::optional<int> players, std::optional<int> maxClients);
    void SetFavourite(const std::string& name, bool favourite);
    void SaveTeamSetup(const std::string& name, const TeamSetup& setup);

    void Remove(const std::string& name);
};
