#pragma once

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "engine/core/component.h"

namespace content::testing {

// Drives the car it sits on round an oval: steers at a point ahead on a line `lineOffset` metres
// outwards of the centre line and holds the speed each part of the lap allows, braking for the
// bends. Counts the distance it has covered along the lap.
class ScriptedDriver final : public eng::Component {
public:
    ScriptedDriver(const OvalTrackData& track, float lineOffset, float bendSpeed);

    void Start() override;
    void FixedUpdate() override;

    // Metres covered along the centre line since the start, and whole laps.
    float Covered() const { return covered_; }
    int Laps() const;

private:
    float WantedSpeed(float distance) const;

    OvalTrackData track_;
    OvalPath path_;
    float lineOffset_;
    float bendSpeed_;
    float covered_ = 0;
    float lastDistance_ = 0;
};

}  // namespace content::testing
