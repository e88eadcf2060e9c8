#pragma once

namespace content {

struct OvalTrackData;

enum class TimeOfDay { Day, Sunset, Night };

// The light of a track at a time of day, in the scene being built: the sun (or the moon and
// floodlights round the outside of the track at night) and the scene's ambient light and fog,
// which the sky's colour follows.
void BuildTrackLighting(TimeOfDay time, const OvalTrackData& track);

}  // namespace content
