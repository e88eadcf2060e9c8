/*
 * Translates two enums to and from text by searching one table per enum, so both directions use
 * the same pairs and a name produced here can be read back. Anything absent from its table gives
 * an empty view or an empty optional, which callers have to test for.
 */
#include "game/menus/kit/kit_names.h"

#include <array>
#include <utility>

namespace Vrek::kit {

namespace {

// A new enumerator needs a row here and a larger array size.
constexpr std::array<std::pair<RaceType, std::string_view>, 8> kRaceTypes = {{
    {RaceType::Circuit, "Circuit"},
    {RaceType::LapKnockout, "LapKnockout"},
    {RaceType::TimeTrial, "TimeTrial"},
    {RaceType::SpeedTrap, "SpeedTrap"},
    {RaceType::Checkpoints, "Checkpoints"},
    {RaceType::Elimination, "Elimination"},
    {RaceType::Drift, "Drift"},
    {RaceType::Runoff, "Runoff"},
}};

// These strings are matched against stored text, so respelling one makes entries that hold the old
// form unreadable.
constexpr std::array<std::pair<AiDifficulty, std::string_view>, 4> kDifficulties = {{
    {AiDifficulty::Custom, "Custom"},
    {AiDifficulty::Easy, "Easy"},
    {AiDifficulty::Meduim, "Meduim"},
    {AiDifficulty::Hard, "Hard"},
}};

template <class Enum, size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum e) {
    for (const auto& [value, name] : names) {
        if (value == e) return name;
    }
    return {};
}

template <class Enum, size_t N>
std::optional<Enum> Named(const std::array<std::pair<Enum, std::string_view>, N>& names,
                          std::string_view wanted) {
    for (const auto& [value, name] : names) {
        // The match is exact and case-sensitive: "Hard" is found, "hard" is not.
        if (name == wanted) return value;
    }
    return std::nullopt;
}

}  // namespace

std::string_view RaceTypeName(RaceType type) {
    return NameOf(kRaceTypes, type);
}

std::string_view AiDifficultyName(AiDifficulty difficulty) {
    return NameOf(kDifficulties, difficulty);
}

std::optional<RaceType> RaceTypeNamed(std::string_view name) {
    return Named(kRaceTypes, name);
}

std::optional<AiDifficulty> AiDifficultyNamed(std::string_view name) {
    return Named(kDifficulties, name);
}

}  // namespace Vrek::kit
