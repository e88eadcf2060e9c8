#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"

namespace Vrek {

// An orbit camera around a showroom's object: one finger (or the mouse, which the front end
// reports as a finger) drags it round, the scroll wheel zooms, and it eases towards where it is
// sent. It starts looking from yaw -4 and pitch 18; the pitch stays within its limits.
class MenuCamera : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    float zoomMultiplier = 8;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;  // degrees
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float newDistance = 0;  // the distance wanted
    bool orbit = false;     // orbiting input is active this frame
    bool allowTouchOrbit = false;
    eng::Touch touch;  // the last moving touch
    bool canOrbit = false;
    float distance = 5;
    float x = 0;  // yaw and pitch now, degrees
    float y = 0;
    float velX = 0;  // the yaw and pitch it moves towards
    float velY = 0;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Sends the camera to a yaw and a pitch.
    void SetValues(float a, float b);
    // False while the pointer is over a panel that takes drags itself.
    void MouseOverRectTransform(bool value) { canOrbit = value; }

    // An angle brought within a turn either way, then to the limits.
    static float ClampAngle(float angle, float min, float max);

private:
    void ReadOrbitInput();
};

}  // namespace Vrek
