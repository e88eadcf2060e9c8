#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "game/championships/teams_championship_racer.h"

namespace Vrek {

// A team asset. Its key everywhere (stored choice, draw, unlock flag) is the asset's name, not
// the display name `teamsName`.
class TeamsDrivers : public eng::Asset {
public:
    using eng::Asset::Asset;

    // A run-time copy with its own racer records; car templates and logo stay shared, so
    // shuffling or scoring the copy never changes the asset.
    std::unique_ptr<TeamsDrivers> Copy() const;

    std::string teamsName;
    bool isPlayer = false;
    bool demoDerbyTeam = false;
    eng::Handle<eng::Texture> teamLogo;
    std::vector<TeamsChampionshipRacer> teamschampionshipRacers;
};

}  // namespace Vrek
