/*
 * Records cars, loose wheels and start lights once per physics step and plays those frames back.
 * GetRacersAndStartRecording opens a recording, RecordFrame appends to the lists until
 * StopRecording fixes totalFrames_, and PlayFrame then moves CurrentFrame and applies what is
 * stored there. FixedUpdate picks one of the two by replayState. The lists share one frame
 * numbering, so each recorded step must add one entry to each of them. Entering playback saves the
 * cars' race-end poses, and ExitReplay puts them back.
 */
#include "game/race/replay_manager.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "game/common/car_repair_control.h"
#include "game/race/qel_original_position.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/start_light_control.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Vrek {

namespace {

// The wheels whose state a car's record keeps.
constexpr size_t kNodes = 4;

eng::Rigidbody* BodyOf(const eng::Transform& object) {
    return object.GetEntity().GetComponent<eng::Rigidbody>();
}

// A missing controller or wheel counts as still fitted, and wheels past the fourth are not looked
// at.
std::array<bool, kNodes> NodeFlags(const Dravo::VehicleController* controller) {
    std::array<bool, kNodes> flags{true, true, true, true};
    if (controller == nullptr) return flags;
    const auto& wheels = controller->Wheels();
    for (size_t k = 0; k < kNodes && k < wheels.size(); ++k) {
        if (const Dravo::VehicleWheel* wheel = wheels[k].Get()) flags[k] = wheel->IsEnabled();
    }
    return flags;
}

// A wheel that came off later in the race is back on the car before that frame.
void SetNodes(const Dravo::VehicleController& controller, const std::array<bool, kNodes>& flags) {
    const auto& wheels = controller.Wheels();
    for (size_t k = 0; k < kNodes && k < wheels.size(); ++k) {
        Dravo::VehicleWheel* wheel = wheels[k].Get();
        // Only a wheel whose state differs is touched, so playing frame after frame does not
        // switch the same wheel and its visual again.
        if (wheel == nullptr || wheel->IsEnabled() == flags[k]) continue;
        wheel->SetEnabled(flags[k]);
        if (eng::Transform* visual = wheel->visual.Get()) visual->GetEntity().SetActive(flags[k]);
    }
}

// Null without a lights object or a material; RecordFrame then stores a default look and
// ApplyLights does nothing.
eng::Material* StartLightMaterial() {
    const StartLightControl* lights = StartLightControl::instance.Get();
    return lights != nullptr ? lights->startLightMaterial.Get() : nullptr;
}

}  // namespace

eng::Handle<ReplayManager> ReplayManager::instance;

ReplayManager::BrokenWheelState ReplayManager::BrokenWheels::StateAt(int frame) const {
    // With firstFrame 120, frame 119 gives -1 and so the parked state, and frame 120 gives entry
    // 0. Frames past the stored ones are parked as well.
    const int index = frame - firstFrame;
    if (index < 0 || index >= static_cast<int>(brokenWheelState.size())) return kParkedWheel;
    return brokenWheelState[static_cast<size_t>(index)];
}

bool ReplayManager::IsPlaying() {
    const ReplayManager* replay = instance.Get();
    return replay != nullptr && replay->replayState == ReplayState::Playing;
}

void ReplayManager::Awake() {
    instance = this;
}

void ReplayManager::FixedUpdate() {
    switch (replayState) {
        case ReplayState::Recording:
            RecordFrame();
            break;
        case ReplayState::Playing:
            PlayFrame();
            break;
        case ReplayState::NONE:
            break;
    }
}

// Empty handles get no slot, so racers can be shorter than cars. totalFrames_ goes to 0 and stays
// there until StopRecording, which keeps ViewReplay from starting while a recording runs.
void ReplayManager::GetRacersAndStartRecording(const std::vector<eng::Handle<eng::Entity>>& cars) {
    racers.clear();
    for (const auto& car : cars) {
        if (!car) continue;
        Racer& slot = racers.emplace_back();
        slot.racer = &car->GetTransform();
        slot.dravo_controller = car->GetComponent<Dravo::VehicleController>();
    }
    brokenWheelList.clear();
    allBrokenWheels.clear();
    startLights.redLightTexture.clear();
    CurrentFrame = 0;
    totalFrames_ = 0;
    boundWarned_ = false;
    replayState = ReplayState::Recording;
}

void ReplayManager::StopRecording() {
    replayState = ReplayState::NONE;
    totalFrames_ = GetTotalFrames();
}

// The first slot speaks for all of them, because RecordFrame adds one entry to every slot, even
// for a car that is gone.
int ReplayManager::GetTotalFrames() const {
    return racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
}

size_t ReplayManager::FrameBytes() const {
    size_t bytes = ChunkedList<RedLightTexture>::ElementBytes() +
                   racers.size() * ChunkedList<VehicleState>::ElementBytes();
    for (const BrokenWheels& slot : allBrokenWheels) {
        if (slot.wheel) bytes += ChunkedList<BrokenWheelState>::ElementBytes();
    }
    return bytes;
}

size_t ReplayManager::RecordingBytes() const {
    size_t bytes = startLights.redLightTexture.StoredBytes();
    for (const Racer& slot : racers)
        bytes += slot.vehicleState.StoredBytes();
    for (const BrokenWheels& slot : allBrokenWheels)
        bytes += slot.brokenWheelState.StoredBytes();
    return bytes;
}

void ReplayManager::RecordFrame() {
    // The size is checked before anything is stored, so a full recording ends on a whole frame
    // with its car and light lists still equally long. StopRecording leaves the Recording state,
    // so this branch is not reached again until a new recording starts.
    if (RecordingBytes() + FrameBytes() > kMaxRecordingBytes) {
        if (!boundWarned_) {
            eng::Log::Warning(
                fmt::format("The replay is full ({} MB): the race from here on is not recorded",
                            kMaxRecordingBytes >> 20));
        }
        boundWarned_ = true;
        StopRecording();
        return;
    }
    for (Racer& slot : racers) {
        const eng::Transform* car = slot.racer.Get();
        if (car == nullptr) {
            // A car gone from the scene keeps its last pose, so every slot counts every frame.
            slot.vehicleState.push_back(slot.vehicleState.empty() ? VehicleState{}
                                                                  : slot.vehicleState.back());
            continue;
        }
        const Dravo::VehicleController* controller = slot.dravo_controller.Get();
        const auto nodes = NodeFlags(controller);
        VehicleState state{RecordedCarState::Read(*car, controller)};
        state.Node1 = nodes[0];
        state.Node2 = nodes[1];
        state.Node3 = nodes[2];
        state.Node4 = nodes[3];
        slot.vehicleState.push_back(state);
    }
    RedLightTexture look;
    if (const eng::Material* material = StartLightMaterial()) {
        look.startLightMaterial = material->GetTexture(StartLightControl::kEmissionMap);
        look.startLightColor = material->GetColor(StartLightControl::kEmissionColor);
    }
    // Stored even without a material, because the length of this list is the frame count that
    // AddBrokenWheelsToReplay reads.
    startLights.redLightTexture.push_back(look);
    for (BrokenWheels& slot : allBrokenWheels) {
        const eng::Transform* wheel = slot.wheel.Get();
        if (wheel == nullptr) {
            // The entry is needed even for a wheel that is gone: it keeps an entry's index plus
            // firstFrame equal to the frame number.
            slot.brokenWheelState.push_back(kParkedWheel);
            continue;
        }
        BrokenWheelState state{wheel->Position(), wheel->Rotation(), {}, {}};
        if (const eng::Rigidbody* body = BodyOf(*wheel)) {
            state.Velocity = body->Velocity();
            state.AngularVelocity = body->AngularVelocity();
        }
        slot.brokenWheelState.push_back(state);
    }
}

// brokenWheelList and allBrokenWheels must grow together, since PlayFrame pairs them by index.
void ReplayManager::AddBrokenWheelsToReplay(eng::Entity& wheel) {
    brokenWheelList.emplace_back(&wheel);
    BrokenWheels& slot = allBrokenWheels.emplace_back();
    slot.wheel = &wheel.GetTransform();
    // The wheel's first entry comes with the next RecordFrame, whose number is the count of light
    // entries so far: after 120 recorded steps (0 to 119) that is frame 120.
    slot.firstFrame = static_cast<int>(startLights.redLightTexture.size());
    eng::Log::Info(kWheelAdded);
}

void ReplayManager::ViewReplay() {
    eng::Log::Info(kViewingReplay);
    if (totalFrames_ < 1) return;
    if (CameraManager* cameras = CameraManager::instance.Get()) cameras->ActivateCinematicCamera();
    DisableInputs();
    if (RaceManager* race = RaceManager::instance.Get()) race->SwitchRaceState(RaceState::Replay);
    // The poses must be taken before the state turns to Playing, since KeepRaceEndPoses returns at
    // once in that state.
    KeepRaceEndPoses();
    replayState = ReplayState::Playing;
    // CurrentFrame is kept when a replay is left, so viewing again goes on from there; props and
    // damage are reset only when it begins within the first frames.
    if (CurrentFrame <= 2) ResetRaceValues();
}

// Does only the pose keeping and the state change of ViewReplay; camera, inputs and race state are
// left alone.
void ReplayManager::StartPlaying() {
    KeepRaceEndPoses();
    replayState = ReplayState::Playing;
}

std::vector<eng::Handle<eng::Entity>> ReplayManager::RecordedCars() const {
    std::vector<eng::Handle<eng::Entity>> cars;
    for (const Racer& slot : racers) {
        if (const eng::Transform* car = slot.racer.Get()) cars.emplace_back(&car->GetEntity());
    }
    return cars;
}

void ReplayManager::DisableInputs() {
    for (const auto& car : RecordedCars())
        RaceManager::DisableRacerInput(*car);
}

// Reaching the last stored frame counts as the end: with 300 frames, 299 restarts the replay. A
// fast step that jumps past it, such as 298 to 302, is caught too, and one car running out is
// enough.
bool ReplayManager::StepEnded() const {
    return std::any_of(racers.begin(), racers.end(), [this](const Racer& slot) {
        return CurrentFrame >= static_cast<int>(slot.vehicleState.size()) - 1;
    });
}

void ReplayManager::PlayFrame() {
    CurrentFrame += PlaybackSpeed;
    if (CurrentFrame <= 2) {
        // A rewind stops at the start and plays forward again.
        CurrentFrame = std::max(CurrentFrame, 0);
        // The speed comes out as 1 whatever it was, because the toggle in AdjustPlaybackSpeed also
        // falls back to 1. Rewinding at -4 from frame 1 gives -3, which becomes 0, and the next
        // step plays frame 1.
        AdjustPlaybackSpeed(1);
    }
    // However many cars run out on this step, the replay starts over once.
    if (StepEnded()) RestartReplay();
    // After a restart CurrentFrame is 0, so this same step already shows the first frame.
    for (const Racer& slot : racers) {
        if (CurrentFrame < static_cast<int>(slot.vehicleState.size()))
            ApplyState(slot, slot.vehicleState[static_cast<size_t>(CurrentFrame)]);
    }
    for (size_t i = 0; i < brokenWheelList.size() && i < allBrokenWheels.size(); ++i) {
        if (eng::Entity* wheel = brokenWheelList[i].Get()) {
            const BrokenWheelState state = allBrokenWheels[i].StateAt(CurrentFrame);
            PlaceRecorded(wheel->GetTransform(), state.Position, state.Rotation, state.Velocity,
                          state.AngularVelocity, PlaybackSpeed == 1);
        }
    }
    ApplyLights(CurrentFrame);
    // A fraction, not a percentage: frame 150 of 300 gives 0.5.
    ReplayPercent = totalFrames_ > 0
                        ? static_cast<float>(CurrentFrame) / static_cast<float>(totalFrames_)
                        : 0.0f;
}

void ReplayManager::ApplyState(const Racer& slot, const VehicleState& state) const {
    eng::Transform* car = slot.racer.Get();
    if (car == nullptr) return;
    Dravo::VehicleController* controller = slot.dravo_controller.Get();
    state.Apply(*car, controller, PlaybackSpeed == 1);
    // A car without a controller gets its pose and velocities only, as there are no wheels to
    // switch.
    if (controller == nullptr) return;
    SetNodes(*controller, {state.Node1, state.Node2, state.Node3, state.Node4});
}

void ReplayManager::ApplyLights(int frame) const {
    eng::Material* material = StartLightMaterial();
    if (material == nullptr || frame < 0 ||
        frame >= static_cast<int>(startLights.redLightTexture.size()))
        return;
    const RedLightTexture& look = startLights.redLightTexture[static_cast<size_t>(frame)];
    material->SetTexture(StartLightControl::kEmissionMap, look.startLightMaterial);
    material->SetColor(StartLightControl::kEmissionColor, look.startLightColor);
}

// Choosing the speed already in use switches back to 1, so the same call starts and ends a rewind:
// -2 followed by -2 gives 1. Raising the time scale undoes the 0 set by PauseReplay, so choosing a
// speed also resumes a paused replay.
void ReplayManager::AdjustPlaybackSpeed(int speed) {
    PlaybackSpeed = PlaybackSpeed == speed ? 1 : speed;
    if (eng::Time::TimeScale() < 1) eng::Time::SetTimeScale(1);
}

// PlaybackSpeed 0 is itself the paused mark, so the earlier speed is not remembered: a replay
// paused at -2 resumes at 1.
void ReplayManager::PauseReplay() {
    const bool paused = PlaybackSpeed == 0;
    PlaybackSpeed = paused ? 1 : 0;
    eng::Time::SetTimeScale(paused ? 1.0f : 0.0f);
}

void ReplayManager::ExitReplay() {
    if (RaceManager* race = RaceManager::instance.Get()) {
        race->SwitchRaceState(race->_raceType == RaceType::LapKnockout ? RaceState::KnockedOut
                                                                       : RaceState::Complete);
    }
    // The player may leave while paused or rewinding; this brings the speed back to 1 and lifts a
    // time scale below 1.
    AdjustPlaybackSpeed(1);
    // With the state at NONE, FixedUpdate applies no more frames over the poses restored next.
    replayState = ReplayState::NONE;
    RestoreRaceEndPoses();
}

void ReplayManager::KeepRaceEndPoses() {
    // Once the replay plays, the cars stand in replayed poses, and saving again would overwrite
    // the race-end ones.
    if (replayState == ReplayState::Playing) return;
    raceEndPoses_.clear();
    for (const Racer& slot : racers) {
        if (const eng::Transform* car = slot.racer.Get())
            raceEndPoses_.push_back({slot.racer, car->Position(), car->Rotation(),
                                     NodeFlags(slot.dravo_controller.Get())});
    }
}

// The cars stand where they stood, under the physics again, and do not drive on with the last
// recorded inputs.
void ReplayManager::RestoreRaceEndPoses() const {
    for (const RaceEndPose& kept : raceEndPoses_) {
        eng::Transform* car = kept.car.Get();
        if (car == nullptr) continue;
        // Zero velocities and normalSpeed true bring the car back at rest and not kinematic,
        // whatever speed the replay was left at.
        PlaceRecorded(*car, kept.position, kept.rotation, {}, {}, true);
        if (const auto* controller = car->GetEntity().GetComponent<Dravo::VehicleController>())
            SetNodes(*controller, kept.nodes);
    }
    for (const Racer& slot : racers) {
        if (Dravo::VehicleController* controller = slot.dravo_controller.Get()) {
            controller->throttleInput = 0;
            controller->brakeInput = 0;
            controller->handbrakeInput = 0;
            controller->steerInput = 0;
        }
    }
}

// The fade runs as its own routine and nothing waits for it: CurrentFrame drops to 0 at once.
void ReplayManager::RestartReplay() {
    if (RaceUI* ui = RaceUI::instance.Get()) StartRoutine(ui->ScreenFadeOut(kRestartFadeSpeed));
    ResetRaceValues();
    CurrentFrame = 0;
}

// The recorded frames hold neither props nor damage, so both are set back here whenever playback
// starts from the beginning.
void ReplayManager::ResetRaceValues() {
    // The cars leave no skid marks to clear.
    for (QelOriginalPosition* prop : eng::Entity::FindObjectsOfType<QelOriginalPosition>())
        prop->ResetPosition();
    for (CarRepairControl* damage : eng::Entity::FindObjectsOfType<CarRepairControl>())
        damage->Repair();
}

}  // namespace Vrek
