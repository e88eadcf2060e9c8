#pragma once

#include "engine/core/component.h"

namespace Vrek {

// A trigger volume before a bend: an AI car inside it holds its speed to targetSpeed (m/s).
class Brakezone : public eng::Component {
public:
    float targetSpeed = 50;
};

}  // namespace Vrek
