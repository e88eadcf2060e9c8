#pragma once

#include <optional>
#include <string_view>

#include "game/common/car_control.h"
#include "game/race/race_types.h"

// The enumerator names the kit menu shows and its data file uses ("Circuit", "Meduim").
namespace Vrek::kit {

std::string_view RaceTypeName(RaceType type);
std::string_view AiDifficultyName(AiDifficulty difficulty);
std::optional<RaceType> RaceTypeNamed(std::string_view name);
std::optional<AiDifficulty> AiDifficultyNamed(std::string_view name);

}  // namespace Vrek::kit
