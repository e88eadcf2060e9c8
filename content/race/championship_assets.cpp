/*
 * Turns the championships file into registered drivers and championship data. Drivers come first,
 * since each championship names its field from the map they produce. Each record is read through a
 * FieldReader that collects problems, and a record is registered only once all its checks have
 * passed, so one bad entry costs itself and whatever refers to it, not the whole file. The sets of
 * names and assets grow as championships are accepted and are what later ones are checked against.
 */
#include "content/race/championship_assets.h"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "content/race/racer_cars.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/championships/qel_championship_titles.h"
#include "game/championships/qel_track_data.h"

namespace content {

namespace {

using Need = FieldReader::Need;
using nlohmann::json;
using Vrek::QelChampionshipData;

constexpr std::string_view kWhat = "Championships file";
// These limits bound what one file can make the game build: each accepted driver costs a car
// template, so 64 drivers mean up to 64 templates.
constexpr size_t kMaxDrivers = 64;
constexpr size_t kMaxChampionships = 32;
constexpr int kMaxPrice = 100'000'000;
constexpr int kMaxLaps = 50;
constexpr int kMaxPoints = 10'000;
constexpr size_t kMinRacers = 2;

struct DriverEntry {
    std::string asset;
    std::string name;
    std::string number;
    std::string car;
    eng::Color paint;
};

// The race types a field of cars races for points; the others race alone or need checkpoints.
std::optional<Vrek::RaceType> RoundType(std::string_view name) {
    if (name == "Circuit") return Vrek::RaceType::Circuit;
    if (name == "LapKnockout") return Vrek::RaceType::LapKnockout;
    if (name == "Elimination") return Vrek::RaceType::Elimination;
    return std::nullopt;
}

// True for a key under which a title or a win counter is stored. A championship's asset name is an
// unlock key in the same store, so a match would make two meanings share one entry.
bool IsTitleKey(std::string_view name) {
    using Titles = Vrek::QelChampionshipTitles;
    return name == Titles::kChampionshipWins || name == Titles::kNZChampsWins ||
           std::any_of(Titles::kTitles.begin(), Titles::kTitles.end(),
                       [name](const auto& title) { return title.key == name; });
}

// The result points into the given vector, so it holds only while that vector lives unchanged;
// null means no car has this name.
const CarSheet* FindSheet(const std::vector<CarSheet>& sheets, std::string_view name) {
    const auto found = std::find_if(sheets.begin(), sheets.end(),
                                    [name](const CarSheet& sheet) { return sheet.name == name; });
    return found != sheets.end() ? &*found : nullptr;
}

// Assets must differ because each names a template, and names must differ because championships
// refer to drivers by name. The earlier list holds accepted drivers only, so a driver that was
// left out does not block a later one with the same name.
std::optional<DriverEntry> ReadDriver(FieldReader& r, const std::vector<CarSheet>& sheets,
                                      const std::vector<DriverEntry>& earlier) {
    DriverEntry driver;
    r.Text("asset", driver.asset, Need::Required)
        .Check(eng::Assets::IsSafePathPart(driver.asset), "asset", "must be one plain name")
        .Text("name", driver.name, Need::Required)
        .Check(!driver.name.empty(), "name", "must not be empty")
        .Text("number", driver.number, Need::Required)
        .Text("car", driver.car, Need::Required)
        .Check(FindSheet(sheets, driver.car) != nullptr, "car", "must name a car of the cars file")
        .Colour("paint", driver.paint);
    for (const DriverEntry& other : earlier) {
        r.Check(other.asset != driver.asset, "asset", "is used by another driver")
            .Check(other.name != driver.name, "name", "is used by another driver");
    }
    if (!r.Ok()) return std::nullopt;
    return driver;
}

// Spreads one word over three flags: "Medium" sets opponentsMedium and clears the other two. An
// unknown word clears all three, but the failed check then drops the whole championship. The
// extreme flag is read apart and changes none of them.
void ReadDifficulty(FieldReader& r, QelChampionshipData& data) {
    std::string level;
    r.Text("difficulty", level, Need::Required)
        .Check(level == "Easy" || level == "Medium" || level == "Hard", "difficulty",
               "must be Easy, Medium or Hard");
    data.opponentsEasy = level == "Easy";
    data.opponentsMedium = level == "Medium";
    data.opponentsHard = level == "Hard";
    r.Flag("extremeDifficulty", data.extremeDifficulty);
}

void ReadRounds(FieldReader& r, QelChampionshipData& data) {
    const json* rounds = r.List("rounds", Need::Required);
    if (rounds == nullptr) return;
    r.Check(!rounds->empty() && rounds->size() <= kMaxChampionshipRounds, "rounds",
            fmt::format("must hold 1 to {} rounds", kMaxChampionshipRounds));
    // A list of the wrong length has already failed the reader, so no round of it is read.
    for (size_t i = 0; i < rounds->size() && r.Ok(); ++i) {
        FieldReader round((*rounds)[i], r.PlaceOf("rounds", i));
        std::string track;
        // Stands when the round gives no raceType.
        std::string type = "Circuit";
        Vrek::QelChampionshipRound entry;
        round.Text("track", track, Need::Required).Text("raceType", type);
        // Built before the name is checked, but used for a lookup only after IsSafePathPart has
        // passed, since && stops at the first failure.
        const std::string path = fmt::format("{}/{}", kTrackDataFolder, track);
        round
            .Check(eng::Assets::IsSafePathPart(track) && eng::Assets::HasData(path), "track",
                   "must name a track scene of the game")
            .Check(RoundType(type).has_value(), "raceType",
                   "must be Circuit, LapKnockout or Elimination")
            .Integer("laps", entry.laps, 1, kMaxLaps);
        // Carries the round's problem over to the championship's reader. The return must come
        // before the lines below, which load the track and dereference the race type on the
        // strength of these checks.
        r.Take(round);
        if (!r.Ok()) return;
        entry.trackData = eng::Assets::Load<Vrek::QelTrackData>(path);
        entry.raceType = *RoundType(type);
        data.qelchampionshipRounds.push_back(entry);
    }
}

// Needs the finished driver map. A driver left out earlier is not in it, so a championship that
// lists that driver is left out as well.
void ReadRacers(FieldReader& r, QelChampionshipData& data,
                const std::map<std::string, eng::Handle<eng::Entity>>& cars) {
    const json* racers = r.List("racers", Need::Required);
    if (racers == nullptr) return;
    r.Check(racers->size() >= kMinRacers && racers->size() <= kMaxChampionshipRacers, "racers",
            fmt::format("must list {} to {} drivers", kMinRacers, kMaxChampionshipRacers));
    std::set<std::string> listed;
    for (size_t i = 0; i < racers->size() && r.Ok(); ++i) {
        const json& entry = (*racers)[i];
        const std::string place = fmt::format("racers[{}]", i);
        // An entry that is not a string is treated like an unknown name, which also avoids a
        // throwing conversion. The duplicate test below inserts only names that were found: for A,
        // B, A the third insert fails and racers[2] is reported as listed twice.
        const auto car = entry.is_string() ? cars.find(entry.get<std::string>()) : cars.end();
        r.Check(car != cars.end(), place, "must name a driver of the file")
            .Check(car == cars.end() || listed.insert(car->first).second, place, "is listed twice");
        if (r.Ok()) data.qelchampionshipRacers.emplace_back(car->second, "", false);
    }
}

// Must run after ReadRacers, whose count is the lower limit here: a field of 6 needs at least 6
// rewards and may have up to 16. With the racers still unread, the limit would be 0.
void ReadRewards(FieldReader& r, QelChampionshipData& data) {
    const json* rewards = r.List("rewards", Need::Required);
    if (rewards == nullptr) return;
    r.Check(rewards->size() >= data.qelchampionshipRacers.size() &&
                rewards->size() <= kMaxChampionshipRacers,
            "rewards", "must hold a reward for every finishing position");
    for (size_t i = 0; i < rewards->size() && r.Ok(); ++i) {
        FieldReader reward((*rewards)[i], r.PlaceOf("rewards", i));
        Vrek::RaceRewards entry;
        reward.Integer("currency", entry.currency, 0, kMaxPrice)
            .Text("vehicleUnlock", entry.vehicleUnlock)
            .Text("trackUnlock", entry.trackUnlock);
        r.Take(reward);
        data.qelchampionshipRewards.push_back(entry);
    }
}

// Holds a championship while it is being checked, apart from the registered assets, so that a
// failed one leaves nothing behind.
struct ChampionshipEntry {
    std::string asset;
    QelChampionshipData data;
};

std::optional<ChampionshipEntry> ReadChampionship(
    FieldReader& r, const std::set<std::string>& taken,
    const std::map<std::string, eng::Handle<eng::Entity>>& cars, std::set<std::string>& assets,
    std::set<std::string>& names) {
    ChampionshipEntry entry;
    QelChampionshipData& data = entry.data;
    r.Text("asset", entry.asset, Need::Required)
        .Check(eng::Assets::IsSafePathPart(entry.asset), "asset", "must be one plain name")
        .Check(!taken.contains(entry.asset) && !IsTitleKey(entry.asset) &&
                   !assets.contains(entry.asset),
               "asset", "is a key the game already stores")
        .Text("name", data.championshipName, Need::Required)
        .Check(!data.championshipName.empty(), "name", "must not be empty")
        .Check(!names.contains(data.championshipName), "name", "is used by another championship")
        .Integer("price", data.price, 0, kMaxPrice)
        .Flag("unlocked", data.unlocked);
    // Racers come before points and rewards, because both lists are measured against the size of
    // the field.
    ReadDifficulty(r, data);
    ReadRounds(r, data);
    ReadRacers(r, data, cars);
    r.Integers("points", data.championshipPoints, 0, kMaxPoints, data.qelchampionshipRacers.size(),
               kMaxChampionshipRacers);
    ReadRewards(r, data);
    if (!r.Ok()) return std::nullopt;
    // Claimed only on success, so a championship that was left out does not reserve its asset or
    // name against a later one.
    assets.insert(entry.asset);
    names.insert(data.championshipName);
    return entry;
}

// Each driver of the file with a car template of its own.
std::map<std::string, eng::Handle<eng::Entity>> RegisterDrivers(
    const json& root, std::string_view resource, const std::vector<CarSheet>& sheets) {
    // Keyed by the driver's display name, which is what the racers lists use, and not by the
    // asset.
    std::map<std::string, eng::Handle<eng::Entity>> cars;
    FieldReader reader(root, "");
    const json* list = reader.List("drivers", Need::Required);
    // A missing list passes this check; List itself must have recorded that problem, because after
    // the Ok test the list is used without a null test. An empty map returned from here makes
    // every championship fail on its racers.
    reader.Check(list == nullptr || list->size() <= kMaxDrivers, "drivers",
                 fmt::format("must hold at most {} drivers", kMaxDrivers));
    if (!reader.Ok()) {
        ReportDataProblem(kWhat, resource, reader.Problem());
        return cars;
    }
    std::vector<DriverEntry> read;
    for (size_t i = 0; i < list->size(); ++i) {
        FieldReader item((*list)[i], reader.PlaceOf("drivers", i));
        const std::optional<DriverEntry> driver =
            item.Ok() ? ReadDriver(item, sheets, read) : std::nullopt;
        if (!driver) {
            ReportDataProblem(kWhat, resource, item.Problem() + "; the driver is left out");
            continue;
        }
        read.push_back(*driver);
        // A copy, so that renaming it leaves the shared sheet alone. The template then goes by the
        // driver's asset, and two drivers of the same car get one each. The lookup cannot be null,
        // as ReadDriver has checked the car.
        CarSheet sheet = *FindSheet(sheets, driver->car);
        sheet.name = driver->asset;
        const Vrek::RacerDetails details{driver->name, driver->number, driver->number};
        cars.emplace(driver->name, &BuildRacerCar(sheet, CarRole::AI, driver->paint, details));
    }
    return cars;
}

}  // namespace

std::vector<eng::Handle<QelChampionshipData>> RegisterChampionships(
    const std::set<std::string>& takenKeys, std::string_view resource,
    std::string_view carsResource) {
    std::vector<eng::Handle<QelChampionshipData>> out;
    const std::optional<json> root = ReadDataJson(resource, kWhat);
    if (!root) return out;
    FieldReader reader(*root, "");
    if (!reader.Ok()) {
        ReportDataProblem(kWhat, resource, reader.Problem());
        return out;
    }
    // Without cars or tracks (their files failed, and said so) nothing here can be raced: one line
    // says so instead of one for each driver and championship.
    const std::vector<CarSheet> sheets = LoadCarSheets(carsResource);
    const bool tracks = !eng::Assets::PathsUnder(kTrackDataFolder).empty();
    if (sheets.empty() || !tracks) {
        eng::Log::Warning(
            fmt::format("{} {}: no {} is registered; its drivers and championships are left out",
                        kWhat, resource, sheets.empty() ? "car" : "race scene"));
        return out;
    }
    // The drivers' templates are built here and stay registered even if the championships list
    // below is rejected.
    const auto cars = RegisterDrivers(*root, resource, sheets);
    const json* list = reader.List("championships", Need::Required);
    reader.Check(list == nullptr || list->size() <= kMaxChampionships, "championships",
                 fmt::format("must hold at most {} championships", kMaxChampionships));
    if (!reader.Ok()) {
        ReportDataProblem(kWhat, resource, reader.Problem());
        return out;
    }
    std::set<std::string> assets;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        FieldReader item((*list)[i], reader.PlaceOf("championships", i));
        std::optional<ChampionshipEntry> entry =
            item.Ok() ? ReadChampionship(item, takenKeys, cars, assets, names) : std::nullopt;
        if (!entry) {
            ReportDataProblem(kWhat, resource, item.Problem() + "; the championship is left out");
            continue;
        }
        // The data object is created only now, after every check, and the handle returned refers
        // to this registered object, not to the entry.
        auto& data = eng::Assets::CreateData<QelChampionshipData>(
            fmt::format("{}/{}", kChampionshipsFolder, entry->asset));
        data = std::move(entry->data);
        // Set after the assignment, so that nothing moved in can replace it. Moving the data out
        // leaves the entry's asset string intact.
        data.SetName(entry->asset);
        out.emplace_back(&data);
    }
    return out;
}

}  // namespace content
