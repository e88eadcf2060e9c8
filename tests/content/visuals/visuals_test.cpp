/*
 * Checks the oval track's looks, its lighting and the paint picked for cars. The track tests build
 * a bare track, dress it themselves and then compare ray hits or look for meshes, so the moment of
 * DressTrack within a test matters. The lighting tests build no track: they call
 * BuildTrackLighting and read back the global RenderSettings, which carry over from one call to
 * the next unless reset. The paint test needs no engine and works on plain colour values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/car_dressing.h"
#include "content/visuals/track_dressing.h"
#include "content/visuals/track_lighting.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/testing/engine_test.h"

namespace content {
namespace {

using eng::Vec3;

// Leaves the track undressed after SetUp, so that a test can take a baseline before it calls
// DressTrack.
class TrackDressingTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = *LoadOvalTrackData("tracks/oval.json");
        root_ = &BuildOvalTrack(data_);
        RunFrames(1);
    }

    // What one ray met. On a miss the entity is null and the distance 0, so two results can be
    // compared field by field.
    struct Hit {
        bool hit;
        const eng::Entity* entity;
        float distance;
    };

    // Straight down onto the ground at several places, and sideways into both walls.
    std::vector<Hit> Probe() const {
        // Casts 32 rays: at each of four distances along the path, six go down, then one outward
        // and one inward. The order is fixed, so index i means the same ray in two calls.
        const OvalPath path(data_);
        std::vector<std::pair<Vec3, Vec3>> rays;
        for (const float s : {10.0f, 120.0f, 200.0f, 330.0f}) {
            for (const float offset : {-14.0f, -8.0f, 0.0f, 7.0f, 10.0f, 16.0f})
                rays.emplace_back(path.SurfacePoint(s, offset) + Vec3{0, 10, 0}, Vec3::Down());
            // The sideways rays start on the centre line, 0.3 above the surface, so that they run
            // over the ground and not into it.
            rays.emplace_back(path.SurfacePoint(s, 0) + Vec3{0, 0.3f, 0}, path.At(s).outward);
            rays.emplace_back(path.SurfacePoint(s, 0) + Vec3{0, 0.3f, 0}, -path.At(s).outward);
        }
        std::vector<Hit> hits;
        for (const auto& [from, direction] : rays) {
            eng::RaycastHit hit;
            // The reach of 40 covers the down rays, which start only 10 above the surface they aim
            // at.
            const bool any = eng::Physics::Raycast(from, direction, hit, 40);
            hits.push_back({any, any ? hit.entity : nullptr, any ? hit.distance : 0});
        }
        return hits;
    }

    OvalTrackData data_;
    eng::Entity* root_ = nullptr;
};

// The looks are drawn over the colliders and add none: cars and race code meet the same track.
TEST_F(TrackDressingTest, DressingLeavesThePhysicsAsItWas) {
    // The baseline has to be taken before DressTrack; afterwards there is no bare track left to
    // compare with.
    const std::vector<Hit> before = Probe();
    const size_t colliders = root_->GetComponentsInChildren<eng::Collider>(true).size();
    DressTrack(*root_, data_);
    RunFrames(1);
    const std::vector<Hit> after = Probe();
    EXPECT_EQ(root_->GetComponentsInChildren<eng::Collider>(true).size(), colliders);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The index tells which ray failed: 13 is 13 / 8 = 1, the distance 120, and 13 % 8 = 5,
        // the offset 16.
        SCOPED_TRACE(i);
        // A baseline miss ends the test, since two misses would agree and prove nothing about the
        // dressing.
        ASSERT_TRUE(before[i].hit);
        EXPECT_TRUE(after[i].hit);
        EXPECT_EQ(after[i].entity, before[i].entity);
        EXPECT_NEAR(after[i].distance, before[i].distance, 1e-4f);
    }
    const auto* finish = eng::Entity::FindWithTag("FinishLine")->GetComponent<eng::BoxCollider>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->IsTrigger());
}

TEST_F(TrackDressingTest, EverySolidPartAndTheLinesAreDrawn) {
    DressTrack(*root_, data_);
    RunFrames(1);
    // Accepts a renderer on the entity itself or, failing that, on its direct child "Visual". The
    // renderer must be enabled and hold a mesh with vertices, so an empty mesh does not count as
    // drawn.
    const auto drawn = [](const eng::Entity& e) {
        const eng::Transform* visual = e.GetTransform().Find("Visual");
        const eng::MeshRenderer* r = e.GetComponent<eng::MeshRenderer>();
        if (r == nullptr && visual != nullptr) r = visual->GetComponent<eng::MeshRenderer>();
        return r != nullptr && r->IsActiveAndEnabled() && r->DrawnMesh() != nullptr &&
               r->DrawnMesh()->VertexCount() > 0;
    };
    for (const eng::Collider* collider : root_->GetComponentsInChildren<eng::Collider>()) {
        // Triggers are not solid and need no mesh. The finish line's box is one; its painted line
        // is looked up by name below.
        if (collider->IsTrigger()) continue;
        EXPECT_TRUE(drawn(collider->GetEntity())) << collider->GetEntity().Name();
    }
    for (const char* line : {"InnerLine", "OuterLine", "StartFinish/Line"}) {
        const eng::Transform* t = root_->GetTransform().Find(line);
        ASSERT_NE(t, nullptr) << line;
        EXPECT_NE(t->GetComponent<eng::MeshRenderer>(), nullptr) << line;
    }
}

// A snapshot of the global render settings, taken by value so that it outlasts the next
// BuildTrackLighting.
struct LightingLook {
    eng::Color ambient;
    bool fog;
    eng::Color fogColor;
    float fogDensity;
};

LightingLook CurrentLook() {
    return {eng::RenderSettings::AmbientLight(), eng::RenderSettings::Fog(),
            eng::RenderSettings::FogColor(), eng::RenderSettings::FogDensity()};
}

void ExpectSameLook(const LightingLook& a, const LightingLook& b) {
    // Colours are compared as 8-bit channels, so float differences too small to change the stored
    // byte do not fail the test.
    EXPECT_EQ(a.ambient.ToRGBA8(), b.ambient.ToRGBA8());
    EXPECT_EQ(a.fog, b.fog);
    // Fog colour and density count only when both looks have fog. If just one has it, the check
    // above has already failed.
    if (!a.fog || !b.fog) return;
    EXPECT_EQ(a.fogColor.ToRGBA8(), b.fogColor.ToRGBA8());
    EXPECT_FLOAT_EQ(a.fogDensity, b.fogDensity);
}

class TrackLightingTest : public eng::testing::EngineTest {
protected:
    static constexpr TimeOfDay kTimes[] = {TimeOfDay::Day, TimeOfDay::Sunset, TimeOfDay::Night};
    OvalTrackData data_;
};

// Scene settings outlive a scene: a day race after a night race must not keep the night's fog.
TEST_F(TrackLightingTest, EachTimeOfDayLooksTheSameWhateverCameBefore) {
    for (const TimeOfDay time : kTimes) {
        // The reset gives the reference look, made from defaults with nothing built before it.
        eng::RenderSettings::ResetToDefaults();
        BuildTrackLighting(time, data_);
        const LightingLook alone = CurrentLook();
        for (const TimeOfDay before : kTimes) {
            // Packs the pair into one number: the earlier time times ten plus the later one.
            SCOPED_TRACE(static_cast<int>(before) * 10 + static_cast<int>(time));
            eng::RenderSettings::ResetToDefaults();
            BuildTrackLighting(before, data_);
            // Runs straight over the earlier lighting with no reset between, so a setting that
            // this time of day fails to write shows up as a difference. The pairs include a time
            // built twice.
            BuildTrackLighting(time, data_);
            ExpectSameLook(CurrentLook(), alone);
        }
    }
}

TEST_F(TrackLightingTest, NightHasFloodlightsTheRendererCanAllDraw) {
    // The front end draws at most this many point lights; more would go dark unseen.
    constexpr size_t kRendererPointLights = 8;
    const auto pointLights = [] {
        size_t n = 0;
        // Searches the scene anew on each call, so lights made since the last count are included.
        for (const eng::Light* light : eng::Entity::FindObjectsOfType<eng::Light>())
            n += light->Type() == eng::LightType::Point ? 1 : 0;
        return n;
    };
    BuildTrackLighting(TimeOfDay::Night, data_);
    RunFrames(1);
    EXPECT_GT(pointLights(), 0u);
    EXPECT_LE(pointLights(), kRendererPointLights);
    EXPECT_LT(eng::RenderSettings::AmbientLight().r, 0.15f);
}

TEST(StablePaintTest, SameKeySameColourAndNeighbouringCodesFarApart) {
    EXPECT_EQ(StablePaint("Hawkeyes").ToRGBA8(), StablePaint("Hawkeyes").ToRGBA8());
    const eng::Color a = StablePaint("A");
    // Red must be more than twice the stronger of the other two: with r at 0.8, both g and b must
    // lie below 0.4.
    EXPECT_GT(a.r, 2 * std::max(a.g, a.b)) << "team A paints red";
    std::vector<float> hues;
    for (const char* code : {"A", "B", "C", "D", "E", "CH", "P2"}) {
        float h = 0, s = 0, v = 0;
        eng::Color::RGBToHSV(StablePaint(code), h, s, v);
        // Hue means little in a grey or near-black colour, so the hue distances below rest on
        // these two floors.
        EXPECT_GT(s, 0.5f) << code;
        EXPECT_GT(v, 0.5f) << code;
        hues.push_back(h);
    }
    // The first five codes, neighbours on the grid of a quick race, stay apart round the wheel.
    for (size_t i = 0; i < 5; ++i) {
        for (size_t j = i + 1; j < 5; ++j) {
            // Hue is a circle from 0 to 1, so the shorter way round counts: 0.95 and 0.10 are 0.85
            // apart directly but 1 - 0.85 = 0.15 across the seam.
            const float d = std::abs(hues[i] - hues[j]);
            EXPECT_GT(std::min(d, 1 - d), 0.1f) << i << " " << j;
        }
    }
}

}  // namespace
}  // namespace content
