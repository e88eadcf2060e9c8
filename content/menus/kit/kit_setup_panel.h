#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"
#include "game/vehicles/physics/qel_car_custom_setup_menu.h"

namespace content {

// Ties the set-up panel's five sliders to the values of its set-up component: a slider moved by
// the player sets its value, and a value changed by a preset or a load shows on its slider. In the
// order brake bias, spring stiffness, handling bias, steering angle, engine.
class KitSetupPanel : public eng::Component {
public:
    eng::Handle<Dravo::QelCarCustomSetupMenu> setup;
    std::array<eng::Handle<eng::Slider>, 5> sliders;

    void Start() override;
    void Update() override;

private:
    float* Value(size_t slider) const;
};

}  // namespace content
