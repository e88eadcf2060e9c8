#pragma once

#include <string>

namespace eng {
class Entity;
class Transform;
}  // namespace eng

namespace content {

// A car to look at: the drawn parts of a car template (its painted shell, cabin and tyres) in the
// same places, without its body, wheels' physics or race components, so a showroom holds dozens
// of them at no cost. The tyres stand on the ground under the car's origin.
eng::Entity& BuildDisplayCar(const eng::Entity& carTemplate, std::string name,
                             eng::Transform& parent);

}  // namespace content
