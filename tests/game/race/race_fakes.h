#pragma once

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "game/common/car_control.h"
#include "game/common/replay_control.h"

namespace Vrek::testing {

// Stands in for the player's input: counts what the race asked of it.
class FakePlayerInput : public PlayerInputControl {
public:
    void AdjustForReds() override { ++holds; }
    void AdjustBackAfterReds() override { ++releases; }
    void AdjustVehicleAtSlowSpeeds() override { ++slowSpeedHelps; }
    int holds = 0;
    int releases = 0;
    int slowSpeedHelps = 0;
};

class FakeAiDriver : public AiDriverControl {
public:
    void SetDifficulty(AiDifficulty value) override { difficulty = value; }
    // A test can see that SetDifficulty was called only if the value passed differs from this
    // starting one.
    AiDifficulty difficulty = AiDifficulty::Custom;
};

// A recorder holding `frames` frames of the cars it was given.
class FakeRecorder : public ReplayRecorderControl {
public:
    // Replaces the earlier list and leaves `recording` alone: that starts out true, and
    // StopRecording clears it.
    void GetRacersAndStartRecording(const std::vector<eng::Handle<eng::Entity>>& racers) override {
        cars = racers;
    }
    int TotalFrames() const override { return frames; }
    void StopRecording() override { recording = false; }
    void StartPlaying() override { playing = true; }
    void ViewReplay() override { viewed = true; }
    std::vector<eng::Handle<eng::Entity>> RecordedCars() const override { return cars; }
    void AddBrokenWheelsToReplay(eng::Entity& wheel) override { brokenWheels.emplace_back(&wheel); }
    int frames = 0;
    bool recording = true;
    bool playing = false;
    bool viewed = false;
    std::vector<eng::Handle<eng::Entity>> cars;
    std::vector<eng::Handle<eng::Entity>> brokenWheels;
};

}  // namespace Vrek::testing
