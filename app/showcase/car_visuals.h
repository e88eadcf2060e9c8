#pragma once

#include "engine/math/color.h"

namespace eng {
class Entity;
}

namespace content {
struct CarSheet;
}

namespace app {

// Gives a car (an instance of a car template) a painted body with a cabin and four tyres,
// sized from its sheet.
void DressCar(eng::Entity& car, const content::CarSheet& sheet, eng::Color paint);

}  // namespace app
