#pragma once

#include <vector>

#include "content/menus/kit/kit_cars.h"

namespace Vrek {
class MenuManager;
}

namespace content {

// The garage in the scene being built: a lit hall with the turntable in the middle, the model of
// every car on it (the menu shows one at a time), a title on the back wall, and the main camera
// orbiting the turntable. Gives `menu` its cars.
void BuildKitGarage(Vrek::MenuManager& menu, const std::vector<KitCar>& cars);

}  // namespace content
