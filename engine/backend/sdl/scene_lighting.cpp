/*
 * Takes a snapshot of the scene's lights, ambient, fog and sky colours for the renderer to pass to
 * its shaders. Lights are visited once: point and spot lights fill a fixed array, while
 * directional ones compete for a single place.
 */
#include "engine/backend/sdl/scene_lighting.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace eng {

namespace {

// The ambient level of a clear day (the engine's default ambient light).
constexpr float kDaylightAmbient = 0.38f;

Vec3 Rgb(Color c, float scale) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

void AddPointLight(SceneLighting& lighting, const Light& light) {
    // Lights beyond the eighth are dropped in the order they are found, whatever their distance or
    // brightness.
    if (lighting.pointCount == SceneLighting::kMaxPointLights) return;
    const Transform& t = light.GetTransform();
    const Vec3 p = t.Position();
    // A spot angle of 60 degrees gives cos(30), about 0.87. No cosine is as low as -2, so that
    // value cannot be mistaken for a cone.
    const float cone = light.Type() == LightType::Spot
                           ? std::cos(light.SpotAngle() * 0.5f * Mathf::Deg2Rad)
                           : -2.0f;
    const Vec3 c = Rgb(light.GetColor(), light.Intensity());
    lighting.points[static_cast<size_t>(lighting.pointCount++)] = {
        {p.x, p.y, p.z, light.Range()}, {c.x, c.y, c.z, cone}, t.Forward()};
}

}  // namespace

SceneLighting SceneLighting::Gather() {
    SceneLighting lighting;
    const Color ambient = RenderSettings::AmbientLight();
    lighting.ambient = Rgb(ambient, 1);
    lighting.fog = RenderSettings::Fog();
    lighting.fogColor = Rgb(RenderSettings::FogColor(), 1);
    lighting.fogDensity = RenderSettings::FogDensity();
    // The sky follows the ambient light, so a night scene gets a night sky.
    const float daylight =
        Mathf::Clamp((ambient.r + ambient.g + ambient.b) / (3 * kDaylightAmbient), 0.08f, 1.0f);
    lighting.zenith = lighting.zenith * daylight;
    lighting.horizon = lighting.fog ? lighting.fogColor : lighting.horizon * daylight;
    lighting.ground = lighting.ground * daylight;
    float brightest = -1;
    for (const Light* light : Entity::FindObjectsOfType<Light>()) {
        if (!light->IsActiveAndEnabled()) continue;
        if (light->Type() != LightType::Directional) {
            AddPointLight(lighting, *light);
            continue;
        }
        // Starting from -1 lets even a light of zero intensity be taken; on a tie the first one
        // found stays.
        if (light->Intensity() <= brightest) continue;
        brightest = light->Intensity();
        lighting.toLight = -light->GetTransform().Forward();
        lighting.lightColor = Rgb(light->GetColor(), light->Intensity());
    }
    return lighting;
}

}  // namespace eng
