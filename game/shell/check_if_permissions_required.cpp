/*
 * Decides at boot whether the game may go on to the logo scene. CheckPermission either starts the
 * delayed load or shows the request panel and stops there. From then on progress depends on
 * OnPermissionGranted or OnPermissionDenied, called with the player's answer.
 */
#include "game/shell/check_if_permissions_required.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "game/shell/my_permission_check.h"

namespace {

// An unassigned or destroyed panel is skipped, so the gate still works without it.
void SetShown(const eng::Handle<eng::Entity>& panel, bool shown) {
    if (eng::Entity* p = panel.Get()) p->SetActive(shown);
}

}  // namespace

void CheckIfPermissionsRequired::CheckPermission() {
    if (MyPermissionCheck::CheckPermissions()) {
        eng::Log::Info("permission granted");
        StartRoutine(LoadLogoScene());
        return;
    }
    SetShown(permission, true);
}

void CheckIfPermissionsRequired::Quit() {
    eng::Application::Quit();
}

void CheckIfPermissionsRequired::OnPermissionGranted() {
    SetShown(permission, false);
    StartRoutine(LoadLogoScene());
}

void CheckIfPermissionsRequired::OnPermissionDenied() {
    SetShown(permission, false);
    SetShown(permissionDenied, true);
}

eng::Routine CheckIfPermissionsRequired::LoadLogoScene() {
    co_await eng::WaitForSeconds{kDelaySeconds};
    // A plain load: the scene loader lives in the logo scene and does not exist yet.
    eng::SceneManager::LoadScene(kLogoBuildIndex);
}
