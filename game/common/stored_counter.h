#pragma once

#include <string_view>

namespace game {

// A progress counter the save file keeps as a float ("RaceWins", "TeamWins", ...): `def` when it
// is missing or stored as another type, and 0 (with a warning) when what is stored is not a
// finite number, which no count can grow out of.
float LoadStoredCounter(std::string_view key, float def = 0);
// The same for a counter the preferences store keeps ("ChampionshipWins", ...).
float LoadPrefsCounter(std::string_view key);

}  // namespace game
