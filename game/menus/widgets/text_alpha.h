#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace Vrek {

// A text that starts empty whatever it was built with (a prompt's line, filled when it shows).
class TextAlpha : public eng::Component {
public:
    float fadeSpeed = 2;  // kept for the scenes; the text does not fade
    eng::Handle<eng::Text> text;

    void Start() override;
};

}  // namespace Vrek
