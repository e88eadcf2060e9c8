#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "game/championships/qel_championship_data.h"

namespace content {

// Where the single-driver championships are registered, under their asset names.
inline constexpr std::string_view kChampionshipsFolder = "Championships";

// The most a championship may hold: the grid has sixteen slots; the browser's round rows.
inline constexpr size_t kMaxChampionshipRacers = 16;
inline constexpr size_t kMaxChampionshipRounds = 5;

// Reads the championships file once per run, after the track scenes are registered: its drivers
// (each with a car template of its own, "AIVehicles/<asset>") and its championships, checked
// field by field. A driver or championship with a problem is logged with its place and left out.
// An asset name is the championship's unlock key in the preferences store, so it may be none of
// `takenKeys` (the kit garage's item names), no title flag or counter, and no other
// championship's; each round's track must be a registered track scene; the field holds 2 to 16
// drivers of the file, none twice, with points and a reward for every finishing position.
std::vector<eng::Handle<Vrek::QelChampionshipData>> RegisterChampionships(
    const std::set<std::string>& takenKeys,
    std::string_view resource = "championships/championships.json",
    std::string_view carsResource = "cars/cars.json");

}  // namespace content
