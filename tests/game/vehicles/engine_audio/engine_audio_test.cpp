/*
 * Drives the engine sound by throttle, gears, wheel speed and stalls, and checks the revs, flags
 * and audio sources that follow. While the race allows revving, a simulated engine makes the rpm
 * and the vehicle audio takes it over; otherwise gear and rpm can be worked out from the wheels.
 * Tests that need exact inputs switch off the component that would overwrite them. Times are
 * counted in frames of 0.02 s, so most limits leave room for a frame or two.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <cmath>
#include <functional>
#include <vector>

#include "content/audio/sound_bank.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/input/virtual_input.h"
#include "engine/storage/player_prefs.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/effects/exhaust_backfire.h"
#include "game/vehicles/engine_audio/simulated_engine.h"
#include "game/vehicles/engine_audio/trosk_to_nolm.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "tests/game/vehicles/car_fixture.h"

namespace Dravo {
namespace {

constexpr float kStep = 0.02f;
// 4000 rpm per second times 0.02 s is 80 rpm, which is also how far the revs may pass the ceiling.
constexpr float kRiseStep = 4000 * kStep;  // rpm one frame of revving adds

// Cars as the content builds them, the sound manager with the game's mixer, and a race whose
// engine-revving flag the test sets (its own start never runs).
class EngineAudioTest : public testing::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        content::BuildSoundManager();  // the groups the cars' sources are routed to
        auto& race = eng::Entity::Create("RaceManager").AddComponent<Vrek::RaceManager>();
        race.SetEnabled(false);
        race_ = &race;
    }

    // Hides the fixture's version so that a car's first frame has the same length as the later
    // ones.
    eng::Entity& MakeCar(bool ai) { return CarFixture::MakeCar(ai, {}, 0, kStep); }

    Vrek::RaceManager* race_ = nullptr;
};

// Follows the player's engine up to its ceiling and back to idle, and checks that the vehicle
// audio is handed the same figures on the way.
TEST_F(EngineAudioTest, TheThrottleRevsTheEngineToItsCeilingAndLettingGoBringsItToIdle) {
    eng::Entity& car = MakeCar(false);
    auto& engine = *car.GetComponent<SimulatedEngine>();
    const auto& audio = *car.GetComponent<VehicleAudio>();
    ASSERT_FLOAT_EQ(engine.rpm, 900);
    race_->canRev = true;
    eng::VirtualInput::SetAxisOffset("Vertical", 1);
    // From 900, 1.5 s at 4000 rpm per second gives 6900, still below the ceiling of 7000.
    RunSeconds(1.5f, kStep);
    EXPECT_NEAR(engine.rpm, 6900, kRiseStep + 1);
    EXPECT_TRUE(engine.gasPedalPressing);
    EXPECT_FLOAT_EQ(audio.engine.simulatedEngineRPMOmbrel, engine.rpm);
    EXPECT_FLOAT_EQ(audio.engine.simulatedEngineThrottleRPMOmbrel, 500);
    EXPECT_FLOAT_EQ(audio.engine.simulatedVehicleInput, 1);
    EXPECT_FLOAT_EQ(audio.m_engineRpm, engine.rpm) << "the car's engine is the simulated one";
    // Another second would lead to 10900 without a ceiling. The revs may end slightly above 7000,
    // since a step begun below it is added whole: 6980 becomes 7060.
    RunSeconds(1.0f, kStep);
    EXPECT_GT(engine.rpm, 7000);
    EXPECT_LE(engine.rpm, 7000 + kRiseStep) << "at most one step past the ceiling";

    eng::VirtualInput::SetAxisOffset("Vertical", 0);
    float seconds = 0;
    // The time limit keeps the loop from running for ever if the revs never come down.
    while (engine.rpm > 900 && seconds < 3) {
        RunFrames(1, kStep);
        seconds += kStep;
    }
    EXPECT_NEAR(seconds, 1.3f, 0.06f) << "back to idle";
    EXPECT_FLOAT_EQ(audio.engine.simulatedVehicleInput, 1) << "the last input is kept";
}

// An AI car's throttle, frame by frame, as runs of pressed and let go.
struct ThrottleRun {
    // The length is a count of frames times kStep, and the input is the one seen in the first
    // frame of the run.
    bool pressed;
    float seconds;
    float input;
};

// Runs a frame, then reads the pedal, and opens a new run whenever it differs from the last one.
// Three frames pressed and two released give runs of 0.06 s and 0.04 s. The final run is cut off
// where the time ends, so its length says nothing about the blip.
std::vector<ThrottleRun> Blips(const SimulatedEngine& engine, float seconds,
                               const std::function<void()>& frame) {
    std::vector<ThrottleRun> runs;
    for (float t = 0; t < seconds; t += kStep) {
        frame();
        if (runs.empty() || runs.back().pressed != engine.gasPedalPressing)
            runs.push_back({engine.gasPedalPressing, 0, engine.simulatedVehicleInput});
        runs.back().seconds += kStep;
    }
    return runs;
}

TEST_F(EngineAudioTest, AnAiCarBlipsItsEngineOnTheSeededDraws) {
    std::vector<ThrottleRun> first;
    for (int round = 0; round < 2; ++round) {
        // The second round has to start from the same state as the first, so the world is rebuilt
        // before the seed is set.
        eng::testing::ResetEngineForTest(DataDir());
        SetUp();
        // Seeding comes before the car is made, so that draws made on its creation or in its first
        // frame are repeated too.
        eng::Random::InitState(7);
        eng::Entity& car = MakeCar(true);
        race_->canRev = true;
        const auto& engine = *car.GetComponent<SimulatedEngine>();
        const std::vector<ThrottleRun> runs = Blips(engine, 10, [this] { RunFrames(1, kStep); });
        // Enough runs that the loop below meets both pressed and released ones between the first
        // and the last.
        ASSERT_GE(runs.size(), 6u);
        EXPECT_TRUE(runs[0].pressed);
        EXPECT_FLOAT_EQ(runs[0].input, 0.4f);
        EXPECT_GE(runs[0].seconds, 1.8f - kStep);
        EXPECT_LE(runs[0].seconds, 2.0f + 2 * kStep);
        // The first run is left out because it has its own, longer range, and the last because it
        // is cut short.
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            SCOPED_TRACE(fmt::format("run {}", i));
            EXPECT_FLOAT_EQ(runs[i].input, runs[i].pressed ? 0.4f : 0.1f);
            // A press lasts 0.7 to 1.5 s and a pause 0.2 to 0.5 s. The pedal is seen only once a
            // frame, hence the slack of one frame below and two above.
            const float from = runs[i].pressed ? 0.7f : 0.2f;
            const float to = runs[i].pressed ? 1.5f : 0.5f;
            EXPECT_GE(runs[i].seconds, from - kStep);
            EXPECT_LE(runs[i].seconds, to + 2 * kStep);
        }
        if (round == 0) {
            first = runs;
        } else {
            // The number of runs is compared first, as the loop reads both lists by the same
            // index.
            ASSERT_EQ(runs.size(), first.size());
            for (size_t i = 0; i < runs.size(); ++i)
                EXPECT_FLOAT_EQ(runs[i].seconds, first[i].seconds)
                    << "the same seed, the same blips";
        }
    }
}

TEST_F(EngineAudioTest, WhenTheRaceStopsTheRevvingMidBlipTheEngineIdlesAtOnce) {
    eng::Entity& car = MakeCar(true);
    const auto& engine = *car.GetComponent<SimulatedEngine>();
    const auto& audio = *car.GetComponent<VehicleAudio>();
    race_->canRev = true;
    // The first press lasts at least 1.8 s, so after 1 s the pedal is still down.
    RunSeconds(1.0f, kStep);
    ASSERT_TRUE(engine.gasPedalPressing);
    ASSERT_GT(engine.rpm, 3000);
    race_->canRev = false;
    // A single frame is enough here, while letting go of the throttle takes about 1.3 s to reach
    // idle.
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(engine.rpm, 900);
    EXPECT_FALSE(engine.gasPedalPressing);
    // The figures handed to the audio go to 0, not to the idle rpm. The input is cleared too,
    // unlike after an ordinary release, where the last one is kept.
    EXPECT_FLOAT_EQ(audio.engine.simulatedEngineRPMOmbrel, 0);
    EXPECT_FLOAT_EQ(audio.engine.simulatedEngineThrottleRPMOmbrel, 0);
    EXPECT_FLOAT_EQ(audio.engine.simulatedVehicleInput, 0);
}

TEST_F(EngineAudioTest, GearsAndRpmFromTheDrivenWheels) {
    // FromWheels needs only the engine settings, so the audio is used without a car or an entity.
    VehicleAudio audio;
    audio.engine.wheelsToEngineRatio = 10;  // idle 900, change up 6800, down 4200: a span of 2600
    struct Case {
        float wheelRpm;
        int gear;
        float rpm;
    };
    // The rpm starts as 900 + 10 * |wheel rpm|, and each change up takes off 2600. At 600 that is
    // 6900, past 6800, so gear 2 at 4300; at 1000 it is 10900, less two spans, so gear 3 at 5700.
    // At 3000 it is 30900, and the fifth gear is the last, so four spans leave 20500. Wheels
    // turning backwards give gear -1, and nearly still ones gear 0.
    for (const Case c : {Case{0.5f, 0, 905}, Case{-50, -1, 1400}, Case{100, 1, 1900},
                         Case{600, 2, 4300}, Case{1000, 3, 5700}, Case{3000, 5, 20500}}) {
        SCOPED_TRACE(fmt::format("wheels at {} rpm", c.wheelRpm));
        const VehicleAudio::GearAndRpm got = audio.FromWheels(c.wheelRpm);
        EXPECT_EQ(got.gear, c.gear);
        EXPECT_NEAR(got.rpm, c.rpm, 0.01f);
    }
    // With a span of 0 a change up would take nothing off the revs, so the result stays in first
    // gear at the full 900 + 30000.
    audio.engine.gearDownRpm = audio.engine.gearUpRpm;  // no span between the change points
    const VehicleAudio::GearAndRpm one = audio.FromWheels(3000);
    EXPECT_EQ(one.gear, 1) << "a box of one gear";
    EXPECT_FLOAT_EQ(one.rpm, 30900);
}

// Steps through one gear change and puts a second inside it, watching both the bridge's flags and
// the pedal that the engine sound sees.
TEST_F(EngineAudioTest, AGearChangeLiftsThePedalForTheShiftAndASecondOneInsideItIsAbsorbed) {
    eng::Entity& car = MakeCar(false);
    // The throttle is set by hand below, and the player's input would write over it.
    car.GetComponent<VehicleStandardInput>()->SetEnabled(false);
    auto& audio = *car.GetComponent<VehicleAudio>();
    audio.SetEnabled(false);  // the test sets the gear
    auto& controller = *car.GetComponent<VehicleController>();
    const auto& bridge = *car.GetComponent<TroskToNolm>();
    const auto& sound = *car.GetComponent<eng::EngineSound>();
    controller.throttleInput = 1;
    audio.m_gear = 2;
    // Gives the bridge time to take gear 2 as its last gear, so that the change to 3 is the only
    // one seen.
    RunFrames(20, kStep);
    ASSERT_FALSE(bridge.gearChanging);
    EXPECT_TRUE(sound.gasPedal);
    audio.m_gear = 3;
    RunFrames(1, kStep);
    EXPECT_TRUE(bridge.gearChanging);
    EXPECT_FALSE(sound.gasPedal) << "the pedal reads released through the shift";
    // The shift reaches the engine sound a frame later than the pedal does, so it is checked after
    // a further frame.
    RunFrames(1, kStep);
    EXPECT_TRUE(sound.shifting);
    // The second change comes about 0.12 s after the first, while the pause is still running; 0.2
    // s later the pause is over.
    RunSeconds(0.08f, kStep);
    audio.m_gear = 4;  // a second change inside the pause
    RunSeconds(0.2f, kStep);
    EXPECT_FALSE(bridge.gearChanging);
    EXPECT_FLOAT_EQ(bridge.lastGear, 4) << "the pause ended on the gear of its end";
    EXPECT_TRUE(sound.gasPedal);
    // Had the bridge kept 3 as its last gear, the difference from 4 would start another shift
    // within these frames.
    RunFrames(5, kStep);
    EXPECT_FALSE(bridge.gearChanging) << "so no second shift follows";
}

TEST_F(EngineAudioTest, TheTurboDumpsOnALiftOrAChangeUpUnderBoost) {
    struct Case {
        const char* name;
        float heldSeconds;  // at full throttle before
        float rpm;
        bool lift;      // the throttle drops to 0
        bool changeUp;  // the gear goes up from 2 to 3
        bool clip;
        bool dumps;
    };
    // The first two rows dump, and each of the others takes away one condition: time at full
    // throttle, revs, a lift or change, or the clip.
    const Case cases[] = {
        {"a lift after a long pull", 1.0f, 6000, true, false, true, true},
        {"a change up under boost", 1.0f, 6000, false, true, true, true},
        {"a lift too soon", 0.3f, 6000, true, false, true, false},
        {"a lift at low revs", 1.0f, 2000, true, false, true, false},
        {"no lift and no change", 1.0f, 6000, false, false, true, false},
        {"no dump valve", 1.0f, 6000, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::testing::ResetEngineForTest(DataDir());
        SetUp();
        eng::Entity& car = MakeCar(false);
        // With the player's input and the simulated engine switched off, the throttle and rpm stay
        // as the test sets them.
        car.GetComponent<VehicleStandardInput>()->SetEnabled(false);
        car.GetComponent<SimulatedEngine>()->SetEnabled(false);
        auto& audio = *car.GetComponent<VehicleAudio>();
        // This has to happen before the pull, so that the car has no clip at the moment of the
        // lift.
        if (!c.clip) audio.turbo.turboDumpClip = {};
        auto& controller = *car.GetComponent<VehicleController>();
        const auto& backfire = *car.GetComponent<Vrek::ExhaustBackfire>();
        // While the engines may rev, the vehicle audio takes its rpm as given and keeps the gear.
        race_->canRev = true;
        audio.engine.simulatedEngineRPMOmbrel = c.rpm;
        audio.m_gear = 2;
        RunSeconds(2, kStep);  // past the dump's minimum interval
        controller.throttleInput = 1;
        RunSeconds(c.heldSeconds, kStep);
        if (c.lift) controller.throttleInput = 0;
        if (c.changeUp) audio.m_gear = 3;
        // One frame is enough for the audio to notice the lift or the change, and is short enough
        // that the backfire is still burning when it is checked.
        RunFrames(1, kStep);
        const auto& plays = audio.turbo.audioSource->Plays();
        const bool dumped = !plays.empty() && plays.back().clip == audio.turbo.turboDumpClip;
        EXPECT_EQ(dumped, c.dumps);
        EXPECT_EQ(backfire.backfireInProgress, c.dumps) << "the exhaust flames with it";
    }
}

TEST_F(EngineAudioTest, AStalledEngineFallsSilentAndTheStarterTurns) {
    eng::Entity& car = MakeCar(false);
    auto& input = *car.GetComponent<VehicleStandardInput>();
    const auto& audio = *car.GetComponent<VehicleAudio>();
    // The engine has to be heard first, or its silence after the stall would prove nothing.
    RunFrames(5, kStep);
    ASSERT_TRUE(audio.engine.audioSource->IsPlaying());
    input.TakeImpact(23000, 0, 0, 20);  // hard enough to stall
    ASSERT_TRUE(input.carStalled);
    RunFrames(2, kStep);
    // The running sound is paused, not stopped, and is expected to be no longer paused once the
    // car has started again.
    EXPECT_TRUE(audio.engine.audioSource->IsPaused());
    EXPECT_TRUE(audio.stalledAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(audio.m_engineRpm, 0);
    // Nothing here restarts the engine: the car comes out of the stall by itself as frames pass.
    ASSERT_TRUE(RunUntil([&] { return !input.carStalled; }, 200, kStep));
    RunFrames(2, kStep);
    EXPECT_FALSE(audio.stalledAudioSource->IsPlaying());
    EXPECT_FALSE(audio.engine.audioSource->IsPaused());
}

TEST_F(EngineAudioTest, ThePlayersCarSoundsOnTheEngineGroupAnAiCarsOnTheAiGroup) {
    const Vrek::SoundManager& sounds = *Vrek::SoundManager::instance;
    for (const bool ai : {false, true}) {
        eng::Entity& car = MakeCar(ai);
        const auto& audio = *car.GetComponent<VehicleAudio>();
        const auto& group = ai ? sounds.aiVehicleMixer : sounds.engineMixer;
        EXPECT_EQ(audio.engine.audioSource->OutputGroup(), group);
        EXPECT_EQ(audio.turbo.audioSource->OutputGroup(), group);
        EXPECT_EQ(audio.stalledAudioSource->OutputGroup(), group);
        // Unlike the three sources above, the engine sound goes to the same named group for both
        // kinds of car.
        EXPECT_EQ(car.GetComponent<eng::EngineSound>()->outputGroup->Name(), "Engine");
        EXPECT_TRUE(audio.SoundOn());
    }
    // The setting is written before the car is made, so the car meets it from its first frame.
    eng::PlayerPrefs::SetInt("SFXOn", 0);
    eng::Entity& quiet = MakeCar(false);
    RunFrames(5, kStep);
    const auto& audio = *quiet.GetComponent<VehicleAudio>();
    EXPECT_FALSE(audio.SoundOn());
    EXPECT_FALSE(audio.engine.audioSource->IsPlaying()) << "effects are off";
}

TEST_F(EngineAudioTest, TheEngineGroupsVolumeConvertsFadesAndTheNoteStops) {
    // The scale is 20 * log10(volume): half the volume is about -6.02 dB and full volume is 0 dB.
    EXPECT_NEAR(SimulatedEngine::DecibelToVolume(-6.0206f), 0.5f, 1e-4f);
    EXPECT_NEAR(SimulatedEngine::VolumeToDecibel(1), 0, 1e-5f);
    EXPECT_LT(SimulatedEngine::VolumeToDecibel(0), -80) << "no volume is below the floor";
    eng::Entity& car = MakeCar(false);
    auto& engine = *car.GetComponent<SimulatedEngine>();
    EXPECT_NEAR(engine.GetMixerGroupVolume(), 1, 1e-5f) << "the group starts at 0 dB";
    engine.SetMixerGroupVolume(0.5f);
    EXPECT_NEAR(engine.GetMixerGroupVolume(), 0.5f, 1e-4f);
    engine.SetMixerGroupVolume(1);
    // Fades over 1 s, evenly in volume and not in decibels. Halfway the volume is about 0.5, where
    // an even fall from 0 to -80 dB would already be at -40 dB, or 0.01.
    engine.StartRoutine(engine.Fade(1));
    RunSeconds(0.5f, kStep);
    EXPECT_NEAR(engine.GetMixerGroupVolume(), 0.5f, 0.05f);
    RunSeconds(0.6f, kStep);
    // The fade ends at -80 dB, which is a volume of 0.0001 and not 0, hence the narrow tolerance.
    EXPECT_NEAR(engine.GetMixerGroupVolume(), SimulatedEngine::DecibelToVolume(-80), 1e-6f);

    engine.StartRoutine(engine.StopNolm());
    // The routine switches the sound off after about 2 s: it is still on at 1.9 s and off at 2.1
    // s.
    RunSeconds(1.9f, kStep);
    EXPECT_TRUE(engine.nolm->IsEnabled());
    RunSeconds(0.2f, kStep);
    EXPECT_FALSE(engine.nolm->IsEnabled());
    engine.nolm = {};
    EXPECT_NEAR(engine.GetMixerGroupVolume(), SimulatedEngine::DecibelToVolume(-80), 1e-6f)
        << "a group it cannot read is taken as silent";
}

}  // namespace
}  // namespace Dravo
