#include "content/race/brake_zones.h"

#include <cmath>

#include <fmt/core.h>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "engine/core/entity.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "game/race/race_manager.h"
#include "game/vehicles/ai/brakezone.h"

namespace content {

namespace {

constexpr float kZoneHeight = 4;
// The share of the tyres' grip a car may use through a bend at the zone's speed.
constexpr float kBendGrip = 2.7f;
constexpr float kGravity = 9.81f;
// A zone begins this far before the bend and reaches this far into it.
constexpr float kApproach = 45;
constexpr float kIntoBend = 0;
// Derby cars brake on worse tyres, so their zones begin earlier.
constexpr float kDerbyApproach = 60;

struct Span {
    float from;  // distance along the lap
    float to;
};

eng::Entity& BuildZone(const std::string& name, const OvalPath& path, const OvalTrackData& track,
                       Span span, float speed, eng::Transform& parent) {
    const float middle = (span.from + span.to) / 2;
    const OvalPath::Sample at = path.At(middle);
    eng::Entity& zone = eng::Entity::Create(name, parent);
    zone.GetTransform().SetPosition(path.SurfacePoint(middle, 0) +
                                    eng::Vec3{0, kZoneHeight / 2, 0});
    zone.GetTransform().SetForward(at.tangent);
    // A straight box along the chord; on a bend its ends stick out past the outer wall, which
    // a trigger does not mind.
    const float chord = eng::Vec3::Distance(path.At(span.from).point, path.At(span.to).point);
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.SetSize({track.trackWidth + 2 * track.outfieldWidth, kZoneHeight, chord});
    box.SetTrigger(true);
    zone.AddComponent<Vrek::Brakezone>().targetSpeed = speed;
    return zone;
}

}  // namespace

void BuildBrakeZones(const OvalPath& path, const OvalTrackData& track, Vrek::RaceManager& race) {
    eng::Entity& zones = eng::Entity::Create("BrakeZones");
    const float bendSpeed = std::sqrt(kBendGrip * kGravity * track.bendRadius);
    const float bend = eng::Mathf::PI * track.bendRadius;
    for (int i = 0; i < 2; ++i) {
        const float bendStart =
            track.straightLength + static_cast<float>(i) * (track.straightLength + bend);
        eng::Entity& standard = BuildZone(fmt::format("BrakeZone{}", i), path, track,
                                          {bendStart - kApproach, bendStart + kIntoBend}, bendSpeed,
                                          zones.GetTransform());
        race.removeDerbyBrakePoints.emplace_back(&standard);
        eng::Entity& derby = BuildZone(fmt::format("DerbyBrakeZone{}", i), path, track,
                                       {bendStart - kDerbyApproach, bendStart + kIntoBend},
                                       bendSpeed, zones.GetTransform());
        derby.SetActive(false);
        race.additionalDerbyBrakePoints.emplace_back(&derby);
    }
}

}  // namespace content
