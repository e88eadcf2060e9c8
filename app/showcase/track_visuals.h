#pragma once

namespace eng {
class Entity;
}

namespace content {
struct OvalTrackData;
}

namespace app {

// Gives a built oval track its look: tarmac, grass and walls drawn from the colliders' shapes,
// white lines along both edges of the tarmac and the start/finish line.
void DressTrack(eng::Entity& trackRoot, const content::OvalTrackData& data);

}  // namespace app
