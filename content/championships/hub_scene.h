#pragma once

namespace content {

// The teams championship hub "ChampionshipScreen25": a club room with two chalkboards (the group
// tables and pairings on the first, the knockout bracket on the second) and the coin for pole on
// the floor between them, with the hub's screens over it.
void RegisterHubScene();

}  // namespace content
