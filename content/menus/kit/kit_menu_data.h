#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "game/common/car_control.h"
#include "game/race/race_types.h"

namespace content {

// What the kit garage offers, as authored in its data file ("menus/kit_menu.json").
struct KitCarEntry {
    std::string car;   // the car sheet it is built from; also its template's and unlock key's name
    std::string name;  // shown, and the suffix of its customisation keys
    std::string number;
    int price = 0;
    bool unlocked = false;
    float speed = 0;
    float acceleration = 0;
    float handling = 0;
    float braking = 0;
    eng::Color paint;  // as it leaves the factory
};

// A track, or a special event (which has no location, surface or time of day).
struct KitRaceEntry {
    std::string name;
    std::string scene;
    std::string length;
    std::string location;
    std::string surface;
    Vrek::RaceType raceType = Vrek::RaceType::Circuit;
    Vrek::AiDifficulty aiDifficulty = Vrek::AiDifficulty::Meduim;
    int laps = 3;
    int aiCount = 4;
    int dayornight = 0;
    int price = 0;
    bool unlocked = false;
    bool dontUseRedLights = false;
    bool dontGetAgro = false;
    int placeInMenu = 0;
};

// A paint or a set of rims, in one colour for every car.
struct KitLookEntry {
    std::string name;
    int id = 0;
    int price = 0;
    eng::Color color;
};

struct KitMenuData {
    std::vector<KitCarEntry> cars;
    std::vector<KitRaceEntry> tracks;
    std::vector<KitRaceEntry> events;
    std::vector<KitLookEntry> paints;
    std::vector<KitLookEntry> rims;
};

// The most of each list a kit file may hold.
inline constexpr size_t kMaxKitItems = 64;

// Reads the kit file once per run, after the race scenes are registered: each entry is checked
// field by field (a track's or event's scene must be one of the game's), and one with a problem
// is logged with its place and left out; names are keys of the preferences store, so a car's
// name, a track's and an event's name each name one item only. Nothing when the file cannot be
// read or lacks one of its lists.
std::optional<KitMenuData> LoadKitMenuData(std::string_view resource = "menus/kit_menu.json");

}  // namespace content
