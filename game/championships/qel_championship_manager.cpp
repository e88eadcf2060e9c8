/*
 * Carries one championship from its first race to the return to the menu. Awake claims the static
 * instance and installs the hooks, and the first race's AddRacersToList builds the field and draws
 * its grids. Each race then spawns from the stored slots and reports totals through
 * SetPointsForRacer, which keeps the list sorted as standings. LoadNextRound moves roundIndex on,
 * and that index selects the track, the grid field and the points field in use.
 */
#include "game/championships/qel_championship_manager.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/common/car_control.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/shell_hooks.h"

namespace Vrek {

eng::Handle<QelChampionshipManager> QelChampionshipManager::instance;

namespace {

// The two getters below return references, so their empty answers need objects that outlive the
// call.
const std::vector<QelChampionshipRound> kNoRounds;
const std::vector<RaceRewards> kNoRewards;

}  // namespace

QelChampionshipManager* QelChampionshipManager::Current() {
    QelChampionshipManager* current = instance.Get();
    return current != nullptr && !current->IsDestroyed() ? current : nullptr;
}

void QelChampionshipManager::Awake() {
    // A second manager removes its own entity and returns before it can replace the instance or
    // install hooks, so the running championship keeps its field and points.
    if (QelChampionshipManager* first = Current(); first != nullptr && first != this) {
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
    InstallHooks();
}

void QelChampionshipManager::InstallHooks() {
    // Each asks for the running manager at the time, so a championship that has ended answers
    // nothing.
    ChampionshipOpponents::SetSource([]() -> std::optional<ChampionshipOpponents> {
        const QelChampionshipManager* running = Current();
        if (running == nullptr) return std::nullopt;
        return ChampionshipOpponents{running->opponentsEasy, running->opponentsMedium};
    });
    ShellHooks::SetDiscardChampionship([] {
        if (QelChampionshipManager* running = Current()) eng::Destroy(running->GetEntity());
        // Cleared here as well as in OnDestroy, so Current answers null at once, whenever the
        // engine carries out the destruction.
        instance = nullptr;
    });
    ShellHooks::SetRevertChampionshipPoints([] {
        if (QelChampionshipManager* running = Current()) running->RevertChampionshipPoints();
    });
}

void QelChampionshipManager::Start() {
    EnsureStarted();
}

void QelChampionshipManager::OnDestroy() {
    // A duplicate that Awake turned away also comes through here, and must not clear the first
    // manager's instance.
    if (instance.Get() == this) instance = nullptr;
}

// The set-up before the first frame; a race that reads the manager sooner (a round loaded in the
// frame the carrier was made) runs it first.
void QelChampionshipManager::EnsureStarted() {
    if (runtime_.started) return;
    // Raised before the data is checked, so the set-up gets one attempt: qelchampionshipData has
    // to be set by then. The guard also protects the field, because a second pass would clear
    // racers that AddRacersToList had already added.
    runtime_.started = true;
    qelchampionshipRacers.clear();
    const QelChampionshipData* data = qelchampionshipData.Get();
    if (data == nullptr) {
        eng::Log::Error("Single-driver championship: no championship was set");
        return;
    }
    isExtremeDifficulty = data->extremeDifficulty;
    // A level already switched on in the component stays on; the data can add levels but not
    // remove them.
    opponentsEasy = opponentsEasy || data->opponentsEasy;
    opponentsMedium = opponentsMedium || data->opponentsMedium;
    opponentsHard = opponentsHard || data->opponentsHard;
}

const std::vector<QelChampionshipRound>& QelChampionshipManager::qelchampionshipRounds() const {
    const QelChampionshipData* data = qelchampionshipData.Get();
    return data != nullptr ? data->qelchampionshipRounds : kNoRounds;
}

const std::vector<RaceRewards>& QelChampionshipManager::qelchampionshipRewards() const {
    const QelChampionshipData* data = qelchampionshipData.Get();
    return data != nullptr ? data->qelchampionshipRewards : kNoRewards;
}

void QelChampionshipManager::AddRacersToList(const RaceSeat& race) {
    // Has to come before the field is built: if Start ran the set-up afterwards, it would empty
    // the list again.
    EnsureStarted();
    const QelChampionshipData* data = qelchampionshipData.Get();
    // Later rounds find the list filled and keep it, with its points, slots and standings order.
    if (qelchampionshipRacers.empty() && data != nullptr) {
        const eng::Entity* playerCar = race.playerCar.Get();
        const std::string playerName =
            !race.playerPrefsName.empty() ? race.playerPrefsName : race.playerName;
        const std::string playerVehicle =
            playerCar != nullptr && race.namesOf ? race.namesOf(*playerCar).vehicleName : "";
        // One seat is held back for the player. With 12 authored racers at most 11 are taken: if
        // the player replaces one of them the other 11 fit, and if he matches none the twelfth is
        // dropped. Either way the field is 12 when every racer has a car.
        const size_t seats =
            data->qelchampionshipRacers.empty() ? 0 : data->qelchampionshipRacers.size() - 1;
        for (const QelChampionshipRacer& entry : data->qelchampionshipRacers) {
            if (qelchampionshipRacers.size() >= seats) continue;
            const eng::Entity* car = entry.vehicle.Get();
            if (car == nullptr) {
                eng::Log::Error("Single-driver championship: a racer has no car and is left out");
                continue;
            }
            const CarNames names = race.namesOf ? race.namesOf(*car) : CarNames{};
            // The player takes the place of the racer in his car, or of one of his name, since
            // the race follows its cars by name.
            if (playerCar != nullptr &&
                (names.vehicleName == playerVehicle || names.racerName == playerName))
                continue;
            qelchampionshipRacers.emplace_back(entry.vehicle, names.racerName, false);
        }
        if (playerCar != nullptr) {
            qelchampionshipRacers.emplace_back(race.playerCar, playerName, true);
        } else {
            eng::Log::Warning(
                "Could not create a player vehicle for this championship beacuse PlayerData "
                "and/or GameVehiclesData could not be found!");
        }
    }
    // One draw covers all the rounds. Drawing again in a later round would overwrite the slots the
    // racers already hold.
    if (!gridsAssigned) {
        AssignChampionshipGrids();
        gridsAssigned = true;
    }
}

void QelChampionshipManager::AssignChampionshipGrids() {
    // Every index draws, the last one from [15, 16): sixteen draws, as the grid has always taken.
    for (int i = 0; i < QelGridDraw::kSlots; ++i)
        std::swap(gridsIndex[i], gridsIndex[eng::Random::Range(i, QelGridDraw::kSlots)]);
    const size_t count = std::min<size_t>(qelchampionshipRacers.size(), QelGridDraw::kSlots);
    for (size_t k = 0; k < count; ++k) {
        QelChampionshipRacer& racer = qelchampionshipRacers[k];
        // The same draw indexes all three tables, so this one number fixes a racer's slot in each
        // round. The slots are stored in the racer and therefore move with him when the standings
        // are sorted.
        const int draw = gridsIndex[k];
        racer.gridsRace1 = QelGridDraw::gridsR1[draw];
        racer.gridsRace2 = QelGridDraw::gridsR2[draw];
        racer.gridsRace3 = QelGridDraw::gridsR3[draw];
    }
}

const QelChampionshipRound* QelChampionshipManager::CurrentRound() const {
    const auto& rounds = qelchampionshipRounds();
    if (roundIndex < 0 || roundIndex >= static_cast<int>(rounds.size())) {
        eng::Log::Error(
            fmt::format("Single-driver championship: round index {} is not one of its {} rounds",
                        roundIndex, rounds.size()));
        return nullptr;
    }
    return &rounds[static_cast<size_t>(roundIndex)];
}

bool QelChampionshipManager::IsFinalRound() const {
    // With three rounds this is true at roundIndex 2. Without any rounds it is false, although
    // LoadNextRound would then leave for the menu.
    return static_cast<int>(qelchampionshipRounds().size()) == roundIndex + 1;
}

int QelChampionshipManager::GetPointsForPosition(int position) const {
    const QelChampionshipData* data = qelchampionshipData.Get();
    // Missing data counts as an empty table, so every position is turned away before data is
    // dereferenced below.
    const int entries = data != nullptr ? static_cast<int>(data->championshipPoints.size()) : 0;
    if (position < 1 || position > entries) {
        eng::Log::Warning(fmt::format(
            "Single-driver championship: no points for position {}; the table has {} entries",
            position, entries));
        return 0;
    }
    return data->championshipPoints[static_cast<size_t>(position - 1)];
}

int& QelChampionshipManager::RoundPointsOf(QelChampionshipRacer& racer) const {
    // Any index from 2 up shares the third field, as in RoundSlots.
    if (roundIndex <= 0) return racer.pointsRound1;
    return roundIndex == 1 ? racer.pointsRound2 : racer.pointsRound3;
}

// Expects the new total, not the points of one race, and the round's own field receives that total
// too. Call it once per racer and round: a second call would move this round's total into
// previousPoints, and a revert would then restore that instead of the total before the race.
void QelChampionshipManager::SetPointsForRacer(std::string_view name, int points) {
    for (QelChampionshipRacer& racer : qelchampionshipRacers) {
        if (racer.name != name) continue;
        racer.previousPoints = racer.points;
        racer.points = points;
        RoundPointsOf(racer) = points;
        runtime_.pointsHandedOver = true;
    }
    // Runs on every call, so list positions can change between two calls; find racers by name, not
    // by a remembered index. With totals 25, 18 and 18, the last being the player's, he moves up
    // to second.
    std::stable_sort(qelchampionshipRacers.begin(), qelchampionshipRacers.end(),
                     [](const QelChampionshipRacer& a, const QelChampionshipRacer& b) {
                         if (a.points != b.points) return a.points > b.points;
                         return a.isPlayer && !b.isPlayer;
                     });
}

void QelChampionshipManager::RevertChampionshipPoints() {
    // The flag allows one revert per hand-over; the next SetPointsForRacer that finds its racer
    // raises it again. The list is not sorted here, so it keeps its order until that call.
    if (!runtime_.pointsHandedOver) return;
    runtime_.pointsHandedOver = false;
    for (QelChampionshipRacer& racer : qelchampionshipRacers)
        racer.points = racer.previousPoints;
    eng::Log::Info("Single-driver championship: the restarted round's points are taken back");
}

bool QelChampionshipManager::LoadNextRound() {
    QelSceneController* loader = QelSceneController::Current();
    const auto& rounds = qelchampionshipRounds();
    // With three rounds, index 2 gives 3 >= 3 and the championship ends. The entity is destroyed
    // even when there is no loader or the exit is refused; the result only tells whether the menu
    // load was made.
    if (roundIndex + 1 >= static_cast<int>(rounds.size())) {
        const bool left = loader != nullptr && loader->ExitToMenu();
        eng::Destroy(GetEntity());
        return left;
    }
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        return false;
    }
    const QelTrackData* track = rounds[static_cast<size_t>(roundIndex + 1)].trackData.Get();
    if (track == nullptr) {
        eng::Log::Error(
            fmt::format("Single-driver championship: round {} has no track", roundIndex + 2));
        return false;
    }
    if (!loader->LoadScene(track->scene)) return false;
    ++roundIndex;
    // From here the previous round's points are final: a restart in the new round finds nothing to
    // take back.
    runtime_.pointsHandedOver = false;
    return true;
}

int QelChampionshipManager::GetPointsForRacer(std::string_view name) const {
    for (const QelChampionshipRacer& racer : qelchampionshipRacers) {
        if (racer.name == name) return racer.points;
    }
    return 0;
}

std::vector<int> QelChampionshipManager::RoundSlots() const {
    std::vector<int> slots;
    for (const QelChampionshipRacer& racer : qelchampionshipRacers) {
        slots.push_back(roundIndex <= 0   ? racer.gridsRace1
                        : roundIndex == 1 ? racer.gridsRace2
                                          : racer.gridsRace3);
    }
    return slots;
}

void QelChampionshipManager::SpawnVehicles(int spawnPoints, const Spawn& spawn) const {
    // A local copy, so the ranking below leaves the racers' stored slots untouched. Entry k
    // belongs to racer k of the list.
    std::vector<int> slots = RoundSlots();
    if (std::any_of(slots.begin(), slots.end(), [&](int s) { return s >= spawnPoints; })) {
        eng::Log::Warning(fmt::format(
            "Single-driver championship: the grid's slots run past the {} spawn points of this "
            "track; the cars take the points in the order of their slots, and those beyond the "
            "last point stay out",
            spawnPoints));
        // Replaces each slot by its rank. Slots 3, 12, 0, 9 sort as racers 2, 0, 3, 1 and become
        // 1, 3, 0, 2; on a track with 3 points the racer ranked 3 is then left out by the loop
        // below.
        std::vector<size_t> order(slots.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return slots[a] < slots[b]; });
        for (size_t place = 0; place < order.size(); ++place)
            slots[order[place]] = static_cast<int>(place);
    }
    for (size_t k = 0; k < qelchampionshipRacers.size(); ++k) {
        if (slots[k] < spawnPoints) spawn(qelchampionshipRacers[k], slots[k]);
    }
}

}  // namespace Vrek
