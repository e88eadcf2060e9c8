#pragma once

#include "engine/core/component.h"

// Pushes a networked car on a collision, by the collision's relative velocity over the step (on
// the host, which simulates the car).
class NetworkVehicle : public eng::Component {
public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};
