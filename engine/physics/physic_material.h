#pragma once

#include <string>

namespace eng {

// How two materials' values meet: the higher of the two modes wins (Average < Minimum <
// Multiply < Maximum).
enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface values of a collider. Bullet has one friction coefficient, so contacts use
// dynamicFriction; staticFriction is kept for content that reads it.
struct PhysicMaterial {
    std::string name = "Default";
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;
};

// Combines two coefficients by the stronger of the two modes.
float CombineMaterialValue(float a, MaterialCombine modeA, float b, MaterialCombine modeB);

}  // namespace eng
