#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

// Shows "Version: " and the application's version.
class UIVersionNumber : public eng::Component {
public:
    eng::Handle<eng::Text> versionText;

    void Start() override;
};
