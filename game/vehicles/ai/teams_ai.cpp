/*
 * Keeps each team's internal order: Start gathers the racers sharing this car's track code, and
 * Update re-ranks them each frame.
 */
#include "game/vehicles/ai/teams_ai.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/math/insertion_sort.h"
#include "game/race/statistics.h"

namespace Vrek {

void TeamsAI::Awake() {
    stats = GetComponent<Statistics>();
}

void TeamsAI::Start() {
    const Statistics* own = stats.Get();
    if (own != nullptr) teamCode = own->racerDetails.trackCode;
    teamMates.clear();
    for (Statistics* racer : eng::Entity::FindObjectsOfType<Statistics>()) {
        if (racer->racerDetails.trackCode == teamCode) teamMates.emplace_back(racer);
    }
    currentRacersInTeam = static_cast<int>(teamMates.size());
}

void TeamsAI::Update() {
    RankTeam();
}

void TeamsAI::RankTeam() {
    // Handles to destroyed cars go first, because the sort dereferences every mate.
    std::erase_if(teamMates, [](const eng::Handle<Statistics>& mate) { return !mate; });
    eng::InsertionSort(teamMates.begin(), teamMates.end(),
                       [](const eng::Handle<Statistics>& a, const eng::Handle<Statistics>& b) {
                           return a->rank < b->rank;
                       });
    int teamRank = 1;
    for (const auto& mate : teamMates)
        mate->teamRank = teamRank++;
    // Removal comes after ranking, so a mate knocked out this frame still takes a place. With the
    // second of three out, the ranks are 1, 2, 3 now and the last mate moves up to 2 next frame.
    std::erase_if(teamMates, [](const eng::Handle<Statistics>& mate) { return mate->knockedOut; });
    if (const Statistics* own = stats.Get()) teamRankShow = own->teamRank;
    currentRacersInTeam = static_cast<int>(teamMates.size());
}

}  // namespace Vrek
