#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "game/championships/qel_championship_data.h"
#include "game/championships/qel_championship_racer.h"
#include "game/championships/qel_championship_round.h"
#include "game/championships/qel_grid_draw.h"

namespace Vrek {

// Runs a single-driver championship from the object "Championship", which survives the scene
// loads of its rounds: the field with its points and grid slots, kept in memory only. The race of
// each round takes its type and laps from here, scores the finishing positions with the points
// table and hands each racer's total back; the post-race pages load the next round or, after the
// last, leave for the menu. While it runs it answers the shell's hooks (discard, revert a
// restarted round) and the AI's question for the opponents' level.
//
// The race sits above this library, so what the manager needs of it comes in as arguments: the
// player's car and names, how a car template names its driver and car, and how to spawn a car.
class QelChampionshipManager : public eng::Component {
public:
    static constexpr const char* kCarrierName = "Championship";

    // The driver's and the car's name that a car template carries.
    struct CarNames {
        std::string racerName;
        std::string vehicleName;
    };
    // The race as the field is built from it.
    struct RaceSeat {
        eng::Handle<eng::Entity> playerCar;
        std::string playerPrefsName;
        std::string playerName;
        std::function<CarNames(const eng::Entity& carTemplate)> namesOf;
    };
    // Spawns one racer at a spawn-point index.
    using Spawn = std::function<void(const QelChampionshipRacer& racer, int slot)>;

    // The first manager; a destroyed one counts as none.
    static eng::Handle<QelChampionshipManager> instance;
    static QelChampionshipManager* Current();

    // Set by the browser right after it adds the component.
    eng::Handle<QelChampionshipData> qelchampionshipData;
    // The standings, best first once a race has handed its points over.
    std::vector<QelChampionshipRacer> qelchampionshipRacers;
    int roundIndex = 0;
    // The shuffled draw order of the grid slots.
    std::array<int, QelGridDraw::kSlots> gridsIndex{0, 1, 2,  3,  4,  5,  6,  7,
                                                    8, 9, 10, 11, 12, 13, 14, 15};
    bool gridsAssigned = false;
    bool isExtremeDifficulty = false;
    bool opponentsEasy = false;
    bool opponentsMedium = false;
    bool opponentsHard = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<QelChampionshipRound>& qelchampionshipRounds() const;
    const std::vector<RaceRewards>& qelchampionshipRewards() const;

    // Builds the field in the first round (the data's racers, then the player) and draws the
    // grids once.
    void AddRacersToList(const RaceSeat& race);
    void AssignChampionshipGrids();
    // The round being raced; null (with an error) when the round index is past the rounds.
    const QelChampionshipRound* CurrentRound() const;
    bool IsFinalRound() const;
    // The points of finishing position `position` (1 for the winner); 0, with a warning, for a
    // position the table does not reach.
    int GetPointsForPosition(int position) const;
    // Records the total of every racer of that name and sorts the standings again: most points
    // first, the player first among equals, others in their previous order.
    void SetPointsForRacer(std::string_view name, int points);
    // Takes back the points of the round's race, once they have been handed over; a restart
    // before that (or after the next round began) changes nothing.
    void RevertChampionshipPoints();
    // Loads the next round (the round index rises only when the loader takes the load) or, after
    // the final round, leaves for the menu and ends the championship. True when a load was made.
    bool LoadNextRound();
    int GetPointsForRacer(std::string_view name) const;
    // Spawns every racer in list order at its slot of the round. Slots run 0 to 15 whatever the
    // field; when one lies past the track's `spawnPoints`, the racers take points 0, 1, 2, ...
    // in the order of their slots instead (one warning), so no two share a point.
    void SpawnVehicles(int spawnPoints, const Spawn& spawn) const;
    // Each racer's slot of the current round, in list order.
    std::vector<int> RoundSlots() const;

private:
    struct Runtime {
        bool started = false;
        // The round's race has handed its points over and a restart may take them back.
        bool pointsHandedOver = false;
    };

    void EnsureStarted();
    void InstallHooks();
    int& RoundPointsOf(QelChampionshipRacer& racer) const;

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
