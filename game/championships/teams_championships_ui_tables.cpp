/*
 * Draws the two chalkboards from the manager's records. The group tables read the cloned lists,
 * which can be sorted by points without disturbing the manager's order, while the pairings and the
 * bracket read the manager directly. A round's results flow through ShowRoundResults: the manager
 * brings its points and totals up to date, then RefreshGroupTotals sorts the clones and redraws.
 * Group g means the same group in every helper array, so lists and text rows can be walked side by
 * side.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/math/color.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/common/widget_helpers.h"

namespace Vrek {

using widgets::SetPicture;
using widgets::SetText;
using namespace KnockoutBracket;

namespace {

using Rows = std::array<HubText, 4>;
using LogoRows = std::array<HubImage, 4>;

// Stands in the bracket wherever the round that decides the place has not been completed.
constexpr const char* kWinner = "Winner";

// Which entries of its group each pairing slot shows in a group round, and what the slots' points
// are: slots 0 v 1 and 2 v 3.
struct RoundMatchups {
    // Indexes into the manager's group, not into the sorted clone, so the pairings do not shift as
    // the standings change.
    std::array<size_t, 4> entries;
    // A pointer to member, so one loop can read whichever round's points field applies.
    int TeamsChampionshipTeams::*points;
    HubImage TeamsChampionshipsUI::*image;
};

// Over the three rounds each of a group's six possible pairs meets exactly once: 0 v 3 and 1 v 2,
// then 0 v 2 and 1 v 3, then 0 v 1 and 2 v 3.
constexpr std::array<RoundMatchups, 3> kRoundMatchups{{
    {{0, 3, 1, 2}, &TeamsChampionshipTeams::teamsPointsR1, &TeamsChampionshipsUI::day1Round1Image},
    {{0, 2, 1, 3}, &TeamsChampionshipTeams::teamsPointsR2, &TeamsChampionshipsUI::day1Round2Image},
    {{0, 1, 2, 3}, &TeamsChampionshipTeams::teamsPointsR3, &TeamsChampionshipsUI::day1Round3Image},
}};

// This and the four helpers below return pointers into the hub's own fields, in group order, so
// writing through them changes the widgets' rows directly.
std::array<Rows*, 4> GroupRows(TeamsGroups& groups) {
    return {&groups.group1Teams, &groups.group2Teams, &groups.group3Teams, &groups.group4Teams};
}
std::array<Rows*, 4> TotalRows(TeamsTotalPoints& totals) {
    return {&totals.totalPointsGroup1, &totals.totalPointsGroup2, &totals.totalPointsGroup3,
            &totals.totalPointsGroup4};
}
std::array<Rows*, 4> MatchupRows(TeamsMatchups& matchups) {
    return {&matchups.matchupGroup1, &matchups.matchupGroup2, &matchups.matchupGroup3,
            &matchups.matchupGroup4};
}
std::array<Rows*, 4> PointsRows(TeamsMatchupsPoints& points) {
    return {&points.pointsRoundGroup1, &points.pointsRoundGroup2, &points.pointsRoundGroup3,
            &points.pointsRoundGroup4};
}
std::array<LogoRows*, 4> LogoRowsOf(TeamsMatchupsLogos& logos) {
    return {&logos.logosRoundGroup1, &logos.logosRoundGroup2, &logos.logosRoundGroup3,
            &logos.logosRoundGroup4};
}

// A group that is too short and an empty entry both come back as null, which lets callers skip a
// row with one test.
const TeamsChampionshipTeams* At(const TeamsChampionshipTeamsList& group, size_t entry) {
    return entry < group.size() ? group[entry].get() : nullptr;
}

std::string AssetName(const TeamsChampionshipTeams* team) {
    return team != nullptr && team->team ? team->team->Name() : std::string();
}

}  // namespace

std::array<TeamsChampionshipTeamsList*, 4> TeamsChampionshipsUI::Clones() {
    return {&teamsGroup1Clone, &teamsGroup2Clone, &teamsGroup3Clone, &teamsGroup4Clone};
}

// Without a manager the array holds four null pointers, not an empty list. Callers must check the
// manager or each pointer before dereferencing.
std::array<TeamsChampionshipTeamsList*, 4> TeamsChampionshipsUI::ManagerGroups() const {
    TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return {};
    return manager->Groups();
}

// Teams are matched by asset name, so a record with no team asset is never the player's.
bool TeamsChampionshipsUI::IsPlayersTeam(const TeamsChampionshipTeams& team) const {
    return team.team && team.team->Name() == runtime_.playerTeam;
}

void TeamsChampionshipsUI::SetTeamName(const HubText& text,
                                       const TeamsChampionshipTeams* team) const {
    if (!text) return;
    // A missing team writes an empty name. The colour is set every time, because a row that held
    // the player's team may now hold another.
    text->SetText(AssetName(team));
    text->SetColor(team != nullptr && IsPlayersTeam(*team) ? kPlayerColour : eng::Color::White());
}

// Replaces the clones' contents and also their order, so sorting has to follow it. A missing group
// leaves an empty clone.
void TeamsChampionshipsUI::CloneGroupsForUI() {
    const auto groups = ManagerGroups();
    const auto clones = Clones();
    for (size_t g = 0; g < clones.size(); ++g)
        *clones[g] = groups[g] != nullptr ? *groups[g] : TeamsChampionshipTeamsList{};
}

void TeamsChampionshipsUI::ReOrderClonedGroups() {
    for (TeamsChampionshipTeamsList* clone : Clones()) {
        // Highest total first, and the stable sort keeps teams level on points in the order they
        // already had. Totals of 4, 7, 7, 2 become entries 1, 2, 0, 3. That order also settles
        // ties for qualification, since CheckIfQualified takes the first two entries.
        std::stable_sort(clone->begin(), clone->end(), [](const auto& a, const auto& b) {
            return a && b && a->totalTeamsPoints > b->totalTeamsPoints;
        });
    }
}

void TeamsChampionshipsUI::AddTotalPoints() {
    const auto clones = Clones();
    const auto rows = TotalRows(teamsTotalPoints);
    for (size_t g = 0; g < clones.size(); ++g) {
        for (size_t row = 0; row < rows[g]->size(); ++row) {
            // Rows with no team behind them keep the text they had.
            if (const TeamsChampionshipTeams* team = At(*clones[g], row))
                SetText((*rows[g])[row], std::to_string(team->totalTeamsPoints));
        }
    }
}

void TeamsChampionshipsUI::UpdateGroupsUI() {
    const auto clones = Clones();
    const auto rows = GroupRows(teamsGroups);
    for (size_t g = 0; g < clones.size(); ++g) {
        for (size_t row = 0; row < rows[g]->size(); ++row) {
            if (const TeamsChampionshipTeams* team = At(*clones[g], row))
                SetTeamName((*rows[g])[row], team);
        }
    }
}

void TeamsChampionshipsUI::UpdateRoundMatchupsUI() {
    const TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    const int round = manager->roundIndex;
    // Guards the lookups in kRoundMatchups below, and so depends on kGroupRounds being no larger
    // than that table's three rows.
    const bool groupRound = round >= 0 && round < kGroupRounds;
    const auto groups = ManagerGroups();
    const auto names = MatchupRows(teamsMatchups);
    const auto points = PointsRows(teamsMatchupPoints);
    const auto logos = LogoRowsOf(teamsMatchupLogos);
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t slot = 0; slot < 4; ++slot) {
            // From the knockout on, every slot shows the group's winner and no points.
            const size_t entry =
                groupRound ? kRoundMatchups[static_cast<size_t>(round)].entries[slot] : 0;
            // In round index 1, slots 0 to 3 take entries 0, 2, 1, 3 and show teamsPointsR2.
            const TeamsChampionshipTeams* team = At(*groups[g], entry);
            if (team == nullptr) continue;
            SetTeamName((*names[g])[slot], team);
            if (team->team) SetPicture((*logos[g])[slot], team->team->teamLogo);
            if (groupRound)
                SetText((*points[g])[slot],
                        std::to_string(team->*kRoundMatchups[static_cast<size_t>(round)].points));
        }
    }
    // Enables only the current round's picture and disables the others; from the knockout on, none
    // is enabled. Absent pictures are skipped.
    for (size_t r = 0; r < kRoundMatchups.size(); ++r) {
        if (const HubImage& image = this->*kRoundMatchups[r].image)
            image->SetEnabled(groupRound && static_cast<size_t>(round) == r);
    }
}

void TeamsChampionshipsUI::RefreshGroupTotals() {
    // The sort must come first: totals and names are written by separate passes over the clones,
    // and a row matches only if both see the same order.
    ReOrderClonedGroups();
    AddTotalPoints();
    UpdateGroupsUI();
    UpdateRoundMatchupsUI();
}

void TeamsChampionshipsUI::ShowRoundResults() {
    TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    manager->ShowRound1Results();
    manager->AddPlayersTeamsRacePoints();
    manager->CalculateTotalPoints();
    // The clones hold the manager's own records, so the new totals are visible without cloning
    // again. They must be calculated before this call, which sorts by them.
    RefreshGroupTotals();
}

void TeamsChampionshipsUI::UpdateKnockoutTounamentUI() {
    const TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    const auto seed = [manager](Seed s) { return manager->SeedTeam(s); };
    // Sets the text alone, so the player's team is not picked out in yellow on the bracket as it
    // is in the tables.
    const auto name = [](const HubText& text, const TeamsChampionshipTeams* team) {
        SetText(text, AssetName(team));
    };
    auto& bracket = knockoutStagesUIElements;
    // Slot order on the board. Slots 0 to 3 (A, H, C, F) form the first half and 4 to 7 (E, D, G,
    // B) the second; the search for the finalists below depends on this split.
    constexpr std::array<Seed, 8> kQuarterFinalSlots{Seed::A, Seed::H, Seed::C, Seed::F,
                                                     Seed::E, Seed::D, Seed::G, Seed::B};
    for (size_t i = 0; i < kQuarterFinalSlots.size(); ++i)
        name(bracket.round1Teams[i], seed(kQuarterFinalSlots[i]));

    const int round = manager->roundIndex;
    // Before the semi-finals every place reads "Winner". Afterwards one seed of each pair is
    // enough to ask the manager who won it, and a null answer writes an empty name.
    for (size_t pair = 0; pair < bracket.round2Teams.size(); ++pair) {
        if (round >= kSemiFinals)
            name(bracket.round2Teams[pair],
                 manager->QuarterFinalWinner(kQuarterFinalPairs[pair].first));
        else
            SetText(bracket.round2Teams[pair], kWinner);
    }

    // Each finalist is the last of its half's four teams found holding the semi-final flag; a half
    // where none holds it keeps its text.
    for (size_t half = 0; half < bracket.round3Teams.size(); ++half) {
        if (round < kFinal) {
            SetText(bracket.round3Teams[half], kWinner);
            continue;
        }
        const TeamsChampionshipTeams* finalist = nullptr;
        // Half 0 looks at slots 0 to 3 and half 1 at slots 4 to 7.
        for (size_t i = 4 * half; i < 4 * half + 4; ++i) {
            const TeamsChampionshipTeams* team = seed(kQuarterFinalSlots[i]);
            if (team != nullptr && team->wonTournamentR2) finalist = team;
        }
        if (finalist != nullptr) name(bracket.round3Teams[half], finalist);
    }

    if (round < kAfterTheFinal) {
        SetText(bracket.winningTeam[0], kWinner);
        return;
    }
    // The same search as for the finalists, but through all of kSeedOrder: the last team found
    // with the final's flag is shown, and with none the text stays as it was.
    const TeamsChampionshipTeams* champion = nullptr;
    for (const Seed s : kSeedOrder) {
        const TeamsChampionshipTeams* team = seed(s);
        if (team != nullptr && team->wonTournamentR3) champion = team;
    }
    if (champion != nullptr) name(bracket.winningTeam[0], champion);
}

}  // namespace Vrek
