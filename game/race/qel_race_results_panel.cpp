/*
 * Builds the race result by joining two sources: the championship's records give order, names and
 * cars, and the live cars in the scene give times and finish state. UpdateRaceResults sorts the
 * records by rank, matches each to its car by driver name, picks the car the gaps are measured
 * from and then writes the rows. It works everything out afresh on each call, so it can run every
 * frame while the page shows.
 */
#include "game/race/qel_race_results_panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "game/race/qel_helper.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

namespace {

constexpr long long kMinuteMs = 60'000;

// The cars racing in the scene by driver name.
std::map<std::string, const Statistics*, std::less<>> LiveCars() {
    std::map<std::string, const Statistics*, std::less<>> cars;
    // If two cars share a driver name, emplace keeps the first one found.
    for (const Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        cars.emplace(car->racerDetails.racerName, car);
    return cars;
}

// The finished flag alone is not enough, because ProgressTracker also sets it on a knocked-out
// car.
bool Finished(const Statistics* car) {
    return car != nullptr && car->finishedRace && !car->knockedOut;
}

}  // namespace

std::string QelRaceResultsPanel::GapText(float seconds) {
    const double gap = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    const auto ms = static_cast<long long>(std::round(std::min(gap, 1e12) * 1000.0));
    // The choice is made on the rounded milliseconds: 59.9996 s becomes 60000 ms and reads "+
    // 1:00.000", where SecMs would drop the minute and show 0.000.
    if (ms < kMinuteMs)
        return "+ " + QelHelper::FormatTime(static_cast<float>(gap), TimeFormat::SecMs);
    return fmt::format("+ {}:{:02}.{:03}", ms / kMinuteMs, ms / 1000 % 60, ms % 1000);
}

void QelRaceResultsPanel::UpdateRaceResults() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    std::vector<const Statistics*> records;
    for (const auto& record : race->racerList) {
        // Empty records are dropped before the sort, so they leave no blank rows.
        if (record) records.push_back(record.Get());
    }
    // The sort is stable, so records of equal rank keep their order in the racer list.
    std::stable_sort(records.begin(), records.end(),
                     [](const Statistics* a, const Statistics* b) { return a->rank < b->rank; });
    const auto live = LiveCars();
    const auto carOf = [&live](const Statistics& record) -> const Statistics* {
        const auto found = live.find(record.racerDetails.racerName);
        return found != live.end() ? found->second : nullptr;
    };
    // The gaps run from the best-placed car that has finished.
    const Statistics* winner = nullptr;
    for (const Statistics* record : records) {
        if (const Statistics* car = carOf(*record); Finished(car) && !record->knockedOut) {
            winner = car;
            break;
        }
    }
    for (size_t i = 0; i < RowsFor(records.size()); ++i) {
        const EntryInfo& row = raceEntry[i];
        const Statistics& record = *records[i];
        const Statistics* car = carOf(record);
        const bool out = record.knockedOut || (car != nullptr && car->knockedOut);
        const bool finished = car != nullptr && car->finishedRace;
        SetCell(row.position, std::to_string(record.rank));
        SetCell(row.name, record.racerInformation.racerName);
        SetCell(row.vehicle, record.GetVehicle());
        // A best lap of 0 counts as no lap timed yet.
        SetCell(row.bestLap, car != nullptr && car->bestLapCounter > 0
                                 ? QelHelper::FormatTime(car->bestLapCounter)
                                 : kNoTime);
        // Being out is tested first, since a knocked-out car is also marked finished and would
        // otherwise show a time.
        SetCell(row.totalTime, out        ? kOut
                               : finished ? QelHelper::FormatTime(car->totalTimeCounter)
                                          : kNoTime);
        // The car the gaps run from shows "+ 0.000"; one that took 83.457 s longer shows "+
        // 1:23.457".
        SetCell(row.gap, finished && !out && winner != nullptr
                             ? GapText(car->totalTimeCounter - winner->totalTimeCounter)
                             : kNoGap);
    }
}

}  // namespace Vrek
