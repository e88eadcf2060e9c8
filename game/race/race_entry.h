#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "game/race/entry_info.h"

namespace Vrek {

// The base of the race scene's result tables: the rows are scene objects whose cells carry a
// marker naming their column (RaceEntryElement), bound once to row records when the HUD is made.
class RaceEntry : public eng::Component {
public:
    // The table's rows, top to bottom.
    std::vector<eng::Handle<eng::Entity>> Entries;
    // The bound rows, in the same order.
    std::vector<EntryInfo> raceEntry;

    // Binds every row afresh (a second call replaces the rows, never adds to them).
    void Setup();
    // Binds the cells of `entry` to row record `index`: each active marker below the row, in
    // the engine's order (a later marker of a column wins), its text emptied or its image
    // disabled. Markers of no known column are skipped.
    void SetupEntry(const eng::Entity& entry, size_t index);

    // How many rows a fill of `count` records writes.
    size_t RowsFor(size_t count) const { return std::min(count, raceEntry.size()); }
};

// Writes a cell when the row has it.
inline void SetCell(const EntryInfo::TextRef& cell, std::string_view text) {
    if (cell) cell->SetText(text);
}

}  // namespace Vrek
