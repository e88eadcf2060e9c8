#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vec2.h"

namespace Qel {

// Holds the display's size for the resolution settings, which render at fractions of it. The
// first holder of the run is kept across loads; every holder becomes the instance for its scene.
// Each records the display's own size, never the render size of the moment, so resolution
// changes do not compound from one visit to the next.
class NativeScreenResolution : public eng::Component {
public:
    static eng::Handle<NativeScreenResolution> instance;
    static bool created;

    eng::Vec2 screenSize;

    void Awake() override;

    // The instance's size; without one, the display's size with a warning.
    static eng::Vec2 NativeSize();
    static eng::Vec2 DisplaySize();
};

}  // namespace Qel
