#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"

// Two switches in the showroom, pressed with the pointer: "MusicSwitch" turns the music on and
// off, "SFXSwitch" the sound effects. A switch that is on sits pressed in (shallower along its z)
// with its lamp lit. Without the sound manager the switches do nothing.
class ModelButtonPress : public eng::Component {
public:
    static constexpr std::string_view kMusicSwitch = "MusicSwitch";
    static constexpr std::string_view kSfxSwitch = "SFXSwitch";

    eng::Handle<eng::Entity> buttonMusic;
    eng::Handle<eng::Entity> buttonSFX;
    eng::Handle<eng::Entity> musicLight;  // lamps with a mesh renderer
    eng::Handle<eng::Entity> sfxLight;
    eng::Handle<eng::Material> lightOnMaterial;
    eng::Handle<eng::Material> lightOffMaterial;

    void Start() override;
    void Update() override;

private:
    void ShowSwitch(const eng::Handle<eng::Entity>& button, const eng::Handle<eng::Entity>& lamp,
                    bool on) const;
};
