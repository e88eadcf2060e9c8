/*
 * Places a player car on a flat ground, drives its engine sound component by hand and judges the
 * samples that come out of the mixer instead of the component's own state. Mixed sets the inputs,
 * lets frames run and returns one channel, which Rms turns into loudness and PeriodSeconds into
 * pitch. The note and the mixer are shared by all calls of Mixed in a test, so volume and switch
 * changes made between two calls must be undone before the next check relies on them.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <cmath>
#include <vector>

#include "content/audio/sound_bank.h"
#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/engine_sound.h"
#include "engine/backend/sdl/voice_mixer.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/engine_test.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/engine_audio/trosk_to_nolm.h"

namespace content {
namespace {

constexpr int kRate = 48000;

// One player's car, its engine note fed by the test, mixed by the sound device's mixer.
class EngineNoteTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetUpPhysicsLayers();
        eng::Entity& ground = eng::Entity::Create("Ground");
        // A box one metre high centred half a metre down has its top at y = 0, the height the car
        // is placed at.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().SetSize({100, 1, 100});
        BuildSoundManager();
        CarSheet sheet;
        sheet.name = "TestCar";
        eng::Entity& car =
            eng::Instantiate(BuildCarTemplate(sheet, CarRole::Player), {0, 0, 0}, {});
        car.GetComponent<Dravo::TroskToNolm>()->SetEnabled(false);  // the test feeds the note
        note_ = car.GetComponent<eng::EngineSound>();
        RunFrames(2);
    }

    // `seconds` of the mix, once the note has settled at `rpm`.
    std::vector<float> Mixed(float rpm, bool shifting = false, float seconds = 0.25f) {
        note_->rpm = rpm;
        note_->gasPedal = true;
        note_->shifting = shifting;
        RunFrames(40);
        // The buffer is interleaved stereo: 0.25 s gives 12000 frames, so 24000 floats.
        std::vector<float> out(static_cast<size_t>(kRate * seconds) * 2);
        mixer_.Mix(eng::AudioSystem::Get().PlayingVoices(), out);
        std::vector<float> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        return left;
    }

    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (const float v : s)
            sum += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }

    // The sound's period: the shortest lag (1 to 60 ms) that brings it close to repeating.
    static float PeriodSeconds(const std::vector<float>& s) {
        // Dividing by the energy of both windows makes 1 a perfect repeat at any loudness. Silence
        // returns 0 instead of dividing by zero.
        const auto correlation = [&](size_t lag) {
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i + lag < s.size(); ++i) {
                ab += static_cast<double>(s[i]) * s[i + lag];
                aa += static_cast<double>(s[i]) * s[i];
                bb += static_cast<double>(s[i + lag]) * s[i + lag];
            }
            return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
        };
        // In samples this is 48 to 2880, so pitches from 1000 Hz down to about 17 Hz.
        const size_t from = kRate / 1000, to = kRate * 60 / 1000;
        std::vector<double> c(to + 1, 0);
        double best = 0;
        for (size_t lag = from; lag <= to; ++lag)
            best = std::max(best, c[lag] = correlation(lag));
        // Two or three periods match about as well as one, so the first peak within 90% of the
        // best is taken, not the highest. The ends are left out because a peak needs both
        // neighbours.
        for (size_t lag = from + 1; lag < to; ++lag) {
            if (c[lag] >= 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1])
                return static_cast<float>(lag) / kRate;
        }
        return 0;
    }

    eng::EngineSound* note_ = nullptr;
    eng::VoiceMixer mixer_{kRate};
};

TEST_F(EngineNoteTest, TheNoteRisesWithTheRevsDipsInAShiftAndFollowsTheMixer) {
    const std::vector<float> low = Mixed(1500);
    const std::vector<float> high = Mixed(6000);
    EXPECT_GT(Rms(low), 0.02f) << "heard at 1500 rpm";
    EXPECT_GT(Rms(high), 0.02f) << "and at 6000";
    // Four times the revs should make the period four times shorter; the tolerance accepts 3.4 to
    // 4.6.
    const float ratio = PeriodSeconds(low) / PeriodSeconds(high);
    EXPECT_NEAR(ratio, 6000.0f / 1500, 4 * 0.15f)
        << PeriodSeconds(low) << " s against " << PeriodSeconds(high) << " s";
    const float steady = Rms(Mixed(4000));
    EXPECT_LT(Rms(Mixed(4000, true)), 0.7f * steady) << "a dip while the gearbox shifts";

    auto& mixer = *note_->outputGroup->Mixer();
    ASSERT_TRUE(mixer.SetFloat("SimulatedEngineVolume", -80));
    // A gain of -80 dB alone would leave a factor of 0.0001, so an exact 0 needs the group to be
    // fully muted.
    EXPECT_EQ(Rms(Mixed(4000)), 0) << "silent with its group off";
    // The group is opened again first, so the next silence can only come from the effects switch.
    ASSERT_TRUE(mixer.SetFloat("SimulatedEngineVolume", 0));
    Vrek::SoundManager::instance->TurnSFXOnOff();  // "SFXOn" 0
    EXPECT_EQ(Rms(Mixed(4000)), 0) << "silent with the effects off";
    Vrek::SoundManager::instance->TurnSFXOnOff();
    // Hearing the note again shows that the silences came from the two controls and not from a
    // voice that had stopped.
    EXPECT_GT(Rms(Mixed(4000)), 0.02f);
}

}  // namespace
}  // namespace content
