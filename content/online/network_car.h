#pragma once

namespace eng {
class Entity;
}

namespace content {

struct CarSheet;

// Makes the online mode's networked car from a car sheet: the car's physics and its camera
// markers (each also an online marker of the same view), a networked object with a networked
// transform, the network input with its driver and car camera, the collision push, the velocity
// history, the camera node behind and above the car, and the tag "Player". Stored as
// "OnlineVehicles/<name>".
eng::Entity& BuildNetworkCarTemplate(const CarSheet& sheet);

}  // namespace content
