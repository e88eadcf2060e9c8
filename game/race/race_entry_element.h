#pragma once

#include "engine/core/component.h"

namespace Vrek {

// The column a cell of a result table shows (numbers as the scenes author them).
enum class UIRaceEntryElement {
    Position = 0,
    Name = 1,
    Vehicle = 2,
    BestLap = 3,
    TotalTime = 4,
    Points = 5,
    Gap = 6,
    Nationality = 7,
    TotalSpeed = 8,
    PointsRound1 = 9,
    PointsRound2 = 10,
    PointsRound3 = 11,
    GridsRound1 = 12,
    GridsRound2 = 13,
    GridsRound3 = 14,
};

// The marker on a table cell naming its column; the table binds the cell's text (or image) by it.
class RaceEntryElement : public eng::Component {
public:
    UIRaceEntryElement entryElement = UIRaceEntryElement::Position;
};

}  // namespace Vrek
