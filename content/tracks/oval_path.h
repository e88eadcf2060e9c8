#pragma once

#include "engine/math/vec3.h"

namespace content {

struct OvalTrackData;

// The centre line of an oval run anticlockwise seen from above (left-hand bends): the front
// straight along +Z at x = +R, then a bend round (0, L/2), the back straight along -Z at x = -R
// and a bend round (0, -L/2). Distance 0 is the start of the front straight. Lateral offsets are
// positive outwards, away from the infield.
class OvalPath {
public:
    explicit OvalPath(const OvalTrackData& data);

    struct Sample {
        eng::Vec3 point{};    // on the centre line, at the surface
        eng::Vec3 tangent{};  // the direction of racing
        eng::Vec3 outward{};  // horizontal, away from the infield
        float banking = 0;    // degrees of cross slope here
    };

    float Length() const;
    // Distances wrap round the lap.
    Sample At(float distance) const;
    // A point `offset` metres outwards of the centre line, on the (banked) surface.
    eng::Vec3 SurfacePoint(float distance, float offset) const;
    // The distance of the nearest centre line point, and the position's offset from it.
    float DistanceOf(eng::Vec3 position) const;
    float OffsetOf(eng::Vec3 position) const;

private:
    float Banking(float distance) const;
    float SurfaceHeight(float banking, float offset) const;

    float straight_;
    float radius_;
    float halfWidth_;
    float bankingDegrees_;
    float transition_;
};

}  // namespace content
