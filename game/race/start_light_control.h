#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Vrek {

// The track's start lights. Every lamp shares one material, lit through its emission, so a switch
// changes them all at once. Red on the grid, off while the numbers count down, green at "GO".
class StartLightControl : public eng::Component {
public:
    enum class Lamps { Off, Red, Green };

    static constexpr std::string_view kEmissionKeyword = "_EMISSION";
    static constexpr std::string_view kEmissionMap = "_EmissionMap";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    static eng::Handle<StartLightControl> instance;

    eng::Handle<eng::Material> startLightMaterial;
    eng::Handle<eng::Texture> offEmissiveTexture;
    eng::Handle<eng::Texture> grnEmissiveTexture;
    eng::Handle<eng::Texture> redEmissiveTexture;
    // What the lamps show, as last switched.
    Lamps lamps = Lamps::Off;

    void Awake() override;
    void Start() override;

    void StartLightsOff();
    void StartLightsGreen();
    void StartLightsRed();

private:
    void Light(const eng::Handle<eng::Texture>& map, eng::Color colour);
};

}  // namespace Vrek
