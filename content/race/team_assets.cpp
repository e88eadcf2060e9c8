/*
 * Turns the teams file into team assets and two car templates per racer. RegisterTeams loads the
 * JSON and the car sheets, then passes each class to RegisterClass, which reads one team at a
 * time; RegisterTeam builds a team's cars and asset once all its car types are known. A bad team
 * is reported and skipped while the rest go on. Both classes share one list of teams read, so an
 * asset name or code used in superstock cannot return in derby.
 */
#include "content/race/team_assets.h"

#include <optional>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "content/race/racer_cars.h"
#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace content {

namespace {

// RegisterTeam indexes `racers` up to this count without a test, which holds because ReadTeam
// rejects a list of any other size.
constexpr size_t kRacersPerTeam = 4;

constexpr std::string_view kWhat = "Teams file";

struct TeamEntry {
    std::string asset;
    std::string name;
    std::string code;
    std::vector<std::pair<std::string, std::string>> racers;  // driver, car type
};

void ReadRacer(FieldReader& r, const nlohmann::json& j, size_t index, TeamEntry& team) {
    FieldReader racer(j, r.PlaceOf("racers", index));
    std::string driver;
    std::string car;
    racer.Text("driver", driver, FieldReader::Need::Required)
        .Text("car", car, FieldReader::Need::Required)
        .Check(eng::Assets::IsSafePathPart(car), "car", "must be one plain name");
    // Hands this racer's result to the team's reader, whose Ok() decides whether the next racer is
    // read and whether the team is kept.
    r.Take(racer);
    team.racers.emplace_back(std::move(driver), std::move(car));
}

// One team, checked against the teams read before it: asset names and codes name one team only.
std::optional<TeamEntry> ReadTeam(FieldReader& r, const std::vector<TeamEntry>& earlier) {
    TeamEntry team;
    r.Text("asset", team.asset, FieldReader::Need::Required)
        .Check(eng::Assets::IsSafePathPart(team.asset), "asset", "must be one plain name")
        .Text("name", team.name, FieldReader::Need::Required)
        .Text("code", team.code, FieldReader::Need::Required)
        .Check(!team.code.empty(), "code", "must not be empty");
    for (const TeamEntry& other : earlier) {
        r.Check(other.asset != team.asset, "asset", "is used by another team")
            .Check(other.code != team.code, "code", "is used by another team");
    }
    if (const nlohmann::json* racers = r.List("racers", FieldReader::Need::Required)) {
        r.Check(racers->size() == kRacersPerTeam, "racers",
                fmt::format("must list {} racers", kRacersPerTeam));
        // Stops at the first bad racer, and reads none when the list has the wrong length, since
        // the check above has then failed already.
        for (size_t i = 0; i < racers->size() && r.Ok(); ++i)
            ReadRacer(r, (*racers)[i], i, team);
    }
    if (!r.Ok()) return std::nullopt;
    return team;
}

// The first sheet of that name wins. The pointer reaches into `sheets`, so it holds only while
// that vector lives unchanged.
const CarSheet* FindSpec(const std::vector<CarSheet>& sheets, const std::string& name) {
    for (const CarSheet& sheet : sheets) {
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

// Both versions of one racer's car, with the race's components on top of the car itself.
eng::Entity& BuildTeamCar(CarSheet sheet, const TeamEntry& team, int index) {
    // The sheet is this call's own copy, so renaming it leaves the car type intact for the next
    // racer who drives it.
    sheet.name = TeamCarName(team.asset, index);
    // With code "AB" and index 2 the middle value is "AB3".
    const Vrek::RacerDetails details{team.racers[index].first,
                                     fmt::format("{}{}", team.code, index + 1), team.code};
    // Only the AI version is returned, so that is what the team asset's `vehicle` points at; the
    // player's version has to be loaded by its name.
    BuildRacerCar(sheet, CarRole::Player, StablePaint(team.code), details);
    return BuildRacerCar(sheet, CarRole::AI, StablePaint(team.code), details);
}

eng::Handle<Vrek::TeamsDrivers> RegisterTeam(const TeamEntry& team, bool derby,
                                             const std::vector<CarSheet>& sheets) {
    // Every car type is looked up before the first car is built, so a refused team leaves no
    // templates or asset behind, and the later FindSpec result can be dereferenced untested.
    for (const auto& [driver, car] : team.racers) {
        if (FindSpec(sheets, car) == nullptr) {
            eng::Log::Error(
                fmt::format("Team '{}' drives '{}', which the cars file lacks", team.asset, car));
            return {};
        }
    }
    const std::string_view folder = derby ? kDerbyTeamsFolder : kSuperstockTeamsFolder;
    auto& asset = eng::Assets::CreateData<Vrek::TeamsDrivers>(
        fmt::format("{}/{}", folder, team.asset), team.asset);
    asset.teamsName = team.name;
    asset.demoDerbyTeam = derby;
    asset.teamLogo = eng::Texture::Named(team.asset + "Logo");
    for (size_t i = 0; i < kRacersPerTeam; ++i) {
        Vrek::TeamsChampionshipRacer racer;
        racer.vehicle =
            &BuildTeamCar(*FindSpec(sheets, team.racers[i].second), team, static_cast<int>(i));
        racer.name = team.racers[i].first;
        racer.teamName = team.name;
        asset.teamschampionshipRacers.push_back(racer);
    }
    return &asset;
}

// The teams of one class, under `key` of the teams file; `read` gathers every team read so far.
std::vector<eng::Handle<Vrek::TeamsDrivers>> RegisterClass(const nlohmann::json& data,
                                                           std::string_view key, bool derby,
                                                           const std::vector<CarSheet>& sheets,
                                                           std::string_view resource,
                                                           std::vector<TeamEntry>& read) {
    std::vector<eng::Handle<Vrek::TeamsDrivers>> out;
    FieldReader file(data, "");
    const nlohmann::json* list = file.List(key);
    if (!file.Ok()) ReportDataProblem(kWhat, resource, file.Problem());
    // Without a list the class comes back empty, and RegisterTeams still goes on to the other
    // class.
    if (list == nullptr) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        FieldReader reader((*list)[i], file.PlaceOf(key, i));
        const std::optional<TeamEntry> team = ReadTeam(reader, read);
        if (!team) {
            ReportDataProblem(kWhat, resource, reader.Problem() + "; the team is left out");
            continue;
        }
        // Recorded even if RegisterTeam then refuses the team for an unknown car, so its asset
        // name and code stay taken for later teams.
        read.push_back(*team);
        if (auto asset = RegisterTeam(*team, derby, sheets)) out.push_back(asset);
    }
    return out;
}

}  // namespace

// The index counts from 0 and the name from 1: index 3 of "Foo" gives "Foo_4". Cars are registered
// and later looked up through this one function, which keeps the two in step.
std::string TeamCarName(std::string_view teamAsset, int racerIndex) {
    return fmt::format("{}_{}", teamAsset, racerIndex + 1);
}

RegisteredTeams RegisterTeams(std::string_view teamsResource, std::string_view carsResource) {
    RegisteredTeams teams;
    InstallAiDriver();
    const std::optional<nlohmann::json> data = ReadDataJson(teamsResource, kWhat);
    if (!data) return teams;
    // A document of the wrong shape is reported once here; each RegisterClass call opens its own
    // reader on the same data and would report it again.
    if (const FieldReader file(*data, ""); !file.Ok()) {
        ReportDataProblem(kWhat, teamsResource, file.Problem());
        return teams;
    }
    const std::vector<CarSheet> sheets = LoadCarSheets(carsResource);
    if (sheets.empty()) {
        // The cars file said what is wrong with it; every team would only say it again.
        eng::Log::Warning(fmt::format("{} {}: no car could be read from {}; no team is registered",
                                      kWhat, teamsResource, carsResource));
        return teams;
    }
    // Superstock is read first, so when the classes share an asset name or code it is the derby
    // team that is left out.
    std::vector<TeamEntry> read;
    teams.superstock = RegisterClass(*data, "superstock", false, sheets, teamsResource, read);
    teams.derby = RegisterClass(*data, "derby", true, sheets, teamsResource, read);
    return teams;
}

}  // namespace content
