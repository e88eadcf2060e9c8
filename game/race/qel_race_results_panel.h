#pragma once

#include <string>

#include "game/race/race_entry.h"

namespace Vrek {

// The race result of a single-driver championship round: position, driver, car, best lap, race
// time and the gap to the winner, one row per championship car in order of rank.
class QelRaceResultsPanel : public RaceEntry {
public:
    static constexpr const char* kNoTime = "--:--.---";
    static constexpr const char* kNoGap = "--:--:---";
    static constexpr const char* kOut = "DNF";

    // Fills the rows. The championship's records are car templates, which never race: the times
    // and whether a car finished come from the live car of the record's name.
    void UpdateRaceResults();
    // "+ s.fff" under a minute, "+ m:ss.fff" from a minute on; a negative gap reads as 0.
    static std::string GapText(float seconds);
};

}  // namespace Vrek
