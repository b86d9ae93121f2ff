// SPDX-License-Identifier: GPL-2.0-or-later
// The rounds of the team match. A round of kRoundSeconds:
//   0 to 19      "Standby": in the first round the people join one by one; in every round the
//                bots join at its end
//   20 to 29     "Countdown"
//   30 to 209    "3 min left", "2 min left", "1 min left", then "30 sec left" down to
//                "10 sec left"; the hostname ends in " (red vs. blue)"; frags rise
//   210 to 219   "Standby", the final frags held (the score screen)
// then the next round starts with every frag at 0 and the bots gone. The people keep their slots
// and user ids; the bots connect again with new ones.
#include "qw-demo-server/TeamMatch.h"

#include "qw-demo-server/NamePool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

constexpr int kFirstUserId = 101;
constexpr int kRedBottom = 4;
constexpr int kBlueBottom = 13;
constexpr int kMatchStart = TeamMatch::kStandbySeconds + TeamMatch::kCountdownSeconds;
// Times past any real run are held here, far inside what the arithmetic below takes.
constexpr double kLatestSecond = 1e15;

// Frogbot-style names: some with a "[bot]" tag, some plain.
constexpr std::array<const char*, 8> kBotNames{
    "[bot] Grunt", "Ranger",   "[bot] Enforcer", "Fiend",
    "[bot] Vore",  "Shambler", "[bot] Ogre",     "Scrag",
};

std::string BotName(int bot)
{
    const auto index = static_cast<std::size_t>(bot);
    std::string name = kBotNames[index % kBotNames.size()];
    if (index >= kBotNames.size())
        name += " " + std::to_string(index / kBotNames.size() + 1);
    return name;
}

// KTX counts the match down in minutes, and its last half minute in tens of seconds.
std::string TimeLeftText(int secondsLeft)
{
    if (secondsLeft > 60)
        return std::to_string((secondsLeft + 59) / 60) + " min left";
    if (secondsLeft > 30)
        return "1 min left";
    return std::to_string((secondsLeft + 9) / 10 * 10) + " sec left";
}

} // namespace

TeamMatch::TeamMatch(const MatchSettings& settings)
    : players(std::clamp(settings.players, 2, kMaxPlayers)),
      bots(std::clamp(settings.bots, 0, players)), seed(settings.seed)
{
    std::mt19937 random(seed);
    const int people = players - bots;
    names = PickNames(static_cast<std::size_t>(people + kSpectators), false, random);
    // The spectators' names follow the players'.
    names.insert(names.begin() + people, static_cast<std::size_t>(bots), std::string());
    for (int bot = 0; bot < bots; ++bot)
        names[static_cast<std::size_t>(people + bot)] = BotName(bot);
    for (int index = 0; index < players + kSpectators; ++index) {
        // Bots run on the server itself.
        const bool bot = index >= people && index < players;
        basePings.push_back(bot ? 10 : std::uniform_int_distribution<int>(12, 140)(random));
    }
}

SimulatedClient TeamMatch::Player(int index, std::int64_t round) const
{
    const int people = players - bots;
    SimulatedClient player;
    player.bot = index >= people;
    player.userId = player.bot ? kFirstUserId + people + kSpectators +
                                     static_cast<int>(round % 1000) * bots + (index - people)
                               : kFirstUserId + index;
    player.name = names[static_cast<std::size_t>(index)];
    const bool red = index % 2 == 0;
    player.team = red ? "red" : "blue";
    player.skin = player.team;
    player.topColor = red ? kRedBottom : kBlueBottom;
    // One red player wears blue trousers: counting teams by colour gets them wrong.
    player.bottomColor = red && index != 0 ? kRedBottom : kBlueBottom;
    return player;
}

void TeamMatch::GoToTime(double seconds)
{
    const double held = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, kLatestSecond);
    const auto second = static_cast<std::int64_t>(held);
    const std::int64_t round = second / kRoundSeconds;
    const std::int64_t roundStart = round * kRoundSeconds;
    const int position = static_cast<int>(second - roundStart);
    const int played = std::clamp(position - kMatchStart, 0, kMatchSeconds);
    running = position >= kMatchStart && position < kMatchStart + kMatchSeconds;
    if (position < kStandbySeconds)
        status = "Standby";
    else if (position < kMatchStart)
        status = "Countdown";
    else if (running)
        status = TimeLeftText(kMatchSeconds - played);
    else
        status = "Standby"; // the score screen

    std::mt19937 jitter(seed ^
                        static_cast<unsigned>(static_cast<std::uint64_t>(second) * 2654435761u));
    const auto ping = [&](int index) {
        const int base = basePings[static_cast<std::size_t>(index)];
        return std::max(5, base + std::uniform_int_distribution<int>(-4, 4)(jitter));
    };
    const int people = players - bots;
    clients.clear();
    for (int index = 0; index < players; ++index) {
        // The people join in the first standby and stay; the bots join near the end of each.
        const std::int64_t arrival =
            index < people ? 1 + index * 10 / std::max(1, people)
                           : roundStart + 11 + (index - people) * 7 / std::max(1, bots);
        if (second < arrival)
            continue;
        SimulatedClient player = Player(index, round);
        player.connectedSeconds = static_cast<double>(second - arrival);
        player.ping = ping(index);
        clients.push_back(player);
    }
    for (int spectator = 0; spectator < kSpectators; ++spectator) {
        SimulatedClient watcher;
        watcher.userId = kFirstUserId + people + spectator;
        watcher.name = names[static_cast<std::size_t>(players + spectator)];
        watcher.spectator = true;
        watcher.connectedSeconds = 300 + static_cast<double>(second);
        watcher.ping = ping(players + spectator);
        clients.push_back(watcher);
    }
    PlayMatchSeconds(played, round);
}

void TeamMatch::PlayMatchSeconds(int seconds, std::int64_t round)
{
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(round));
    for (int second = 0; second < seconds; ++second) {
        for (SimulatedClient& player : clients) {
            if (player.spectator)
                continue;
            // Red plays a little better, so the team totals part.
            const int chance = player.team == "red" ? 7 : 5;
            if (std::uniform_int_distribution<int>(0, 99)(random) >= chance)
                continue;
            // Mostly a kill; now and then a suicide or a team kill, each costing a frag.
            player.frags += std::uniform_int_distribution<int>(0, 99)(random) < 8 ? -1 : 1;
        }
    }
}

std::vector<ServerInfoPair> TeamMatch::ServerInfo() const
{
    return {
        {"hostname", running ? "Tallyhawk team server (red vs. blue)" : "Tallyhawk team server"},
        {"maxclients", std::to_string(players)},
        {"maxspectators", "4"},
        {"map", "e1m2"},
        {"fraglimit", "0"},
        {"timelimit", std::to_string(kMatchSeconds / 60)},
        {"teamplay", "2"},
        {"deathmatch", "1"},
        {"*version", "qw-demo-server 1.0"},
        {"*gamedir", "qw"},
        {"ktxver", "1.42"},
        {"status", status},
    };
}
