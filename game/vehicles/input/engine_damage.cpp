/*
 * Copies the damage levels for the stored option into the car's input component, which compares
 * its engine damage with them.
 */
#include "game/vehicles/input/engine_damage.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/vehicles/input/vehicle_standard_input.h"

namespace Dravo {

namespace {

struct Thresholds {
    int bad;
    int extreme;
};

// By option value: 0 (or missing) low, 1 medium, 2 high.
constexpr Thresholds kByOption[] = {{20, 25}, {12, 17}, {7, 11}};

}  // namespace

void EngineDamage::Start() {
    if (!target) target = GetComponent<VehicleStandardInput>();
    engDamage = eng::PlayerPrefs::GetInt(std::string(game::keys::kEngineDamage),
                                         game::keys::kDefaultEngineDamage);
    VehicleStandardInput* input = target.Get();
    // Keeps the index inside the three-row table; with another value the input keeps its own
    // levels. Option 1, for example, sets 12 and 17.
    if (input == nullptr || engDamage < 0 || engDamage > 2) return;
    input->badEngineDamageLevel = kByOption[engDamage].bad;
    input->extremeEngineDamageLevel = kByOption[engDamage].extreme;
}

}  // namespace Dravo
