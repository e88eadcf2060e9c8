/*
 * Takes the championship from one round to the next and settles how it ends. NextRound handles the
 * group stage and LoadNextKnockoutRound the bracket. Both first call CheckIfQualified, which turns
 * the manager's roundsComplete, the order of the cloned groups and the teams' win flags into the
 * qualification flags the two then branch on. The manager's own NextRound makes the move, and its
 * result is kept inverted in runtime_.lastSaveFailed. A title is staged into the same save batch
 * as the final's move and goes to the game services only after that call. The pass-throughs do
 * nothing, or return false, without a manager.
 */
#include <array>
#include <utility>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/common/widget_helpers.h"
#include "game/shell/player_info.h"
#include "game/shell/zekro_game_services.h"

namespace Vrek {

namespace Key = ChampionshipKeys;
using widgets::Show;
using namespace KnockoutBracket;

namespace {

// Each championship's title and the achievement it earns.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kTitleAchievements{{
    {"Huntly Champs", "huntlysschamps"},
    {"Palmerston North Champs", "palmysschamps"},
    {"North Island Champs", "northislandsschamps"},
    {"Hawkes Bay Derby Champs", "HawkesBayDerbyChamps"},
    {"Wellington Derby Champs", "WellingtonDerbyChamps"},
    {"Kihikihi Champs", "kihikihisschamps"},
    {"Paradise Valley Champs", "rotoruasschamps"},
    {"Top Of The South Derby Champs", "TopSouthDerbyChamps"},
    {"Gisborne Derby Champs", "GisborneDerbyChamps"},
    {"Top Of The South Champs", "topofsouthssschamps"},
    {"Hawkes Bay Champs", "hawkesbaysschamps"},
    {"Meeanee Derby Champs", "MeeaneeDerbyChamps"},
    {"Huntly Derby Champs", "HuntlyDerbyChamps"},
    {"Paradise Valley Derby Champs", "ParadiseValleyDerbyChamps"},
    {"Auckland Champs", "aucklandsschamps"},
    {"River & Sea Champs", "riverseasschamps"},
    {"East Coast Derby Champs", "EastCoastDerbyChamps"},
    {"River & Sea Derby Champs", "River&SeaDerbyChamps"},
    {"NZ Derby Champs", "NZDerbyChamps"},
    {"Meeanee Champs", "meeaneesschamps"},
    {"BOP Derby Champs", "BOPDerbyChamps"},
    {"Waikato Champs", "waikatosschamps"},
    {"East Coast Champs", "eastcoastsschamps"},
    {"Kihikihi Derby Champs", "KihikihiDerbyChamps"},
    {"Wanganui Champs", "wanganuissschamps"},
    {"Wellington Champs", "wellingtonssschamps"},
    {"Wanganui Derby Champs", "WanganuiDerbyChamps"},
    {"South Island Derby Champs", "SouthIslandDerbyChamps"},
    {"Gisborne Champs", "gisbornesschamps"},
    {"Bay of Plenty Champs", "bopsschamps"},
    {"South Island Champs", "southislandsschamps"},
    {"Auckland Derby Champs", "AucklandDerbyChamps"},
    {"NZ Teams Champs", "nzsschamps"},
    {"Palmerston North Derby Champs", "PalmerstonNorthDerbyChamps"},
    {"King Country Derby Champs", "KingCountryDerbyChamps"},
    {"Teams Nationals", "nationalssschamps"},
    {"King Country Champs", "kingcountrysschamps"},
    {"Teams Nationals Derby Champs", "TeamsNationalsDerbyChamps"},
    {"North Island Derby Champs", "NorthIslandDerbyChamps"},
    {"Waikato Derby Champs", "WaikatoDerbyChamps"},
}};

// Each title is worth this share of "brilliantracing", in single precision as reported.
constexpr float kBrilliantRacingPerTitle = 33.4f;

// Positions in the manager's reward list. Both users compare them with the list's size first, so a
// championship with a shorter list pays 0 instead of reading past its end.
constexpr size_t kTitleReward = 0;
constexpr size_t kLostFinalReward = 1;

}  // namespace

// A linear search by exact name. The returned view points at a string literal, so it stays valid
// for as long as the program runs. "Huntly Champs" gives "huntlysschamps", while "huntly champs"
// matches nothing and gives an empty view.
std::string_view TeamsChampionshipsUI::TitleAchievement(std::string_view championshipName) {
    for (const auto& [name, id] : kTitleAchievements) {
        if (name == championshipName) return id;
    }
    return {};
}

// --- Pass-throughs to the manager ----------------------------------------------------------------

void TeamsChampionshipsUI::SimulateRound() {
    TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    // The round index picks the manager's simulation: 0 to 2 are the group rounds, the named
    // constants the knockout ones. Any other index, such as the one after the final, simulates
    // nothing.
    switch (manager->roundIndex) {
        case 0:
            manager->SimulateRound1();
            break;
        case 1:
            manager->SimulateRound2();
            break;
        case 2:
            manager->SimulateRound3();
            break;
        case kQuarterFinals:
            manager->TournamentRound1Simulation();
            break;
        case kSemiFinals:
            manager->TournamentRound2Simulation();
            break;
        case kFinal:
            manager->TournamentRound3Simulation();
            break;
        default:
            break;
    }
}

void TeamsChampionshipsUI::CalculateRoundPoints() {
    if (TeamsChampionshipManager* manager = Manager()) manager->CalculateRoundPoints();
}

void TeamsChampionshipsUI::TotalSimulatedTournamentPoints() {
    if (TeamsChampionshipManager* manager = Manager()) manager->TournamentRoundPoints();
}

void TeamsChampionshipsUI::ReorderTournamentGroup() {
    if (TeamsChampionshipManager* manager = Manager()) manager->ReOrderGroupsForTournament();
}

bool TeamsChampionshipsUI::StartChampionshipRace() {
    TeamsChampionshipManager* manager = Manager();
    // Without a manager this is false, the same answer as a start the manager turned down, so a
    // caller cannot tell the two apart.
    return manager != nullptr && manager->StartChampionshipRace();
}

bool TeamsChampionshipsUI::StartKnockoutTournamentRace() {
    TeamsChampionshipManager* manager = Manager();
    return manager != nullptr && manager->StartKnockoutTournamentRace();
}

// --- Qualification and the rounds ----------------------------------------------------------------

void TeamsChampionshipsUI::CheckIfQualified() {
    // Must run while roundsComplete still counts the rounds just raced and after the clones have
    // been sorted, because a team's position in its clone is read as its rank. The flags are only
    // ever raised here, never lowered.
    const TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    const auto qualified = [](bool& flag) {
        flag = true;
        eng::Log::Info("QUALIFIED!");
    };
    // Each count tests one flag. After 3 rounds the player's team at entry 0 or 1 of its group
    // qualifies and at entry 2 does not. After 4, 5 and 6 the position no longer matters, only the
    // team's own R1, R2 or R3 win flag. After 1 or 2 rounds nothing is set.
    const int races = manager->roundsComplete;
    for (const TeamsChampionshipTeamsList* group : Clones()) {
        for (size_t entry = 0; entry < group->size(); ++entry) {
            const TeamsChampionshipTeams* team = (*group)[entry].get();
            if (team == nullptr || !IsPlayersTeam(*team)) continue;
            if (races == 3 && entry <= 1) qualified(roundRobinQualified);
            if (races == 4 && team->wonTournamentR1) qualified(semifinalsQualified);
            if (races == 5 && team->wonTournamentR2) qualified(finalQualified);
            if (races == 6 && team->wonTournamentR3) qualified(wonChampionship);
        }
    }
}

void TeamsChampionshipsUI::NextRound() {
    TeamsChampionshipManager* manager = Manager();
    // Offered with a group round's results only, and once: the state moves on with it.
    if (manager == nullptr || Busy() || runtime_.ending != Ending::None ||
        state != State::roundRobinresults)
        return;
    // Has to come before the test of roundRobinQualified below, which would otherwise still hold
    // its initial false after the third round.
    CheckIfQualified();
    if (manager->roundsComplete > 2) {
        if (!roundRobinQualified) {
            // Failing to qualify ends the championship here: the saved data goes, the manager is
            // not moved on, and the state stays on the results.
            DeleteSavedChampionshipData();
            EndChampionship(Ending::NotQualified);
            return;
        }
        // The groups are put in tournament order before the manager moves on and before the
        // bracket is drawn from its seeds.
        ReorderTournamentGroup();
        state = State::knockoutTournament;
        // A failed save does not hold the round back. The result is only remembered, and it is set
        // before the saving panel starts below.
        runtime_.lastSaveFailed = !manager->NextRound();
        UpdateKnockoutTounamentUI();
        UpdateUI();
        // Twice the configured speed: the default fadeSpeed of 0.5 gives 1.
        StartFade(ScreenFadeInFadeOut(fadeSpeed * 2));
        StartRoutine(SavingPanel());
        Show(roundRobinSuccessPanel, true);
        return;
    }
    // Rounds one and two come here whatever the player's standing, since qualification is judged
    // only once three rounds are complete.
    state = State::roundRobinMatchups;
    runtime_.lastSaveFailed = !manager->NextRound();
    UpdateRoundMatchupsUI();
    UpdateUI();
    StartFade(ScreenFadeInFadeOut(fadeSpeed * 2));
    StartRoutine(SavingPanel());
}

void TeamsChampionshipsUI::LoadNextKnockoutRound() {
    TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    // Fills the flags that out and title are worked out from, so it must stay ahead of them.
    CheckIfQualified();
    const int races = manager->roundsComplete;
    // Each stage tests only the flag earned by the round just finished. With races at kSemiFinals
    // and semifinalsQualified false, the player is out; with it true, neither out nor title holds
    // and the batch goes to the manager empty.
    const bool out = (races == kSemiFinals && !semifinalsQualified) ||
                     (races == kFinal && !finalQualified) ||
                     (races == kAfterTheFinal && !wonChampionship);
    const bool title = races == kAfterTheFinal && wonChampionship;
    // The round's move and the end of the championship are one write: a stop can leave neither
    // a lost championship that can be continued nor a title without its prize.
    eng::SaveBatch ending;
    // Only the final pays a reward, to winner and loser alike. A team beaten in an earlier
    // knockout round gets the lost-championship entries below and no reward.
    if (races == kAfterTheFinal) {
        if (title) {
            StageTitle(ending);
        } else {
            const RaceRewards* lost = manager->teamschampionshipRewards().size() > kLostFinalReward
                                          ? &manager->teamschampionshipRewards()[kLostFinalReward]
                                          : nullptr;
            // The beaten finalist's reward carries currency only: no track to unlock, and false
            // where StageTitle passes true.
            PlayerInfo::SetChampionshipReward(lost != nullptr ? lost->currency : 0, "", false,
                                              manager->isDerbyChamps, ending);
        }
    }
    if (out) ending.Append(Key::LostChampionshipBatch());
    // The batch is moved into the manager's call, so everything that belongs to this save must be
    // staged above this line.
    runtime_.lastSaveFailed = !manager->NextRound(std::move(ending));
    // Unlike NextRound, which always starts the saving panel, the knockout starts it only when the
    // save failed.
    if (runtime_.lastSaveFailed) StartRoutine(SavingPanel());
    if (out) {
        eng::Log::Info(Key::kEndedLogLine);
        EndChampionship(Ending::KnockedOut);
    } else if (title) {
        // ReportTitle relies on StageTitle having already raised the title count above, so the
        // report includes the title just won.
        EndChampionship(Ending::Title);
        ReportTitle();
    }
}

// The title's prize beside the final's save: the pending reward with the championship's trophy
// index, the count of titles and the name the ceremony shows.
void TeamsChampionshipsUI::StageTitle(eng::SaveBatch& batch) {
    // Dereferences the manager unchecked. The caller, LoadNextKnockoutRound, has already returned
    // if there is none.
    const TeamsChampionshipManager& manager = *Manager();
    const auto& rewards = manager.teamschampionshipRewards();
    const RaceRewards* prize = rewards.size() > kTitleReward ? &rewards[kTitleReward] : nullptr;
    // Read before the reward is set below. When no index is stored, the value already in
    // PlayerInfo stays.
    if (const auto index = eng::SaveData::TryLoad<int>(Key::kIndex))
        PlayerInfo::championshipTrophyIndex = *index;
    // With no entry for the title in the reward list, the reward is still staged, with 0 currency
    // and no track.
    PlayerInfo::SetChampionshipReward(prize != nullptr ? prize->currency : 0,
                                      prize != nullptr ? prize->trackUnlock : std::string(), true,
                                      manager.isDerbyChamps, batch);
    // The member itself is raised, not just the saved value, because ReportTitle multiplies it
    // afterwards.
    numberTeamsChampWins += 1;
    batch.Save(Key::kNumberTeamsChampsWins, numberTeamsChampWins);
    if (const TeamsChampionshipData* data = manager.teamschampionshipData.Get())
        batch.Save(Key::kWonName, data->championshipName);
}

void TeamsChampionshipsUI::ReportTitle() const {
    const TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) return;
    // One of two achievements, chosen by the kind of championship, is reported in full at every
    // title, not just the first.
    Zekro_GameServices::ReportAchievement(
        manager->isDerbyChamps ? "firstderbychampswin" : "firstsuperstockchampswin", 100);
    // Progress is worked out from the total count instead of being added up: one title reports
    // about 33.4, two about 66.8 and three about 100.2, past the 100 the other reports send. The
    // product is taken in float and only then widened.
    Zekro_GameServices::ReportAchievement(
        "brilliantracing", static_cast<double>(numberTeamsChampWins * kBrilliantRacingPerTitle));
    UnlockAchievements();
}

// The title's own achievement. Its name is saved as "ChampionshipWonName" with the final's round
// (StageTitle), so only the report is left here.
void TeamsChampionshipsUI::UnlockAchievements() const {
    const TeamsChampionshipManager* manager = Manager();
    const TeamsChampionshipData* data =
        manager != nullptr ? manager->teamschampionshipData.Get() : nullptr;
    if (data == nullptr) return;
    // A championship whose name is not in the table simply reports nothing here; the two reports
    // in ReportTitle do not depend on the name.
    if (const std::string_view id = TitleAchievement(data->championshipName); !id.empty())
        Zekro_GameServices::ReportAchievement(id, 100);
}

}  // namespace Vrek
