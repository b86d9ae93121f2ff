// SPDX-License-Identifier: GPL-2.0-or-later
// The servers of the demo network: their looks drawn per server, their matches, their delays.
#include "qw-demo-server/NetworkServer.h"

#include "qw-demo-server/StatusReplyWriter.h"
#include "status/StatusWireFormat.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// No map name appears in a hostname, so that a line that shows a map is a server that answered.
constexpr std::array<std::string_view, 12> kHostnames{
    "Quad Hall",     "Rocket Yard",    "Duel Corner",  "Frag Factory",
    "Lightning Pit", "Axe Club",       "Pent Station", "Red Armor Inn",
    "Nailgun Alley", "Grenade Garden", "Ring Room",    "Slipgate"};
// Like kHostnames, each list is drawn from uniformly by Pick. Changing the size of a list changes
// every server's look for a given seed.
constexpr std::array<std::string_view, 10> kPlaces{"Berlin",  "Stockholm", "Warsaw",   "Sydney",
                                                   "Chicago", "Madrid",    "Helsinki", "Prague",
                                                   "Dallas",  "Oslo"};
constexpr std::array<std::string_view, 10> kMaps{
    "dm2", "dm3", "dm4", "dm6", "e1m2", "aerowalk", "ztndm3", "schloss", "cmt4", "povdmm4"};
constexpr std::array<int, 4> kMaxClientsChoices{8, 16, 24, 32};
// Out of every 100 draws, 0 to 34 make a server empty, so about 35 per cent of servers have no
// players.
constexpr int kEmptyPercent = 35;
// Long names and the long serverinfo fill the print buffer once: two datagrams, for the plain
// request as for quakestat's and tallyhawk-query's extended ones.
constexpr int kSplitPlayers = 24;

// Counts from 1: with every = 10, index 9 (the 10th server) and index 19 match. An every of 0
// matches nothing.
bool IsEvery(unsigned every, unsigned index)
{
    return every > 0 && (index + 1) % every == 0;
}

// Uniform over all N entries, drawing one number from random each call.
template <typename T, std::size_t N>
const T& Pick(const std::array<T, N>& choices, std::mt19937& random)
{
    return choices[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

} // namespace

// Seeding from the match seed and the index makes each server different while the same seed
// reproduces the whole network. The draw order (hostname words, map, match seed, then slots, empty
// and players) fixes every later value, so reordering or inserting a draw changes all servers.
// Split servers return early with kMaxClients slots and a fixed busy match, skipping the remaining
// draws. An empty server has 0 players and no spectator; any other has 1 to maxClients players.
ServerProfile ProfileOfServer(const NetworkShape& shape, const MatchSettings& match, unsigned index)
{
    std::seed_seq seeds{match.seed, index};
    std::mt19937 random(seeds);
    ServerProfile profile;
    profile.hostname = std::string(Pick(kHostnames, random)) + " " +
                       std::string(Pick(kPlaces, random)) + " #" + std::to_string(index + 1);
    profile.map = Pick(kMaps, random);
    profile.match = match;
    profile.match.seed = static_cast<unsigned>(random());
    profile.silent = IsEvery(shape.silentEvery, index);
    profile.delayMilliseconds =
        IsEvery(shape.farEvery, index) ? shape.farDelayMilliseconds : shape.delayMilliseconds;
    if (IsEvery(shape.splitEvery, index)) {
        profile.maxClients = kMaxClients;
        profile.match.players = kSplitPlayers;
        profile.match.longNames = true;
        profile.match.extendedServerInfo = true;
        profile.match.spectator = true;
        return profile;
    }
    profile.maxClients = Pick(kMaxClientsChoices, random);
    const bool empty = std::uniform_int_distribution<int>(0, 99)(random) < kEmptyPercent;
    profile.match.players =
        empty ? 0 : std::uniform_int_distribution<int>(1, profile.maxClients)(random);
    profile.match.spectator = !empty;
    return profile;
}

NetworkServer::NetworkServer(const ServerProfile& profile, double jitter)
    : profile(profile), jitter(jitter), match(profile.match)
{}

// The match is advanced first. Its hostname, map and maxclients values are then replaced by the
// profile's drawn ones, and every other key is left as the match gives it.
std::vector<std::string> NetworkServer::StatusReply(int flags, double matchSeconds)
{
    match.AdvanceTo(matchSeconds);
    std::vector<ServerInfoPair> info = match.ServerInfo();
    for (ServerInfoPair& pair : info) {
        if (pair.key == "hostname")
            pair.value = profile.hostname;
        else if (pair.key == "map")
            pair.value = profile.map;
        else if (pair.key == "maxclients")
            pair.value = std::to_string(profile.maxClients);
    }
    return PackReplyDatagrams(StatusReplyPieces(info, match.Clients(), flags),
                              kServerPrintBufferBytes);
}

// Jitter scales the delay uniformly, so 100 ms with jitter 0.2 lands between 80 and 120 ms. A zero
// delay or jitter draws nothing from random. lastDue is never moved back: if a reply is due at now
// + 120 ms and a later ping draws 80 ms, the ping is also due at the reply's time. A default
// lastDue lies before any now.
NetworkClock::time_point NetworkServer::DueTime(NetworkClock::time_point now, std::mt19937& random)
{
    double milliseconds = profile.delayMilliseconds;
    if (jitter > 0 && milliseconds > 0)
        milliseconds *= std::uniform_real_distribution<double>(1 - jitter, 1 + jitter)(random);
    const auto delay = std::chrono::duration_cast<NetworkClock::duration>(
        std::chrono::duration<double, std::milli>(milliseconds));
    lastDue = std::max(lastDue, now + delay);
    return lastDue;
}
