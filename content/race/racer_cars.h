#pragma once

#include "content/cars/car_templates.h"
#include "engine/math/color.h"
#include "game/race/racer_details.h"

namespace eng {
class Entity;
}

namespace content {

struct CarSheet;

// A race car's template: the car in `paint` with its driver's details, its progress record and
// tracker, tagged "Player" or "Opponent", and for the AI its driver.
eng::Entity& BuildRacerCar(const CarSheet& sheet, CarRole role, eng::Color paint,
                           const Vrek::RacerDetails& details);

}  // namespace content
