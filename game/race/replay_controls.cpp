/*
 * Passes the replay panel's button presses on to the replay manager or to the cameras. Each
 * handler first asks PlayingReplay, and a null answer there drops the press.
 */
#include "game/race/replay_controls.h"

#include "game/race/replay_manager.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/cinematic_camera.h"

namespace Vrek {

namespace {

// IsPlaying is already false without an instance, so a non-null result is a manager whose state is
// Playing.
ReplayManager* PlayingReplay() {
    return ReplayManager::IsPlaying() ? ReplayManager::instance.Get() : nullptr;
}

}  // namespace

void ReplayControls::ExitReplay() {
    if (ReplayManager* replay = PlayingReplay()) replay->ExitReplay();
}

void ReplayControls::AdjustPlaybackSpeed(int speed) {
    if (ReplayManager* replay = PlayingReplay()) replay->AdjustPlaybackSpeed(speed);
}

void ReplayControls::PauseReplay() {
    if (ReplayManager* replay = PlayingReplay()) replay->PauseReplay();
}

void ReplayControls::ChangeTarget() {
    if (PlayingReplay() == nullptr) return;
    if (CinematicCamera* camera = CinematicCamera::instance.Get()) camera->ChangeTarget();
}

void ReplayControls::SwitchCamera() {
    if (PlayingReplay() == nullptr) return;
    if (CameraManager* cameras = CameraManager::instance.Get())
        cameras->SwicthBetweenReplayCameras();
}

}  // namespace Vrek
