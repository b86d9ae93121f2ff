// SPDX-License-Identifier: GPL-2.0-or-later
// The teams an extended reply gives its players, and the rule by which they fill the team texts
// a person left empty. Pure functions over the status model.
#pragma once

#include "status/StatusModel.h"
#include "status/TeamMode.h"

#include <optional>
#include <string>
#include <vector>

// The distinct non-empty team fields of the players (rows 0 to playerCount - 1; spectators never
// count), the team with most players first, equal counts by the team's bytes ascending. Empty
// for a reply that gives no team (a plain one, or an extended request answered plainly).
std::vector<std::string> ServerTeams(const StatusModel& model);

// The team texts to put in place of `fields`, or nothing to leave them as they are:
// - nothing when the reply gives no team;
// - the first three server teams (fewer: the rest empty), their bytes as given, when all three
//   fields are empty;
// - the same when `lastFilled` is the set this rule last gave, the fields still equal it (nobody
//   has typed since) and none of its non-empty texts is a server team any more (a match of other
//   teams began);
// - while the fields still equal `lastFilled` and one of its texts is a server team, the server
//   teams it lacks in its empty fields, in order (players join one by one: the first reply may
//   carry one team only);
// - nothing otherwise: texts a person typed are never replaced.
std::optional<TeamTexts> TeamTextsToFill(const TeamTexts& fields,
                                         const std::optional<TeamTexts>& lastFilled,
                                         const StatusModel& model);
