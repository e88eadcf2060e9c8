#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

// The kit menu's trophy room: one trophy for each single-driver championship title won, by the
// title flags the race stores. It reads them once, when it starts.
class TrophyRoom : public eng::Component {
public:
    eng::Handle<eng::Entity> rotoruaChampsTrophy;
    eng::Handle<eng::Entity> kihikihiChampsTrophy;
    eng::Handle<eng::Entity> palmyChampsTrophy;
    eng::Handle<eng::Entity> wanganuiChampsTrophy;
    eng::Handle<eng::Entity> gisborneChampsTrophy;
    eng::Handle<eng::Entity> wellingtonChampsTrophy;
    eng::Handle<eng::Entity> northIslandChampsTrophy;
    eng::Handle<eng::Entity> nzGrandPrixTrophy;
    eng::Handle<eng::Entity> world240sTrophy;
    eng::Handle<eng::Entity> global248sTrophy;
    eng::Handle<eng::Entity> nzChampsTrophy;

    // Each trophy shows exactly when its title's flag reads 1.
    void Start() override;
};

}  // namespace Vrek
