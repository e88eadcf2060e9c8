/*
 * Sets the scene-wide ambient light and fog from a fixed preset, then creates light entities. Each
 * time of day has one directional light; night alone also places point lights around the lap,
 * using the oval's path for their positions. Every call adds lights and removes none, so a second
 * call in the same scene would double them.
 */
#include "content/visuals/track_lighting.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kFloodlightHeight = 18;
constexpr int kFloodlights = 8;
constexpr float kMinFloodlightRange = 90;

struct Look {
    Color ambient;
    bool fog;
    Color fogColor;
    float fogDensity;
};

constexpr Look kDay{{0.36f, 0.38f, 0.43f, 1}, false, {}, 0};
// The fog tints the horizon: orange haze at sunset, a dark blue rim at night.
constexpr Look kSunset{{0.48f, 0.38f, 0.36f, 1}, true, {0.93f, 0.56f, 0.36f, 1}, 0.0035f};
constexpr Look kNight{{0.07f, 0.08f, 0.12f, 1}, true, {0.05f, 0.06f, 0.10f, 1}, 0.004f};

void Apply(const Look& look) {
    eng::RenderSettings::SetAmbientLight(look.ambient);
    eng::RenderSettings::SetFog(look.fog);
    // The fog colour and density keep their earlier values when fog is off, so they must not be
    // read as belonging to the current look.
    if (!look.fog) return;
    eng::RenderSettings::SetFogColor(look.fogColor);
    eng::RenderSettings::SetFogDensity(look.fogDensity);
}

eng::Light& AddLight(const std::string& name, eng::LightType type, Color colour, float intensity,
                     Vec3 at, Vec3 euler) {
    eng::Entity& entity = eng::Entity::Create(name);
    entity.GetTransform().SetPosition(at);
    entity.GetTransform().SetEulerAngles(euler);
    eng::Light& light = entity.AddComponent<eng::Light>();
    light.SetType(type);
    light.SetColor(colour);
    light.SetIntensity(intensity);
    // Only the directional light casts shadows, so the floodlights add none.
    light.SetShadows(type == eng::LightType::Directional);
    return light;
}

void AddFloodlights(const OvalTrackData& track) {
    const OvalPath path(track);
    // Measured from the centre line: a 12 m track with a 20 m outfield puts the lamps 32 m out, 6
    // m beyond the grass.
    const float outside = track.trackWidth / 2 + track.outfieldWidth + 6;
    // An 800 m lap gives 100 m between lamps and a range of 180 m; a 320 m lap gives 40 m and 72
    // m, which is raised to the 90 m minimum. The minimum stops mattering above 400 m.
    const float spacing = path.Length() / kFloodlights;
    // The renderer draws no more lights than this, so a long track gets wider pools instead.
    const float range = std::max(kMinFloodlightRange, 1.8f * spacing);
    for (int i = 0; i < kFloodlights; ++i) {
        // The last lamp stands one spacing before the end of the lap, so none falls on top of lamp
        // 0.
        const OvalPath::Sample sample = path.At(spacing * static_cast<float>(i));
        AddLight(fmt::format("Floodlight{}", i), eng::LightType::Point, {1, 0.95f, 0.85f, 1}, 1.4f,
                 sample.point + sample.outward * outside + Vec3{0, kFloodlightHeight, 0}, {})
            .SetRange(range);
    }
}

}  // namespace

void BuildTrackLighting(TimeOfDay time, const OvalTrackData& track) {
    switch (time) {
        case TimeOfDay::Day:
            // The directional lights are given no position, since only their rotation matters.
            Apply(kDay);
            AddLight("Sun", eng::LightType::Directional, {1, 0.97f, 0.9f, 1}, 1.1f, {},
                     {50, -30, 0});
            return;
        case TimeOfDay::Sunset:
            Apply(kSunset);
            AddLight("Sun", eng::LightType::Directional, {1, 0.58f, 0.32f, 1}, 0.9f, {},
                     {14, 250, 0});
            return;
        case TimeOfDay::Night:
            Apply(kNight);
            AddLight("Moon", eng::LightType::Directional, {0.45f, 0.5f, 0.75f, 1}, 0.15f, {},
                     {60, 40, 0});
            AddFloodlights(track);
            return;
    }
}

}  // namespace content
