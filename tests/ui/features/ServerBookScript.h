// SPDX-License-Identifier: GPL-2.0-or-later
// What a window of the program does with the server book in the test of two programs writing
// at once (server_book_window runs it beside the test), and the entries it must leave.
#pragma once

#include "ui/features/ServerBook.h"

#include <string>

// No more than nine of a script's servers stay non-favourites, and each of the others is one
// only between its watch and its marking: two scripts at once never pass the book's limit, so
// each entry they write must be found at the end.
inline constexpr int kScriptFirstFavourite = 9;

inline ServerBookEntry ScriptedEntry(const std::string& prefix, int index)
{
    const std::string number = std::to_string(index);
    ServerBookEntry entry;
    entry.name = prefix + "-" + number + ".example:27500";
    entry.address = "192.0.2." + number + ":27500";
    entry.hostname = "Server " + prefix + " " + number;
    entry.players = index;
    entry.maxClients = 16;
    entry.lastWatched = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(1'750'000'000'000) + std::chrono::seconds(index));
    entry.favourite = index >= kScriptFirstFavourite;
    entry.teamSetup = TeamSetup{TeamMode::Color, {index, 13, 0}, {prefix, "base", ""}, {}};
    return entry;
}

// One call at a time, each a write of its own that makes the file longer.
inline void PlayScript(ServerBook& book, const std::string& prefix, int count)
{
    for (int index = 0; index < count; ++index) {
        const ServerBookEntry entry = ScriptedEntry(prefix, index);
        book.NoteWatched(entry.name, entry.address, entry.lastWatched);
        book.NoteServerState(entry.name, entry.hostname, entry.players, entry.maxClients);
        book.SaveTeamSetup(entry.name, *entry.teamSetup);
        book.SetFavourite(entry.name, entry.favourite);
    }
}
