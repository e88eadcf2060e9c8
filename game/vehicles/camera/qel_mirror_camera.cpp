/*
 * Runs the rear-view camera through the race, using two one-way flags, raceStarted and isReplay,
 * so that each switch happens once.
 */
#include "game/vehicles/camera/qel_mirror_camera.h"

#include "engine/core/log.h"
#include "engine/math/mat4.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/race/race_manager.h"

namespace Vrek {

void QelMirrorCamera::Awake() {
    // A missing preference counts as on.
    rearviewEnabled = !eng::PlayerPrefs::HasKey(game::keys::kRearViewEnabled) ||
                      eng::PlayerPrefs::GetInt(game::keys::kRearViewEnabled) != 0;
}

void QelMirrorCamera::Start() {
    cam = GetComponent<eng::Camera>();
    if (!cam) return;
    cam->SetEnabled(false);
    // Mirroring one axis reverses triangle winding, so culling must be reversed with it.
    cam->SetInvertCulling(true);
    cam->AddPreCullListener(&QelMirrorCamera::FlipProjection);
}

void QelMirrorCamera::Update() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || !cam || isReplay) return;
    if (!raceStarted && race->_raceState == RaceState::Racing) {
        cam->SetEnabled(rearviewEnabled);
        raceStarted = true;
    }
    // Checked after the start above, so a watched race that is already running ends with the
    // mirror off.
    if (race->_raceState == RaceState::Replay || race->watchingRace) {
        cam->SetEnabled(false);
        eng::Log::Info("REPLAY");
        isReplay = true;
    }
}

void QelMirrorCamera::FlipProjection(eng::Camera& camera) {
    camera.ResetWorldToCameraMatrix();
    // Starts from a fresh matrix each time; flipping the already flipped one would undo it.
    camera.ResetProjectionMatrix();
    camera.SetProjectionMatrix(camera.ProjectionMatrix() * eng::Mat4::Scale({1, -1, 1}));
}

}  // namespace Vrek
