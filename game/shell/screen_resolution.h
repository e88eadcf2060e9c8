#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.h"

// Prepares the device and the stored settings at launch: the race options of the kit menu left
// over from the last run are deleted (the other hand-off keys stay), and the screen never dims.
class ScreenResolution : public eng::Component {
public:
    static constexpr std::array<std::string_view, 5> kDeletedKeys = {
        "DontUseRedLights", "RaceType", "DontGetAgro", "Laps", "Opponents"};

    void Awake() override;
    void Start() override;
};
