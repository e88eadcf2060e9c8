#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

// Turns its widget clockwise on screen while it is shown (a loading panel's spinner).
class LoadingSpinner : public eng::Component {
public:
    eng::Handle<eng::RectTransform> rectComponent;  // its own, taken before the first frame
    float rotateSpeed = 100;                        // degrees per second

    void Start() override;
    void Update() override;
};
