#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tracks/oval_track_data.h"
#include "engine/core/handle.h"
#include "game/championships/teams_championship_data.h"
#include "game/championships/teams_drivers.h"

namespace content {

// What the main menu offers, as authored in the menu file: the teams of each class with their
// prices, the tracks and the championships.
struct MenuTeamEntry {
    eng::Handle<Vrek::TeamsDrivers> team;
    int price = 0;
    bool unlocked = true;
};

struct MenuTrackEntry {
    std::string name;
    std::string scene;
    OvalTrackData track;  // for the model on its table
    std::string length;
    std::string location;
    std::string surface;
    int price = 0;
    bool unlocked = true;
};

struct MenuData {
    std::vector<MenuTeamEntry> superstockTeams;
    std::vector<MenuTeamEntry> derbyTeams;
    std::vector<MenuTrackEntry> tracks;
    std::vector<eng::Handle<Vrek::TeamsChampionshipData>> superstockChampionships;
    std::vector<eng::Handle<Vrek::TeamsChampionshipData>> derbyChampionships;
};

// Where the championships are registered.
inline constexpr std::string_view kSuperstockChampionshipsFolder = "Championships/Superstock";
inline constexpr std::string_view kDerbyChampionshipsFolder = "Championships/Derby";

// Reads the menu file once per run, after the teams are registered: every entry is checked field
// by field, and one that names no team or track, or carries a wrong value, is logged and left out.
// The championships are registered as assets. Nothing when the file cannot be read.
std::optional<MenuData> LoadMenuData(std::string_view resource = "menus/main_menu.json");

}  // namespace content
