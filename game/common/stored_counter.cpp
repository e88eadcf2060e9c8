#include "game/common/stored_counter.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/save_data.h"

namespace game {

float LoadStoredCounter(std::string_view key, float def) {
    const float stored = eng::SaveData::Load<float>(key, def);
    if (std::isfinite(stored)) return stored;
    eng::Log::Warning(fmt::format(
        "SaveData: \"{}\" holds {}, which is not a count; counting from 0", key, stored));
    return 0;
}

}  // namespace game
