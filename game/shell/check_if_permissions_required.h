#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Entity;
}

// The boot scene's gate: with the storage permission it opens the logo scene (build index 1)
// half a second later; without it the permission panel asks for it, and after a refusal the
// denied panel offers to quit. The game does not go on by itself.
class CheckIfPermissionsRequired : public eng::Component {
public:
    static constexpr int kLogoBuildIndex = 1;
    static constexpr float kDelaySeconds = 0.5f;

    eng::Handle<eng::Entity> permission;        // the panel asking for the permission
    eng::Handle<eng::Entity> permissionDenied;  // shown after a refusal

    void Start() override { CheckPermission(); }

    void CheckPermission();
    // A button of the panels.
    void Quit();

    // Answers to the request made from the permission panel.
    void OnPermissionGranted();
    void OnPermissionDenied();

private:
    eng::Routine LoadLogoScene();
};
