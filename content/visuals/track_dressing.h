#pragma once

#include "content/visuals/track_lighting.h"

namespace eng {
class Entity;
}

namespace content {

struct OvalTrackData;

// Gives a built oval track its look: tarmac, grass and walls drawn from the colliders' shapes
// (the colliders stay as they are), white lines along both edges of the tarmac and the
// start/finish line.
void DressTrack(eng::Entity& trackRoot, const OvalTrackData& data);

// Builds the oval of `data` in the scene being built, dressed and lit for `time`; returns the
// track's root.
eng::Entity& BuildDressedTrack(const OvalTrackData& data, TimeOfDay time);

}  // namespace content
