#pragma once

#include <vector>

#include "content/menus/kit/kit_menu_data.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace content {

// A car of the garage with what the menu shows of it and paints.
struct KitCar {
    KitCarEntry entry;
    eng::Handle<eng::Entity> carTemplate;  // "PlayerVehicles/<car>"
    eng::Handle<eng::Material> body;       // its own: a paint shows in the race too
    eng::Handle<eng::Material> rims;
    eng::Handle<eng::Texture> picture;
};

// Registers, once per run, the player template of each car the garage offers: the car of its
// sheet in the cars file with the race's components (tagged "Player", its progress and
// statistics, no team) and its own body and rim materials, which the garage's model of the car
// shares. In ascending price (equal prices in file order), the order of the garage's list. A car
// whose sheet the cars file lacks is logged and left out.
std::vector<KitCar> RegisterKitCars(const std::vector<KitCarEntry>& entries,
                                    std::string_view carsResource = "cars/cars.json");

}  // namespace content
