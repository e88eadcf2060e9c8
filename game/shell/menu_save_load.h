#pragma once

#include "engine/core/component.h"

// The backup screen's buttons; without a cloud component they do nothing.
class MenuSaveLoad : public eng::Component {
public:
    void SaveToTheCloud();
    void RestoreFromTheCloud();
};
