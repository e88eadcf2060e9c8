#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/texture.h"
#include "game/common/replay_control.h"
#include "game/race/chunked_list.h"
#include "game/race/recorded_car_state.h"

namespace Dravo {
class VehicleController;
}

namespace Vrek {

// The race replay, on the race manager's object: while the race runs every physics step stores
// the state of every car, of every wheel knocked off and the look of the start lights; after the
// race the frames play back under the cinematic camera at a chosen speed, forwards or backwards,
// and loop. Recorded states are replayed as they were, not simulated again. Nothing is saved.
class ReplayManager final : public ReplayRecorderControl {
public:
    enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

    struct VehicleState : RecordedCarState {
        // Whether wheels 0 to 3 are still on the car.
        bool Node1 = true;
        bool Node2 = true;
        bool Node3 = true;
        bool Node4 = true;
    };

    // One slot per car. The game's cars carry the one vehicle physics controller each.
    struct Racer {
        eng::Handle<eng::Transform> racer;
        ChunkedList<VehicleState> vehicleState;
        eng::Handle<Dravo::VehicleController> dravo_controller;
    };

    struct RedLightTexture {
        eng::Handle<eng::Texture> startLightMaterial;
        eng::Color startLightColor;
    };

    struct StartLights {
        ChunkedList<RedLightTexture> redLightTexture;
    };

    struct BrokenWheelState {
        eng::Vec3 Position;
        eng::Quat Rotation;
        eng::Vec3 Velocity;
        eng::Vec3 AngularVelocity;
    };

    // Where a wheel stands before it comes off: out of sight.
    static constexpr BrokenWheelState kParkedWheel{
        {1000, 1000, 1000}, eng::Quat::Identity(), {}, {}};

    // The slot of one knocked-off wheel. It stores nothing for the frames before its wheel came
    // off and answers the parked state for them, so every frame number indexes it like the cars.
    struct BrokenWheels {
        eng::Handle<eng::Transform> wheel;
        int firstFrame = 0;
        ChunkedList<BrokenWheelState> brokenWheelState;

        BrokenWheelState StateAt(int frame) const;
    };

    // A recording stops here, keeping what it has.
    static constexpr size_t kMaxRecordingBytes = size_t{48} << 20;
    static constexpr const char* kWheelAdded = "Wheel Added to Replay";
    static constexpr const char* kViewingReplay = "VIEWING REPLAY!";
    static constexpr float kRestartFadeSpeed = 0.3f;

    static eng::Handle<ReplayManager> instance;

    ReplayState replayState = ReplayState::NONE;
    std::vector<Racer> racers;
    std::vector<eng::Handle<eng::Entity>> brokenWheelList;
    std::vector<BrokenWheels> allBrokenWheels;
    int CurrentFrame = 0;
    float ReplayPercent = 0;
    // Frames per physics step while playing: 0 paused, negative backwards.
    int PlaybackSpeed = 1;
    StartLights startLights;

    // True while a replay plays in this scene: the race's own progress stands still then.
    static bool IsPlaying();

    void Awake() override;
    void FixedUpdate() override;

    // The race's seam.
    int TotalFrames() const override { return totalFrames_; }
    void GetRacersAndStartRecording(const std::vector<eng::Handle<eng::Entity>>& cars) override;
    void StopRecording() override;
    void StartPlaying() override;
    void ViewReplay() override;
    std::vector<eng::Handle<eng::Entity>> RecordedCars() const override;
    void AddBrokenWheelsToReplay(eng::Entity& wheel) override;

    // The replay controls.
    void AdjustPlaybackSpeed(int speed);
    void PauseReplay();
    void ExitReplay();

    void RestartReplay();
    void ResetRaceValues();
    void DisableInputs();
    // The frames recorded for the first slot; 0 without slots.
    int GetTotalFrames() const;
    // What the recording holds so far.
    size_t RecordingBytes() const;

private:
    void RecordFrame();
    void PlayFrame();
    size_t FrameBytes() const;
    bool StepEnded() const;
    void ApplyState(const Racer& slot, const VehicleState& state) const;
    void ApplyLights(int frame) const;
    // Where the cars stood when the replay began; they go back there when it ends, so watching
    // moves nothing of the race.
    void KeepRaceEndPoses();
    void RestoreRaceEndPoses() const;

    struct RaceEndPose {
        eng::Handle<eng::Transform> car;
        eng::Vec3 position;
        eng::Quat rotation;
        std::array<bool, 4> nodes;
    };
    std::vector<RaceEndPose> raceEndPoses_;

    int totalFrames_ = 0;
    bool boundWarned_ = false;
};

}  // namespace Vrek
