#pragma once

#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/race/race_entry.h"

namespace Vrek {

// The standings of a single-driver championship: position, driver, car, total points and the
// points of the first three rounds, with the round being raced ("2/5").
class QelChampionshipResultsPanel : public RaceEntry {
public:
    static eng::Handle<QelChampionshipResultsPanel> instance;

    eng::Handle<eng::Text> championshipRound;

    void Awake() override;
    void Start() override;

    // Fills the rows from the race's standings; the race's end calls it.
    void UpdateChampionshipResults();
};

}  // namespace Vrek
