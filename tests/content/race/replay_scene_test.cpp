/*
 * Runs whole races on a fixed time step and checks that what the game recorded plays back as the
 * race that was driven. While the race is recorded, a pose log made during scene loading keeps its
 * own copy of each frame; during the replay it compares the cars with that copy and counts the
 * differences, which the first test reads at the end. The second test follows a time trial's ghost
 * against the states it plays. SetUp stores the player's choices before a scene loads, and the
 * quick race has to be created before LoadRace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/quick_race_manager.h"
#include "game/race/ghost_vehicle.h"
#include "game/race/race_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/start_light_control.h"
#include "game/race/statistics.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/cinematic_camera.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"
#include "tests/content/race/race_scene_setup.h"

namespace content {
namespace {

using Vrek::RaceManager;
using Vrek::RaceState;
using Vrek::ReplayManager;
using Vrek::Statistics;

// Goes with kStepsPerSecond: 0.02 x 50 = 1 second. Changing one without the other makes every wait
// given in seconds too long or too short.
constexpr float kStep = 0.02f;
constexpr int kStepsPerSecond = 50;
// Counts from zero, so 3 is the team's fourth car.
constexpr int kPlayerRacer = 3;
constexpr const char* kResults = "RaceHUD/RaceCompletePanel/RaceResults/";
constexpr const char* kPanel = "RaceHUD/ReplayPanel/";

// A component the car lacks leaves its fields at zero, in the kept pose and the replayed one
// alike, so such a car is compared by its remaining fields.
struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
    eng::Vec3 velocity;
    eng::Vec3 angular;
    // Bit k is set while wheel k is enabled: with wheels 0, 2 and 3 on and wheel 1 off it is 1 + 4
    // + 8 = 13.
    int wheelsOn = 0;  // one bit a wheel
};

// The cars stand in the order of RecordedCars(), so entry i here and entry i of that list have to
// be the same car.
struct Frame {
    std::vector<Pose> cars;
    eng::Handle<eng::Texture> lightMap;
    eng::Color lightColour;
};

Pose PoseOf(const eng::Transform& car) {
    Pose pose{car.Position(), car.Rotation(), {}, {}};
    if (const auto* body = car.GetEntity().GetComponent<eng::Rigidbody>()) {
        pose.velocity = body->Velocity();
        pose.angular = body->AngularVelocity();
    }
    if (const auto* physics = car.GetEntity().GetComponent<Dravo::VehicleController>()) {
        for (size_t k = 0; k < physics->Wheels().size(); ++k)
            pose.wheelsOn |= physics->Wheels()[k]->IsEnabled() ? 1 << k : 0;
    }
    return pose;
}

// Allows no tolerance on the rotation: its four components must each be equal, so q and -q count
// as different although they turn a car the same way.
bool SamePlace(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation.x == b.rotation.x &&
           a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
           a.rotation.w == b.rotation.w;
}

// The strict test, for a frame just applied. The check after physics at other speeds than 1 uses
// SamePlace, which leaves velocities and wheels out.
bool Same(const Pose& a, const Pose& b) {
    return SamePlace(a, b) && a.velocity == b.velocity && a.angular == b.angular &&
           a.wheelsOn == b.wheelsOn;
}

// Watches every car at each physics step, between the replay's own step and the cars': while
// the race is recorded it keeps each car's pose, and while it plays it compares the frame the
// replay has just applied with the one it kept, and again once the physics has stepped.
class PoseLog : public eng::Component {
public:
    // Indexed by the replay's CurrentFrame, which works only while entry n is the recorder's own
    // frame n; indexMismatches counts the steps where the two lengths differ.
    std::vector<Frame> frames;
    // Counts the comparisons made, so that a test can tell "no mismatch" from "nothing was
    // compared".
    int appliedFrames = 0;
    int mismatchedFrames = 0;
    // Goes up once for each car, not once a frame: with eight cars, one update adds 8. The moved
    // and strayed counts work the same way, while mismatchedFrames grows by at most one a frame.
    int heldFrames = 0;
    int movedHeldFrames = 0;
    int strayedFrames = 0;
    int lightMismatches = 0;
    int indexMismatches = 0;

    void FixedUpdate() override {
        ReplayManager* replay = ReplayManager::instance.Get();
        if (replay == nullptr) return;
        if (replay->replayState == ReplayManager::ReplayState::Recording) {
            // Kept first and counted after: the tenth recorded step makes ten entries here, and
            // GetTotalFrames() must then say 10 too. This relies on the replay having stored the
            // step before this component runs.
            frames.push_back(Capture(*replay));
            if (static_cast<int>(frames.size()) != replay->GetTotalFrames()) ++indexMismatches;
        } else if (replay->replayState == ReplayManager::ReplayState::Playing) {
            Compare(*replay);
        }
    }

    void Update() override {
        const ReplayManager* replay = ReplayManager::instance.Get();
        if (replay == nullptr || replay->replayState != ReplayManager::ReplayState::Playing ||
            replay->CurrentFrame >= static_cast<int>(frames.size()))
            return;
        // This is the frame applied in the physics step before this update, so the cars have been
        // through the physics since.
        const Frame& kept = frames[static_cast<size_t>(replay->CurrentFrame)];
        const auto cars = replay->RecordedCars();
        for (size_t i = 0; i < cars.size(); ++i) {
            const Pose now = PoseOf(cars[i]->GetTransform());
            const Pose& then = kept.cars[i];
            // At any speed but 1 the cars must still stand exactly on the kept frame after the
            // physics; at speed 1 they may roll on from it by about a step.
            if (replay->PlaybackSpeed != 1) {
                ++heldFrames;
                if (!SamePlace(now, then)) ++movedHeldFrames;
            } else if (eng::Vec3::Distance(now.position, then.position) >
                       then.velocity.Magnitude() * kStep * 1.5f + 0.05f) {
                // The limit is one and a half steps of travel plus a small margin: at a recorded
                // speed of 40 a step covers 0.8, and the car may be up to 40 x 0.02 x 1.5 + 0.05 =
                // 1.25 away.
                ++strayedFrames;
            }
        }
    }

private:
    // Used for recording and for comparing, so both sides are read in the same way and the same
    // order. The scene must have a StartLightControl; only its material may be missing, which
    // leaves the light fields at their defaults.
    static Frame Capture(const ReplayManager& replay) {
        Frame frame;
        for (const auto& car : replay.RecordedCars())
            frame.cars.push_back(PoseOf(car->GetTransform()));
        if (const auto* material = Vrek::StartLightControl::instance->startLightMaterial.Get()) {
            frame.lightMap = material->GetTexture(Vrek::StartLightControl::kEmissionMap);
            frame.lightColour = material->GetColor(Vrek::StartLightControl::kEmissionColor);
        }
        return frame;
    }

    void Compare(const ReplayManager& replay) {
        if (replay.CurrentFrame >= static_cast<int>(frames.size())) return;
        const Frame& kept = frames[static_cast<size_t>(replay.CurrentFrame)];
        const Frame now = Capture(replay);
        ++appliedFrames;
        for (size_t i = 0; i < now.cars.size(); ++i) {
            // One differing car is enough to count the frame, and the rest are skipped.
            if (!Same(now.cars[i], kept.cars[i])) {
                ++mismatchedFrames;
                break;
            }
        }
        if (now.lightMap != kept.lightMap || now.lightColour != kept.lightColour) ++lightMismatches;
    }
};

// Copied values, so a snapshot taken before the replay cannot change with the race. Comparing two
// lists checks every field, the row order and the number of rows.
struct Standing {
    int lap;
    int rank;
    int finishedRank;
    bool finished;
    bool knockedOut;
    std::string totalTime;
    bool operator==(const Standing&) const = default;
};

// A seeded quick race on the oval with every seat driven by the AI, as the game's scenes run it,
// on the fixed step: one physics step a frame.
class ReplaySceneTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
        const auto teams = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kSuperstockTeamsFolder);
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(teams[0]->Name(), kPlayerRacer));
        eng::PlayerPrefs::SetInt("PlayerPole", 1);
        // The wheels come off easily.
        eng::PlayerPrefs::SetInt("WheelDamage", 2);
        teams_ = teams;
    }

    void CreateQuickRace() {
        Vrek::CreateQuickRace(*teams_[0], *teams_[1]);
        Step();
    }

    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            eng::Engine::Tick(kStep);
    }
    template <class F>
    static bool StepUntil(F done, int seconds) {
        // The condition is tested before each step and once more after the last: 5 seconds allow
        // up to 250 steps and 251 tests, and a condition already met costs no step. The seconds
        // are game steps, not real time.
        for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static RaceManager& Race() { return *RaceManager::instance; }
    static ReplayManager& Replay() { return *ReplayManager::instance; }

    // Loads the race with `laps` laps, the player's seat driven by the AI (but in a time trial,
    // where the AI takes the player's own car at the start) and the pose log watching from
    // before the cars are spawned.
    bool LoadRace(const std::string& scene, int laps, Vrek::RaceType type) {
        // The set-up captures by reference, which holds because LoadRaceScene drops its
        // subscription before it returns.
        const bool loaded = testing::LoadRaceScene(
            scene,
            [&](RaceManager& race) {
                if (type != Vrek::RaceType::TimeTrial) {
                    race.playerCar =
                        eng::Assets::LoadTemplate("AIVehicles/" + race.playerCar->Name());
                }
                race.totalLaps = laps;
                race._raceType = type;
                // The entity owns the log; log_ only points to it and is good for as long as that
                // entity lives.
                log_ = &eng::Entity::Create("PoseLog").AddComponent<PoseLog>();
            },
            [] { Step(); });
        if (!loaded) return false;
        const std::string vehicle =
            Race().playerCar->GetComponent<Statistics>()->racerDetails.vehicleName;
        // The spawned car is recognised by the vehicle name of the chosen one and tagged, since
        // the player's car is looked up by that tag. Empty entries are skipped.
        for (const auto& car : Race().allDrivers) {
            if (car && car->GetComponent<Statistics>()->racerDetails.vehicleName == vehicle)
                car->SetTag(Vrek::kPlayerTag);
        }
        return true;
    }

    static std::vector<Standing> Standings() {
        std::vector<Standing> rows;
        for (const auto& car : Race().allDrivers) {
            const Statistics& s = *car->GetComponent<Statistics>();
            rows.push_back(
                {s.lap, s.rank, s.finishedRank, s.finishedRace, s.knockedOut, s.totalRaceTime});
        }
        return rows;
    }

    // A hit from the side hard enough to throw the car's front left wheel off.
    static Dravo::VehicleWheel& KnockWheelOff(eng::Entity& car) {
        eng::Transform& node = *car.GetTransform().Find("WheelLF");
        Dravo::VehicleImpact hit;
        // The impact takes its point in the car's own space, so the wheel's world position is
        // converted first.
        hit.point = car.GetTransform().InverseTransformPoint(node.Position());
        hit.velocity = {40, 0, 0};
        car.GetComponent<Dravo::VehicleDamage>()->OnImpact(hit);
        // The wheel on the car is switched off rather than destroyed, so the caller can watch
        // through this reference whether the replay puts it back.
        return *node.GetEntity().GetComponent<Dravo::VehicleWheel>();
    }

    // Speed 1 presses nothing and so keeps whatever speed is set: use it only before another speed
    // has been chosen. A speed other than 1, 2 or 4 presses rewind, and the check on PlaybackSpeed
    // then accepts only the one that button gives. A failed assertion leaves this helper, not the
    // test that called it.
    void PlayAt(int speed, int steps) {
        if (speed != 1) {
            const char* button = speed == 2 ? "Fast2" : speed == 4 ? "Fast4" : "Rewind2";
            ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + button));
            ASSERT_EQ(Replay().PlaybackSpeed, speed);
        }
        Step(steps);
    }

    PoseLog* log_ = nullptr;
    std::vector<eng::Handle<Vrek::TeamsDrivers>> teams_;
};

// The whole road: a race with a stoppage and a wheel knocked off, recorded to its results; the
// results' REPLAY; the replay at every speed, each applied frame the race's own to the bit; its
// controls; the way back to the results, with nothing of the race changed by watching it.
TEST_F(ReplaySceneTest, ARaceWatchedAgainFromItsResultsIsTheRaceToTheBit) {
    CreateQuickRace();
    ASSERT_TRUE(LoadRace("Oval", 3, Vrek::RaceType::Runoff));
    ASSERT_TRUE(eng::testing::Click("RaceHUD/GridPanel/StartRace"));
    ASSERT_TRUE(StepUntil([] { return Race().raceStarted; }, 15));
    EXPECT_EQ(Replay().replayState, ReplayManager::ReplayState::Recording);
    EXPECT_EQ(Replay().racers.size(), 8u);

    Step(15 * kStepsPerSecond);
    Race().RedLightsStart();
    ASSERT_TRUE(StepUntil([] { return Race()._raceState == RaceState::RedLights; }, 5));
    ASSERT_TRUE(StepUntil([] { return Race()._raceState == RaceState::Racing; }, 20));
    Dravo::VehicleWheel& lost = KnockWheelOff(*Race().allDrivers[1]);
    ASSERT_FALSE(lost.IsEnabled());
    ASSERT_FALSE(Replay().brokenWheelList.empty()) << "the damage hands its loose wheels over";
    // Marks the place in the recording where the wheel came off; the replay below is steered
    // around it.
    const int wheelFrame = Replay().GetTotalFrames();
    ASSERT_TRUE(StepUntil([] { return Race().raceCompleted; }, 200));
    EXPECT_EQ(Replay().replayState, ReplayManager::ReplayState::NONE);
    const int total = Replay().TotalFrames();
    ASSERT_EQ(total, static_cast<int>(log_->frames.size()));
    EXPECT_EQ(log_->indexMismatches, 0);

    ASSERT_TRUE(StepUntil(
        [] { return eng::testing::IsShown(std::string(kResults) + "CalculateResultsButtons"); },
        10));
    ASSERT_TRUE(
        eng::testing::Click(std::string(kResults) + "CalculateResultsButtons/CalculateResults"));
    ASSERT_TRUE(StepUntil(
        [] { return eng::testing::IsShown(std::string(kResults) + "RaceResultsButtons/Replay"); },
        10));
    // Taken once the results are worked out and before the replay opens, so a later difference
    // comes from watching.
    const std::vector<Standing> before = Standings();

    ASSERT_TRUE(eng::testing::Click(std::string(kResults) + "RaceResultsButtons/Replay"));
    EXPECT_EQ(Race()._raceState, RaceState::Replay);
    EXPECT_TRUE(Race().allDrivers[1]->GetComponent<Dravo::VehicleDamage>()->m_repairing)
        << "the replay starts from repaired cars";
    EXPECT_TRUE(eng::testing::IsShown("RaceHUD/ReplayPanel"));
    EXPECT_TRUE(Vrek::CameraManager::instance->cinematicCamera->IsEnabled());
    // Stops 40 frames before the loss. The runs below then go to 40 after it (80 frames), on by 2
    // x 100 and 4 x 100 to 640 after, and back by 2 x 340 = 680 to 40 before it again.
    Step(wheelFrame - 40);
    EXPECT_TRUE(lost.IsEnabled()) << "the wheel is back on before it came off";
    // Parked out of sight, where each step puts it back (it falls a step's worth between).
    EXPECT_LT(eng::Vec3::Distance(Replay().brokenWheelList.front()->GetTransform().Position(),
                                  ReplayManager::kParkedWheel.Position),
              0.1f);
    PlayAt(1, 80);
    EXPECT_FALSE(lost.IsEnabled());
    EXPECT_LT(Replay().brokenWheelList.front()->GetTransform().Position().y, 100.0f)
        << "the loose wheel follows its recorded path";
    PlayAt(2, 100);
    PlayAt(4, 100);
    PlayAt(-2, 340);
    EXPECT_TRUE(lost.IsEnabled()) << "rewound to before the wheel came off";
    // The runs above alone make 80 + 100 + 100 + 340 = 620 steps, so a log that stopped comparing
    // would fail here instead of passing with zero mismatches.
    EXPECT_GT(log_->appliedFrames, 600);
    EXPECT_GT(log_->heldFrames, 0);
    EXPECT_EQ(log_->mismatchedFrames, 0);
    EXPECT_EQ(log_->movedHeldFrames, 0);
    EXPECT_EQ(log_->strayedFrames, 0);
    EXPECT_EQ(log_->lightMismatches, 0);
    EXPECT_GT(Replay().ReplayPercent, 0.0f);

    // The other controls.
    ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "Pause"));
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    const int paused = Replay().CurrentFrame;
    // Frames still tick while the time scale is 0, but the replay must not move on.
    Step(20);
    EXPECT_EQ(Replay().CurrentFrame, paused);
    ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "Pause"));
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    const eng::Transform* followed = Vrek::CinematicCamera::instance->target.Get();
    ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "NextCar"));
    EXPECT_NE(Vrek::CinematicCamera::instance->target.Get(), followed);
    ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "Camera"));
    EXPECT_TRUE(Vrek::CameraManager::instance->playerCamera->IsEnabled());
    // Through the player camera's views and back past the chase view: the cinematic camera again.
    for (int press = 0; press < 6 && !Vrek::CameraManager::instance->cinematicCamera->IsEnabled();
         ++press) {
        // Six presses at most, so the loop ends even if the cinematic camera does not come back;
        // the check after it then fails.
        ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "Camera"));
        Step(2);
    }
    EXPECT_TRUE(Vrek::CameraManager::instance->cinematicCamera->IsEnabled());
    Step(10);
    ASSERT_TRUE(eng::testing::Click(std::string(kPanel) + "Exit"));
    EXPECT_EQ(Replay().replayState, ReplayManager::ReplayState::NONE);
    EXPECT_EQ(Race()._raceState, RaceState::Complete);
    // Lets the race scene run on for 150 steps, so that a change coming late after the exit shows
    // in the standings as well.
    Step(3 * kStepsPerSecond);
    EXPECT_TRUE(eng::testing::IsShown(std::string(kResults) + "RaceResultsButtons/Replay"));
    EXPECT_EQ(Standings(), before) << "watching changed the race";
}

// A time trial of three laps on the oval, the player's car driven by the AI: after each lap a
// ghost car drives the best lap so far, exactly on its recorded line, and goes when it is done.
TEST_F(ReplaySceneTest, ATimeTrialsGhostDrivesTheBestLap) {
    ASSERT_TRUE(LoadRace("Oval", 3, Vrek::RaceType::TimeTrial));
    EXPECT_EQ(Race().allDrivers.size(), 1u);
    Statistics& player = testing::StartTimeTrial();
    // The player's car carries the recording side; the ghost car has a component of the same type
    // that plays.
    const auto* recorder = player.GetComponent<Vrek::GhostVehicle>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(Replay().replayState, ReplayManager::ReplayState::NONE)
        << "no replay of a time trial";

    int ghosts = 0;
    int offLine = 0;
    int followed = 0;
    const eng::Entity* ghost = nullptr;
    for (int lap = 1; lap <= 3; ++lap) {
        ASSERT_TRUE(StepUntil(
            [&] {
                // A ghost other than the last one seen means a lap has ended. Until then the
                // current ghost is checked at each step, and a moment without a ghost just keeps
                // the wait going.
                const eng::Entity* now = Race().activeGhostCar.Get();
                if (now != nullptr && now != ghost) return true;
                const auto* played =
                    now != nullptr ? now->GetComponent<Vrek::GhostVehicle>() : nullptr;
                // Made at the origin, the ghost takes its line at its first step.
                if (played != nullptr && played->CurrentFrame > 0) {
                    const auto& state =
                        played->vehicleState[static_cast<size_t>(played->CurrentFrame)];
                    // The same allowance as in the pose log: up to one and a half steps of travel
                    // plus 0.05.
                    const float speed = state.Velocity.Magnitude();
                    ++followed;
                    if (eng::Vec3::Distance(now->GetTransform().Position(), state.Position) >
                        speed * kStep * 1.5f + 0.05f)
                        ++offLine;
                }
                return false;
            },
            120))
            << "lap " << lap;
        ghost = Race().activeGhostCar.Get();
        ++ghosts;
        const auto& played = *ghost->GetComponent<Vrek::GhostVehicle>();
        EXPECT_TRUE(played.play);
        // The lengths stand in for the recordings: the ghost must have as many states as the
        // recorder's cache holds.
        EXPECT_EQ(played.vehicleState.size(), recorder->vehicleStateCache.size())
            << "the ghost drives the best lap";
        EXPECT_TRUE(recorder->vehicleState.empty()) << "the next lap is recorded afresh";
    }
    EXPECT_EQ(ghosts, 3);
    // Only the first two ghosts are followed, during laps two and three, as the loop ends when the
    // third appears. More than 1000 checks means over 20 seconds of driving was compared.
    EXPECT_GT(followed, 1000);
    EXPECT_EQ(offLine, 0);
    // With three laps done, the counter stands one past the last.
    EXPECT_EQ(player.lap, 4);
}

}  // namespace
}  // namespace content
