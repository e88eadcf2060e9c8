#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace content::ui {

// Shows on its own text widget what `source` says: one value the game writes to one widget, shown
// on a second screen too.
class TextMirror : public eng::Component {
public:
    eng::Handle<eng::Text> source;

    // After the frame's updates, so it follows what they wrote.
    void LateUpdate() override;
};

}  // namespace content::ui
