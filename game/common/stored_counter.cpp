/*
 * Reads a counter from either store and passes it through one shared check, which returns finite
 * values unchanged, negative and fractional ones included.
 */
#include "game/common/stored_counter.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"

namespace game {

namespace {

float Counted(std::string_view store, std::string_view key, float stored) {
    // NaN and both infinities fail here; NaN + 1 is still NaN, so later wins would vanish.
    if (std::isfinite(stored)) return stored;
    eng::Log::Warning(fmt::format("{}: \"{}\" holds {}, which is not a count; counting from 0",
                                  store, key, stored));
    return 0;
}

}  // namespace

float LoadStoredCounter(std::string_view key, float def) {
    return Counted("SaveData", key, eng::SaveData::Load<float>(key, def));
}

float LoadPrefsCounter(std::string_view key) {
    return Counted("PlayerPrefs", key, eng::PlayerPrefs::GetFloat(key, 0));
}

}  // namespace game
