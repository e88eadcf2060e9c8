/*
 * Switches a camera with a flipped picture and its HUD frame on and off together. Awake reads the
 * player's option, Start finds both parts and hides them, and Update follows the race state until
 * a replay latches them off.
 */
#include "game/vehicles/camera/qel_mirror_camera.h"

#include "engine/core/log.h"
#include "engine/math/mat4.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"

namespace Vrek {

void QelMirrorCamera::Awake() {
    // A missing key counts as on; only a stored 0 turns the mirror off.
    rearviewEnabled = !eng::PlayerPrefs::HasKey(game::keys::kRearViewEnabled) ||
                      eng::PlayerPrefs::GetInt(game::keys::kRearViewEnabled) != 0;
}

void QelMirrorCamera::Start() {
    cam = GetComponent<eng::Camera>();
    if (!mirrorFrame) {
        if (const RaceUI* ui = RaceUI::instance.Get()) mirrorFrame = ui->rearViewMirror;
    }
    if (!cam) return;
    ShowMirror(false);
    // Negating y reverses the winding of triangles on screen, so culling has to be reversed with
    // it.
    cam->SetInvertCulling(true);
    cam->AddPreCullListener(&QelMirrorCamera::FlipProjection);
}

void QelMirrorCamera::Update() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || !cam || isReplay) return;
    if (!raceStarted && race->_raceState == RaceState::Racing) {
        ShowMirror(rearviewEnabled);
        raceStarted = true;
    }
    if (race->_raceState == RaceState::Replay || race->watchingRace) {
        ShowMirror(false);
        eng::Log::Info("REPLAY");
        isReplay = true;
    }
}

// Without its picture the frame would stand over the track as an empty box.
void QelMirrorCamera::ShowMirror(bool on) {
    cam->SetEnabled(on);
    if (eng::Entity* frame = mirrorFrame.Get()) frame->SetActive(on);
}

void QelMirrorCamera::FlipProjection(eng::Camera& camera) {
    camera.ResetWorldToCameraMatrix();
    // The flip multiplies the current projection, so without this reset every second frame would
    // be upright again.
    camera.ResetProjectionMatrix();
    camera.SetProjectionMatrix(camera.ProjectionMatrix() * eng::Mat4::Scale({1, -1, 1}));
}

}  // namespace Vrek
