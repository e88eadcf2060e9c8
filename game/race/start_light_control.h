#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Vrek {

// The track's start lights. The race switches them; the lamps' material comes with the start
// sequence, which drives it from `lamps`.
class StartLightControl : public eng::Component {
public:
    enum class Lamps { Off, Red, Green };

    static eng::Handle<StartLightControl> instance;

    Lamps lamps = Lamps::Off;

    void Awake() override;
    void Start() override;

    void StartLightsOff();
    void StartLightsGreen();
    void StartLightsRed();
};

}  // namespace Vrek
