#pragma once

#include <string_view>

#include "engine/core/component.h"

// Asks for the storage permission the game needs on Android; every other platform has it. Sits
// on the boot scene's gate object beside CheckIfPermissionsRequired, which it answers.
class MyPermissionCheck : public eng::Component {
public:
    static constexpr std::string_view STORAGE_PERMISSION =
        "android.permission.READ_EXTERNAL_STORAGE";

    static bool CheckPermissions();
    // The permission panel's button: asks the player; the answer goes to the gate.
    void OnGrantButtonPress();
};
