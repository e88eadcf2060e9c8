#pragma once

namespace Vrek {
class RaceManager;
}

namespace content {

class OvalPath;
struct OvalTrackData;

// The brake zones of an oval: a trigger volume across the track from the end of each straight
// into its bend, which holds the AI cars to the bend's speed. A derby race swaps them for zones
// that begin earlier (the race manager's derby lists switch them).
void BuildBrakeZones(const OvalPath& path, const OvalTrackData& track, Vrek::RaceManager& race);

}  // namespace content
