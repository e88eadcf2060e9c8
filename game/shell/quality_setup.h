#pragma once

#include "engine/core/component.h"

// Frames are paced at 60 per second by the clock, without vertical sync.
class QualitySetup : public eng::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    void Start() override;
};
