/*
 * Queries the storage permission and, on a button press, requests it and relays the answer to the
 * gate on the same object. The request returns before the player answers, so the result arrives
 * through callbacks.
 */
#include "game/shell/my_permission_check.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/platform/permission.h"
#include "game/shell/check_if_permissions_required.h"

bool MyPermissionCheck::CheckPermissions() {
    return eng::Permission::HasUserAuthorizedPermission(STORAGE_PERMISSION);
}

void MyPermissionCheck::OnGrantButtonPress() {
    // The answer may come after the boot scene is gone; the handle then reads empty.
    const eng::Handle<CheckIfPermissionsRequired> gate = GetComponent<CheckIfPermissionsRequired>();
    if (!gate) {
        eng::Log::Error("The permission check has no gate beside it to answer");
        return;
    }
    // Captures the handle by value, since the callback can outlive this method and the gate.
    const auto denied = [gate](const std::string&) {
        if (CheckIfPermissionsRequired* g = gate.Get()) g->OnPermissionDenied();
    };
    // The first callback takes a grant; the other two outcomes both count as a refusal.
    eng::Permission::RequestUserPermission(STORAGE_PERMISSION,
                                           {[gate](const std::string&) {
                                                if (CheckIfPermissionsRequired* g = gate.Get())
                                                    g->OnPermissionGranted();
                                            },
                                            denied, denied});
}
