#include "game/race/race_entry.h"

#include <iterator>

#include "engine/core/transform.h"
#include "game/race/race_entry_element.h"

namespace Vrek {

namespace {

// The row field of each column, in the enumeration's order; the nationality is an image.
constexpr EntryInfo::TextRef EntryInfo::*kTextCells[] = {
    &EntryInfo::position,
    &EntryInfo::name,
    &EntryInfo::vehicle,
    &EntryInfo::bestLap,
    &EntryInfo::totalTime,
    &EntryInfo::totalPoints,
    &EntryInfo::gap,
    nullptr,
    &EntryInfo::speedtrapSpeed,
    &EntryInfo::pointsRound1,
    &EntryInfo::pointsRound2,
    &EntryInfo::pointsRound3,
    &EntryInfo::gridsRound1,
    &EntryInfo::gridsRound2,
    &EntryInfo::gridsRound3,
};
constexpr int kColumns = static_cast<int>(std::size(kTextCells));

// Active within the row: the marker, its object and every object up to the row. The row itself
// may sit on a page not shown yet.
bool ActiveInRow(const RaceEntryElement& marker, const eng::Entity& row) {
    if (!marker.IsEnabled()) return false;
    for (const eng::Transform* t = &marker.GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->GetEntity() == &row) return true;
        if (!t->GetEntity().ActiveSelf()) return false;
    }
    return false;
}

}  // namespace

void RaceEntry::Setup() {
    raceEntry.clear();
    for (size_t k = 0; k < Entries.size(); ++k) {
        raceEntry.emplace_back();
        if (const eng::Entity* row = Entries[k].Get()) SetupEntry(*row, k);
    }
}

void RaceEntry::SetupEntry(const eng::Entity& entry, size_t index) {
    if (index >= raceEntry.size()) return;
    EntryInfo& info = raceEntry[index];
    for (const RaceEntryElement* marker : entry.GetComponentsInChildren<RaceEntryElement>(true)) {
        if (!ActiveInRow(*marker, entry)) continue;
        const int column = static_cast<int>(marker->entryElement);
        if (column < 0 || column >= kColumns) continue;
        if (marker->entryElement == UIRaceEntryElement::Nationality) {
            if (eng::Image* image = marker->GetComponent<eng::Image>()) {
                image->SetEnabled(false);
                info.nationality = image;
            }
            continue;
        }
        if (eng::Text* text = marker->GetComponent<eng::Text>()) {
            text->SetText("");
            info.*kTextCells[column] = text;
        }
    }
}

}  // namespace Vrek
