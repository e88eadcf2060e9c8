#pragma once

#include "engine/core/handle.h"
#include "game/race/race_entry.h"

namespace Vrek {

// The starting grid of a single-driver championship: each driver's slot in the first three
// rounds, counted from 1.
class QelGridPanel : public RaceEntry {
public:
    static eng::Handle<QelGridPanel> instance;

    void Awake() override;
    void Start() override;

    // Fills the rows from the championship's racers; nothing without a race and a championship.
    void UpdateChampionshipGridsUI();
};

}  // namespace Vrek
