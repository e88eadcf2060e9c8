#pragma once

namespace eng {
class Transform;
}

namespace Vrek {
class StartLightControl;
}

namespace content {

class OvalPath;
struct OvalTrackData;

// The start-light gantry over the track at the line: a beam on two posts with a row of lamps that
// share one material, which `lights` switches.
void BuildStartLights(const OvalPath& path, const OvalTrackData& track,
                      Vrek::StartLightControl& lights);

// The race's cameras: the grid camera behind the first `field` slots of `grid`, the player camera,
// the cinematic camera with its trackside positions round the outer wall, and the switcher that
// keeps one of them on.
void BuildRaceCameras(const eng::Transform& grid, const OvalPath& path, const OvalTrackData& track,
                      int field);

}  // namespace content
