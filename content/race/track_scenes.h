#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/race/team_assets.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/track_lighting.h"

namespace content {

// Layout of the race objects on a track, in metres.
struct RaceLayout {
    int pathNodes = 20;          // per loop, fewer on a short track is not allowed
    float nodeOffLine = 3;       // node 0 this far past the line, the last node this far before
    float derbyPathOffset = -2;  // the derby line runs this far inside the racing line
    int gridSlots = 16;
    float gridRowSpacing = 8;
    int infieldPoints = 20;
    float infieldInset = 6;  // behind the inner wall
};

// Where each track scene's `QelTrackData` is registered, under the scene's name.
inline constexpr std::string_view kTrackDataFolder = "Tracks";

// The scene of a track at a time of day: the track's name, plus "Sunset" or "Night".
std::string TrackSceneName(std::string_view track, TimeOfDay time);

// Builds a race on the track in the scene being built: the track itself with its look, the race
// manager's object with its authored values, the standard and derby paths, both grids, the
// infield points, the rank manager, the lighting of the time of day and a main camera behind the
// grid. The scene's own player car and AI field
// come from the first two teams.
void BuildTrackScene(const OvalTrackData& track, TimeOfDay time, const RegisteredTeams& teams,
                     const RaceLayout& layout = {});

// Registers the three scenes of each track file, each with its track data; returns their names.
std::vector<std::string> RegisterTrackScenes(const std::vector<std::string>& trackResources,
                                             const RegisteredTeams& teams);

// Everything a race needs, once per run: the teams with their cars, the racer names, the
// markers, and the scenes of the tracks under assets/tracks/ (none without two superstock teams).
std::vector<std::string> RegisterRaceContent();

}  // namespace content
