#pragma once

#include <string_view>

// Preference keys that more than one subsystem reads or writes.
namespace game::keys {

// Float written by the settings: missing means assist on at 0.5, above 0 the ratio, else off.
inline constexpr std::string_view kSteeringAssist = "SteeringAssist";
// Int: 3 means a saved custom superstock set-up is in force.
inline constexpr std::string_view kPhysicsLevel = "PhysicsLevel";
// Int per derby car type (the type's digit appended): 3 means a saved custom set-up.
inline constexpr std::string_view kDerbyPhysicsLevel = "DerbyPhysicsLevel";

// The level value that switches a stored custom set-up on.
inline constexpr int kCustomPhysicsLevel = 3;

}  // namespace game::keys
