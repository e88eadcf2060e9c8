#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/championships/teams_championship_data.h"

namespace content {

struct MenuData;

// Reads what a championship entry of the menu file is played with, field by field: "teams" (the
// sixteen team assets of the class's folder `teamsFolder`), "rounds" (three or more track scenes),
// "points" (a points entry per car) and "rewards" (the title's and the lost final's credits, the
// title's "trackUnlock" naming the championship it unlocks). The first field that is wrong makes
// the championship unplayable (`unplayable`, "<place>.<field> <why>"); `place` names the entry
// ("superstockChampionships[3]").
void ReadChampionshipPlay(const nlohmann::json& entry, const std::string& place,
                          std::string_view teamsFolder, Vrek::TeamsChampionshipData& data);

// Whether `name` is a key the save file holds for the game itself (the wallet, the win counters,
// the championship keys, the trophies), so no unlock flag may be stored under it.
bool IsSaveKey(std::string_view name);

// Once both lists are read: each championship whose fields or name fail (a name used by another
// championship, a team, a track or a save key of the game) is logged, with its name and the
// field, and cannot be started. It stays listed, so the saved positions keep their meaning.
void CheckChampionships(const MenuData& menu);

}  // namespace content
