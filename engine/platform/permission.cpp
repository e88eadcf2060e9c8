/*
 * Answers permission checks and requests on the spot off Android, and hands them to the single
 * installed service on Android. That service sits in a function-local static until it is replaced
 * or an engine reset drops it. ScriptedPermissions replies inside Request, before the call
 * returns.
 */
#include "engine/platform/permission.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/application.h"

namespace eng {
namespace {

std::unique_ptr<PermissionService>& Installed() {
    static std::unique_ptr<PermissionService> service;
    return service;
}

// Exists for its initializer, which registers the hook during static initialization; the value
// itself is not read.
[[maybe_unused]] const bool kResetHookAdded = [] {
    Engine::AddResetHook([] { Installed().reset(); });
    return true;
}();

bool OnAndroid() {
    return Application::Platform() == RuntimePlatform::Android;
}

// Skips empty callbacks, so a caller can fill in just the answers it cares about.
void Reply(const std::function<void(const std::string&)>& callback, std::string_view permission) {
    if (callback) callback(std::string(permission));
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(std::string_view permission) {
    if (!OnAndroid()) return true;
    return Installed() != nullptr && Installed()->IsGranted(permission);
}

void Permission::RequestUserPermission(std::string_view permission,
                                       const PermissionCallbacks& callbacks) {
    if (!OnAndroid()) {
        Reply(callbacks.granted, permission);
        return;
    }
    if (Installed() == nullptr) {
        Reply(callbacks.denied, permission);
        return;
    }
    Installed()->Request(permission, callbacks);
}

void Permission::Install(std::unique_ptr<PermissionService> service) {
    Installed() = std::move(service);
}

void ScriptedPermissions::Grant(std::string_view permission) {
    // The check keeps each name in the list once, however often it is granted.
    if (!IsGranted(permission)) granted_.emplace_back(permission);
}

bool ScriptedPermissions::IsGranted(std::string_view permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void ScriptedPermissions::Request(std::string_view permission,
                                  const PermissionCallbacks& callbacks) {
    ++requests_;
    // next_ is not used up: the same answer is given until SetNextAnswer changes it.
    switch (next_) {
        case Answer::Granted:
            // Granted before the reply, so a callback that checks the permission finds it there.
            Grant(permission);
            Reply(callbacks.granted, permission);
            break;
        case Answer::Denied:
            Reply(callbacks.denied, permission);
            break;
        case Answer::DeniedAndDontAskAgain:
            Reply(callbacks.deniedAndDontAskAgain, permission);
            break;
    }
}

}  // namespace eng
