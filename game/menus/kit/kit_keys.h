#pragma once

#include <string_view>

// Keys of the preferences store the kit menu keeps its progress and choices under.
namespace Vrek::KitKeys {

// Int 1: the menu was opened before; written at every creation.
inline constexpr std::string_view kFirstTimePlayed = "FirstTimePlayed";
// Int 1: stored progress exists (written at the first creation).
inline constexpr std::string_view kUpgradedSave = "upgradedSave";
// Int: the chosen car's index. The main menu writes its own car index (within a team) under the
// same key, so every read is checked against the kit's cars.
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
// Int: the kit wallet's balance.
inline constexpr std::string_view kCurrency = "Currency";

// Customisation, + the item's ID in decimal + the car's name: 1 = owned for that car.
inline constexpr std::string_view kBodyColor = "BodyColor";
inline constexpr std::string_view kVehicleRim = "VehicleRim";
// + the car's name: the index in the paint (rim) list of the item last applied.
inline constexpr std::string_view kCurrentBodyColor = "CurrentBodyColor";
inline constexpr std::string_view kCurrentRim = "CurrentRim";

// The scene of the track whose unlock flag the start-up check always writes.
inline constexpr std::string_view kAlwaysFlaggedScene = "Wanganui";

}  // namespace Vrek::KitKeys
