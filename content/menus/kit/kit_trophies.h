#pragma once

namespace eng {
class Transform;
}

namespace content {

// The garage's trophy cabinet on its back wall, in the scene being built: a trophy for each
// single-driver championship title with its name on a plaque, shown by the trophy room
// (Vrek::TrophyRoom) when the title has been won.
void BuildTrophyCabinet(eng::Transform& garage);

}  // namespace content
