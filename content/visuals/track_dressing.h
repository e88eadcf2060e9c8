#pragma once

namespace eng {
class Entity;
}

namespace content {

struct OvalTrackData;

// Gives a built oval track its look: tarmac, grass and walls drawn from the colliders' shapes
// (the colliders stay as they are), white lines along both edges of the tarmac and the
// start/finish line.
void DressTrack(eng::Entity& trackRoot, const OvalTrackData& data);

}  // namespace content
