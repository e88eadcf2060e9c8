/*
 * Puts the cars on the grid and readies them for the start. Each spawn path first collects the
 * track's spawn points and clamps laps and racer count, because slot numbers are indexes into that
 * list. The two team paths then shuffle grids1 and grids2 and fix the player's slot before a car
 * is placed. Cars are instantiated from templates, and the driver list is rebuilt by tag once they
 * exist. Names, markers and AI setup come in a separate pass over the Statistics components, which
 * ends by making the racer names unique.
 */
#include <algorithm>
#include <set>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/shuffle.h"
#include "game/race/race_manager.h"
#include "game/race/racer_name.h"
#include "game/race/racer_pointer.h"
#include "game/race/statistics.h"
#include "game/race/transforms_below.h"

namespace Vrek {

namespace {

constexpr int kMinLaps = 1;
constexpr int kMaxLaps = 1000;
// A grid set's last slot is the player's; the others take team-mates.
constexpr int kTeamMateSlots = 3;
constexpr int kRivalSlots = 4;
// Bounds the loop in SpawnQuickRaceTeams, whose counter indexes the four-slot rival set directly,
// so it must not exceed that array's size.
constexpr int kTeamSize = 4;
constexpr const char* kRacerNamesAsset = "RacerNames";
constexpr const char* kCloneSuffix = "(Clone)";

// The result points into the car's Statistics component and is valid only as long as that
// component lives. A null car and a car without Statistics both give null, which the two helpers
// below turn into an empty string.
const RacerDetails* DetailsOf(const eng::Entity* car) {
    const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
    return stats != nullptr ? &stats->racerDetails : nullptr;
}

std::string TeamCodeOf(const eng::Entity* car) {
    const RacerDetails* details = DetailsOf(car);
    return details != nullptr ? details->trackCode : std::string();
}

std::string VehicleNameOf(const eng::Entity* car) {
    const RacerDetails* details = DetailsOf(car);
    return details != nullptr ? details->vehicleName : std::string();
}

}  // namespace

// Fails before touching any state when there is no player car. It must run before PlayerGridSet,
// which compares slots with the number of spawn points collected here.
bool RaceManager::BeginSpawning() {
    if (!playerCar) {
        eng::Log::Error("Please add a player vehicle!");
        return false;
    }
    ClampRaceSize();
    RandomiseTeamsGrids();
    return true;
}

// The spawn points are read first because their number is the upper limit for totalRacers.
void RaceManager::ClampRaceSize() {
    CollectSpawnPoints();
    totalLaps = std::clamp(totalLaps, kMinLaps, kMaxLaps);
    totalRacers = SetValue(totalRacers, static_cast<int>(spawnpoints.size()));
}

void RaceManager::CollectSpawnPoints() {
    spawnpoints = TransformsBelow(isDemoDerby ? derbySpawnPointContainer : spawnpointContainer);
}

// The limit is tested before the floor of 1, so it wins when the two conflict: 8 with limit 6
// gives 6, 0 with limit 6 gives 1, and 5 with limit 0 gives 0.
int RaceManager::SetValue(int value, int limit) {
    if (limit < value) return limit;
    return std::max(value, 1);
}

// Picks the player's set by playerPole, makes its last slot fit the grid and stores that slot in
// playerStartRank for the later SpawnCar of the player. With 5 spawn points and a set of {0, 4, 2,
// 6}, slot 6 does not exist, so the set becomes {0, 6, 2, 4} and the player starts from 4. The
// swap stays in the member array, so the returned reference already shows it. If no slot fits,
// nothing is swapped.
const std::array<int, 4>& RaceManager::PlayerGridSet() {
    auto& set = playerPole ? grids1 : grids2;
    // On a grid too short for the player's slot he swaps with the team-mate on the furthest
    // slot the grid has, who is left out in his place.
    const int count = static_cast<int>(spawnpoints.size());
    if (set[kTeamMateSlots] >= count) {
        int best = -1;
        for (int k = 0; k < kTeamMateSlots; ++k) {
            if (set[k] < count && (best < 0 || set[k] > set[best])) best = k;
        }
        if (best >= 0) std::swap(set[best], set[kTeamMateSlots]);
    }
    playerStartRank = set[kTeamMateSlots];
    return set;
}

// Takes the set PlayerGridSet did not take; playerPole must hold the same value for both calls or
// the teams would share slots.
const std::array<int, 4>& RaceManager::RivalGridSet() const {
    return playerPole ? grids2 : grids1;
}

// Each set is shuffled within itself, so a team keeps its group of slots while the slot that lands
// last, the player's, varies.
void RaceManager::RandomiseTeamsGrids() {
    ShuffleArray(grids1);
    ShuffleArray(grids2);
}

eng::Transform* RaceManager::SpawnPointAt(int index) {
    // Each grid slot is its own spawn point, so no two cars ever stand on one.
    const int count = static_cast<int>(spawnpoints.size());
    if (index < 0 || index >= count) {
        eng::Log::Warning(fmt::format(
            "Grid slot {} is past the {} spawn points of this track; the car is left out", index,
            count));
        return nullptr;
    }
    return spawnpoints[index].Get();
}

// Returns null when the slot lies outside the grid; SpawnPointAt has then logged the reason and no
// car is created.
eng::Entity* RaceManager::SpawnCar(const eng::Entity& carTemplate, int spawnIndex) {
    const eng::Transform* point = SpawnPointAt(spawnIndex);
    if (point == nullptr) return nullptr;
    return &eng::Instantiate(carTemplate, point->Position(), point->Rotation());
}

void RaceManager::SpawnTeamsRacers() {
    if (!BeginSpawning()) return;
    const auto& playerSet = PlayerGridSet();
    const auto& rivalSet = RivalGridSet();
    const std::string playerCode = TeamCodeOf(playerCar.Get());
    int teamMates = 0;
    int rivals = 0;
    // One place of the race size belongs to the player, who is spawned separately after the loop.
    const int wanted = totalRacers - 1;
    if (wanted > static_cast<int>(opponentCars.size())) {
        eng::Log::Warning(fmt::format("The race wants {} AI cars but the track lists {}", wanted,
                                      opponentCars.size()));
    }
    for (int k = 0; k < wanted && k < static_cast<int>(opponentCars.size()); ++k) {
        const eng::Entity* car = opponentCars[k].Get();
        // An empty entry still uses up its turn, so the field gets one car shorter instead of
        // reaching further down the list.
        if (car == nullptr) continue;
        // A car without Statistics has an empty code, so it counts as a team-mate only if the
        // player's code is empty as well.
        const bool teamMate = TeamCodeOf(car) == playerCode;
        // The reference selects which counter the increment below advances, so each team fills its
        // own set from the front. A fourth team-mate finds taken at 3, equal to kTeamMateSlots,
        // and is skipped, which keeps the player's last slot free.
        int& taken = teamMate ? teamMates : rivals;
        const int slots = teamMate ? kTeamMateSlots : kRivalSlots;
        if (taken >= slots) {
            eng::Log::Warning(
                fmt::format("'{}' has no free grid slot left in its team's set", car->Name()));
            continue;
        }
        SpawnCar(*car, (teamMate ? playerSet : rivalSet)[taken++]);
    }
    SpawnCar(*playerCar, playerStartRank);
    CollectAllDrivers();
}

void RaceManager::SpawnQuickRaceTeams() {
    QuickRaceManager* context = QuickRaceManager::Current();
    // The context is tested first, so without one the grid sets and race size stay untouched.
    if (context == nullptr || !BeginSpawning()) return;
    context->ShuffleDrivers();
    const auto& playerSet = PlayerGridSet();
    const auto& rivalSet = RivalGridSet();
    const std::string playerVehicle = VehicleNameOf(playerCar.Get());
    // Stands in for a missing team so the loop needs no null test. It must outlive the two
    // references bound below.
    const std::vector<TeamsChampionshipRacer> none;
    const auto& team1 = context->team1 ? context->team1->teamschampionshipRacers : none;
    const auto& team2 = context->team2 ? context->team2->teamschampionshipRacers : none;
    int teamMates = 0;
    for (size_t j = 0; j < kTeamSize; ++j) {
        if (j < team1.size() && teamMates < kTeamMateSlots) {
            const eng::Entity* car = team1[j].vehicle.Get();
            // The player drives one of the first team's vehicles, so the entry with his vehicle
            // name is passed over. The separate counter closes the gap: if entry 1 is his, entries
            // 0, 2 and 3 take playerSet[0], [1] and [2].
            if (car != nullptr && VehicleNameOf(car) != playerVehicle)
                SpawnCar(*car, playerSet[teamMates++]);
        }
        if (j < team2.size()) {
            // Rivals are placed by their list index, so an entry without a vehicle leaves its slot
            // empty.
            if (const eng::Entity* car = team2[j].vehicle.Get()) SpawnCar(*car, rivalSet[j]);
        }
    }
    SpawnCar(*playerCar, playerStartRank);
    CollectAllDrivers();
}

// Skips BeginSpawning on purpose of order: slots come from the championship, so grids1 and grids2
// are neither shuffled nor used. AddTop6Drivers has to follow the spawning because it reads
// championshipList, which SpawnChampionshipVehicle fills.
void RaceManager::SpawnChampionshipField(QelChampionshipManager& championship) {
    ClampRaceSize();
    // Every racer, the player too, at his slot of the round and with his total so far.
    championship.SpawnVehicles(
        static_cast<int>(spawnpoints.size()), [this](const QelChampionshipRacer& racer, int slot) {
            if (const eng::Entity* car = racer.vehicle.Get())
                SpawnChampionshipVehicle(*car, slot, racer.points, racer.name, racer.isPlayer);
        });
    CollectAllDrivers();
    // The leaders of the rounds before are the AI's first attack candidates.
    AddTop6Drivers();
}

// Fills the record on the car template, enters it in both lists and then spawns a car from it. The
// order of racerList becomes the race rank, while championshipList is later sorted by points,
// which is why the same record is held in both.
void RaceManager::SpawnChampionshipVehicle(const eng::Entity& vehicle, int position, int points,
                                           std::string_view name, bool isPlayer) {
    Statistics* record = vehicle.GetComponent<Statistics>();
    if (record == nullptr) {
        eng::Log::Error(fmt::format(
            "'{}' carries no progress record and cannot race in the championship", vehicle.Name()));
        return;
    }
    record->racerDetails.racerName = std::string(name);
    racerList.emplace_back(record);
    record->Reset();
    championshipList.emplace_back(record);
    // Written after Reset, so the total carried over from earlier rounds stands whatever Reset
    // clears.
    record->championshipPoints = points;
    record->racerInformation.racerName = record->racerDetails.racerName;
    record->racerInformation.vehicleName = record->racerDetails.vehicleName;
    record->knockedOut = false;
    // The records are the car templates, which keep their values for the whole run: a
    // championship's first round starts them unplaced.
    const QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (championship != nullptr && championship->roundIndex == 0) record->championshipPosition = 0;
    if (isPlayer) playerStartRank = position;
    SpawnCar(vehicle, position);
    // Renumbers the whole list after each car, so listeners of the position event are told once
    // per spawned car.
    UpdateRacePositions();
}

// Finds cars by tag, so it has to run after they are spawned. The list is rebuilt from empty and
// the player, if found, comes last.
void RaceManager::CollectAllDrivers() {
    // Every AI car counts towards the team results, with or without a two-team context.
    allDrivers.clear();
    for (eng::Entity* car : eng::Entity::FindAllWithTag(kOpponentTag))
        allDrivers.emplace_back(car);
    if (eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag)) allDrivers.emplace_back(player);
}

void RaceManager::ConfigureNodes() {
    const auto nodes = TransformsBelow(isDemoDerby ? derbyPathContainer : pathContainer);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The modulo closes the loop: with 5 nodes, node 4 looks at node 0. An empty path never
        // enters the loop, so there is no division by zero.
        const eng::Transform* next = nodes[(i + 1) % nodes.size()].Get();
        if (eng::Transform* node = nodes[i].Get(); node != nullptr && next != nullptr)
            node->LookAt(*next);
    }
}

void RaceManager::InfieldSpawnPoints() {
    spawnpointsInfield = TransformsBelow(spawnpointContainerInfield);
}

// Appends to opponentNamesList without clearing it; both callers load only when the list is empty,
// otherwise names would be doubled.
void RaceManager::LoadRacerNames() {
    if (!eng::Assets::HasData(kRacerNamesAsset)) {
        eng::Log::Error(
            "Names not found! Please add a .txt file named 'RacerNames' with a list of names to "
            "/Resources folder.");
        return;
    }
    opponentNames = eng::Assets::Load<eng::TextAsset>(kRacerNamesAsset);
    if (!opponentNames) return;
    const std::string& text = opponentNames->Text();
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        // Files with Windows line ends leave a carriage return on each line. The text
        // "Ann\r\n\nBob" yields "Ann" and "Bob": the return is cut, the blank line is skipped and
        // the last line needs no line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) opponentNamesList.push_back(std::move(line));
        begin = end + 1;
    }
}

// Draws without putting back, so a name repeats only after the list has run out and been loaded
// again. An empty result means that no name is available, and PrepareAiCar then keeps the car's
// own.
std::string RaceManager::DrawRacerName() {
    if (opponentNamesList.empty()) {
        // Without a name list there is nothing to give out again, and its loader has said so.
        if (!opponentNames) return {};
        eng::Log::Warning("Every racer name is taken; names are given out again");
        LoadRacerNames();
    }
    if (opponentNamesList.empty()) return {};
    const int index = eng::Random::Range(0, static_cast<int>(opponentNamesList.size()));
    // The name is moved out before the erase, which would otherwise destroy it.
    std::string name = std::move(opponentNamesList[index]);
    opponentNamesList.erase(opponentNamesList.begin() + index);
    return name;
}

void RaceManager::AttachMarker(const eng::Handle<eng::Entity>& markerTemplate,
                               eng::Transform& car) {
    const eng::Entity* source = markerTemplate.Get();
    if (source == nullptr) return;
    eng::Entity& marker = eng::Instantiate(*source);
    if (RacerPointer* pointer = marker.GetComponent<RacerPointer>()) pointer->target = &car;
    if (RacerName* tag = marker.GetComponent<RacerName>()) {
        // The target is set before Initialize, so the tag already knows its car when it sets
        // itself up.
        tag->target = &car;
        tag->Initialize();
    }
}

void RaceManager::PrepareAiCar(eng::Entity& car, bool drawName) {
    // Dereferenced without a test: the caller must pass a car that has Statistics, as
    // SetRacerPreferences does by finding cars through that component.
    Statistics& stats = *car.GetComponent<Statistics>();
    if (assignAiRacerNames && drawName) {
        if (std::string name = DrawRacerName(); !name.empty()) stats.racerDetails.racerName = name;
    }
    if (showRacerNames) AttachMarker(racerName, car.GetTransform());
    if (showRacerPointers) AttachMarker(opponentPointer, car.GetTransform());
    if (AiDriverControl* driver = car.GetComponent<AiDriverControl>()) {
        driver->SetDifficulty(aiDifficulty);
        // AI cars stand still until the start.
        driver->SetEnabled(false);
    }
}

void RaceManager::SetRacerPreferences() {
    if (opponentNamesList.empty()) LoadRacerNames();
    // A championship's cars keep the names of their records, which follow them by name.
    const bool championshipRound = QelChampionshipManager::Current() != nullptr;
    for (Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
        eng::Entity& car = stats->GetEntity();
        car.SetName(ReplaceString(car.Name(), kCloneSuffix));
        if (car.CompareTag(kPlayerTag)) {
            if (assignPlayerName && !championshipRound) stats->racerDetails.racerName = playerName;
            if (showRacerPointers) AttachMarker(playerPointer, car.GetTransform());
            // The player skips PrepareAiCar, so he gets no drawn name and no AI difficulty.
            continue;
        }
        PrepareAiCar(car, !championshipRound);
    }
    MakeRacerNamesUnique();
}

void RaceManager::MakeRacerNamesUnique() {
    // The championship records and knock-outs follow cars by name, so no two cars may share one:
    // a name already carried gets a number.
    std::vector<Statistics*> cars = eng::Entity::FindObjectsOfType<Statistics>();
    // The player goes first and so keeps his name unchanged; the stable partition leaves the
    // others in their found order.
    std::stable_partition(cars.begin(), cars.end(),
                          [](const Statistics* car) { return car->CompareTag(kPlayerTag); });
    std::set<std::string> taken;
    for (Statistics* car : cars) {
        std::string& name = car->racerDetails.racerName;
        std::string unique = name;
        // Tries numbers from 2 until one is free. Cars named "Rex", "Rex 2" and "Rex" end as
        // "Rex", "Rex 2" and "Rex 3", because "Rex 2" is already taken when the third is tried.
        for (int n = 2; taken.contains(unique); ++n)
            unique = fmt::format("{} {}", name, n);
        name = unique;
        taken.insert(std::move(unique));
    }
}

std::string RaceManager::ReplaceString(std::string value, std::string_view toRemove) {
    // An empty pattern is found at every position and erases nothing, so the loop below would
    // never end.
    if (toRemove.empty()) return value;
    for (size_t at = value.find(toRemove); at != std::string::npos; at = value.find(toRemove, at))
        value.erase(at, toRemove.size());
    return value;
}

}  // namespace Vrek
