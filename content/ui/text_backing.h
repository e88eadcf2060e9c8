#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace content::ui {

// Shows the image on its own object only while `text` says something: a backing that keeps a
// text readable over whatever stands behind it, and leaves no empty box while the text is empty.
class TextBacking : public eng::Component {
public:
    eng::Handle<eng::Text> text;

    // After the frame's updates, so it follows the text they set.
    void LateUpdate() override;
};

}  // namespace content::ui
