/*
 * Holds one shared settings object, built with its defaults on first use, when it also hooks the
 * engine reset that assigns those defaults over it again.
 */
#include "engine/physics/physics_settings.h"

#include "engine/core/engine.h"

namespace eng::detail {

PhysicsSettings::PhysicsSettings() {
    names[Layers::kDefault] = "Default";
    names[Layers::kIgnoreRaycast] = "Ignore Raycast";
    collidesWith.fill(Layers::kAll);
}

PhysicsSettings& Settings() {
    static PhysicsSettings settings;
    static const bool hooked = [] {
        Engine::AddResetHook([] { settings = PhysicsSettings{}; });
        return true;
    }();
    (void)hooked;
    return settings;
}

}  // namespace eng::detail
