/*
 * Maps between a distance round the lap and a place in the world, both ways, in closed form and
 * from five numbers copied at construction. At wraps the distance into one lap and picks one of
 * four pieces in racing order: front straight, far bend, back straight, near bend. SurfacePoint
 * builds on it by moving sideways and lifting the point onto the bank. DistanceOf runs the same
 * four pieces backwards and OffsetOf feeds its answer to At, so a change to the order or origin of
 * the pieces must be made in both directions.
 */
#include "content/tracks/oval_path.h"

#include <cmath>

#include "content/tracks/oval_track_data.h"
#include "engine/math/mathf.h"

namespace content {

using eng::Vec3;
using eng::Mathf::PI;

OvalPath::OvalPath(const OvalTrackData& data)
    : straight_(data.straightLength),
      radius_(data.bendRadius),
      halfWidth_(data.trackWidth / 2),
      bankingDegrees_(data.banking),
      transition_(data.bankingTransition) {}

float OvalPath::Length() const {
    return 2 * straight_ + 2 * PI * radius_;
}

OvalPath::Sample OvalPath::At(float distance) const {
    // With straights of 80 and a radius of 38 the lap is about 398.8, so -10 becomes 388.8, near
    // the end of the last bend. Banking relies on this wrapped value.
    const float s = eng::Mathf::Repeat(distance, Length());
    const float bend = PI * radius_;
    const float half = straight_ / 2;
    Sample out;
    out.banking = Banking(s);
    if (s < straight_) {
        out.point = {radius_, 0, s - half};
        out.tangent = Vec3::Forward();
        out.outward = Vec3::Right();
        return out;
    }
    if (s < straight_ + bend) {
        // Arc length over radius gives the angle, from 0 at +X to PI at -X. At phi 0 the point is
        // (radius, 0, half), just where the front straight ended.
        const float phi = (s - straight_) / radius_;
        out.outward = {std::cos(phi), 0, std::sin(phi)};
        out.point = Vec3{0, 0, half} + out.outward * radius_;
        out.tangent = {-std::sin(phi), 0, std::cos(phi)};
        return out;
    }
    if (s < 2 * straight_ + bend) {
        out.point = {-radius_, 0, half - (s - straight_ - bend)};
        out.tangent = Vec3::Back();
        out.outward = Vec3::Left();
        return out;
    }
    const float phi = PI + (s - 2 * straight_ - bend) / radius_;
    out.outward = {std::cos(phi), 0, std::sin(phi)};
    out.point = Vec3{0, 0, -half} + out.outward * radius_;
    out.tangent = {-std::sin(phi), 0, std::cos(phi)};
    return out;
}

Vec3 OvalPath::SurfacePoint(float distance, float offset) const {
    const Sample sample = At(distance);
    Vec3 p = sample.point + sample.outward * offset;
    p.y = SurfaceHeight(sample.banking, offset);
    return p;
}

float OvalPath::DistanceOf(Vec3 position) const {
    const float half = straight_ / 2;
    const float bend = PI * radius_;
    // Between the bend centres the sign of x alone picks the straight; beyond them the angle round
    // the nearer centre counts.
    if (position.z >= -half && position.z <= half) {
        if (position.x >= 0) return position.z + half;
        return straight_ + bend + (half - position.z);
    }
    if (position.z > half) {
        const float phi = std::atan2(position.z - half, position.x);
        return straight_ + phi * radius_;
    }
    // Below this centre atan2 gives a negative angle, while At counts this bend from PI to 2 PI,
    // so a full turn is added. Straight below the centre, -PI/2 becomes 3 PI/2, halfway round.
    float phi = std::atan2(position.z + half, position.x);
    if (phi < 0) phi += 2 * PI;
    return 2 * straight_ + bend + (phi - PI) * radius_;
}

float OvalPath::OffsetOf(Vec3 position) const {
    const Sample sample = At(DistanceOf(position));
    // The outward vector is horizontal, so the height of the position has no effect.
    return Vec3::Dot(position - sample.point, sample.outward);
}

float OvalPath::Banking(float distance) const {
    if (bankingDegrees_ <= 0) return 0;
    // How far into a straight, from its nearer end, the distance lies (0 inside a bend).
    const float bend = PI * radius_;
    float intoStraight = 0;
    if (distance < straight_) {
        intoStraight = eng::Mathf::Min(distance, straight_ - distance);
    } else if (distance >= straight_ + bend && distance < 2 * straight_ + bend) {
        const float along = distance - straight_ - bend;
        intoStraight = eng::Mathf::Min(along, straight_ - along);
    }
    // Without a transition the bank switches at the bend's ends, and the division below is
    // avoided.
    if (transition_ <= 0) return intoStraight > 0 ? 0 : bankingDegrees_;
    // With 20 degrees and a transition of 15, a point 5 into the straight keeps 13.3 degrees. A
    // straight shorter than two transitions never gets quite flat.
    return bankingDegrees_ * (1 - eng::Mathf::Clamp01(intoStraight / transition_));
}

float OvalPath::SurfaceHeight(float banking, float offset) const {
    // The bank pivots on the inner edge: inside it the ground is flat.
    const float rise = eng::Mathf::Max(offset + halfWidth_, 0.0f);
    return rise * std::tan(banking * eng::Mathf::Deg2Rad);
}

}  // namespace content
