#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A title and its logo pulsing from white to black and back every two seconds.
class UITextColourChange : public eng::Component {
public:
    eng::Color lerpedColor = eng::Color::White();
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Image> logoImage;

    void Update() override;
};
