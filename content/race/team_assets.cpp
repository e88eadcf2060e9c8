#include "content/race/team_assets.h"

#include <fstream>
#include <optional>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"

namespace content {

namespace {

constexpr int kRacersPerTeam = 4;

struct TeamEntry {
    std::string asset;
    std::string name;
    std::string code;
    std::vector<std::pair<std::string, std::string>> racers;  // driver, car type
};

std::optional<nlohmann::json> ReadJson(std::string_view resource) {
    const auto path = eng::Assets::ResourcePath(resource);
    std::ifstream in(path);
    if (path.empty() || !in) {
        eng::Log::Error(fmt::format("Teams file '{}' cannot be read", resource));
        return std::nullopt;
    }
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        eng::Log::Error(fmt::format("Teams file '{}' is not valid JSON", resource));
        return std::nullopt;
    }
    return data;
}

std::optional<TeamEntry> ReadTeam(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("racers") || !j["racers"].is_array()) return std::nullopt;
    TeamEntry team{j.value("asset", ""), j.value("name", ""), j.value("code", ""), {}};
    for (const auto& racer : j["racers"]) {
        if (racer.is_object())
            team.racers.emplace_back(racer.value("driver", ""), racer.value("car", ""));
    }
    const bool usable = eng::Assets::IsSafePathPart(team.asset) && !team.code.empty() &&
                        static_cast<int>(team.racers.size()) == kRacersPerTeam;
    if (!usable) {
        eng::Log::Error(
            fmt::format("Team '{}' needs an asset name, a code and four racers", team.asset));
        return std::nullopt;
    }
    return team;
}

const CarSheet* FindSpec(const std::vector<CarSheet>& sheets, const std::string& name) {
    for (const CarSheet& sheet : sheets) {
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

// Both versions of one racer's car, with the race's components on top of the car itself.
eng::Entity& BuildTeamCar(CarSheet sheet, const TeamEntry& team, int index) {
    sheet.name = TeamCarName(team.asset, index);
    const Vrek::RacerDetails details{team.racers[index].first,
                                     fmt::format("{}{}", team.code, index + 1), team.code};
    eng::Entity* aiCar = nullptr;
    for (const CarRole role : {CarRole::Player, CarRole::AI}) {
        eng::Entity& car = BuildCarTemplate(sheet, role, StablePaint(team.code));
        car.SetTag(role == CarRole::Player ? Vrek::kPlayerTag : Vrek::kOpponentTag);
        car.AddComponent<Vrek::Statistics>().racerDetails = details;
        car.AddComponent<Vrek::ProgressTracker>();
        if (role == CarRole::AI) {
            AddAiDriver(sheet, car);
            aiCar = &car;
        }
    }
    return *aiCar;
}

eng::Handle<Vrek::TeamsDrivers> RegisterTeam(const TeamEntry& team, bool derby,
                                             const std::vector<CarSheet>& sheets) {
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
    for (int i = 0; i < kRacersPerTeam; ++i) {
        Vrek::TeamsChampionshipRacer racer;
        racer.vehicle = &BuildTeamCar(*FindSpec(sheets, team.racers[i].second), team, i);
        racer.name = team.racers[i].first;
        racer.teamName = team.name;
        asset.teamschampionshipRacers.push_back(racer);
    }
    return &asset;
}

std::vector<eng::Handle<Vrek::TeamsDrivers>> RegisterClass(const nlohmann::json& list, bool derby,
                                                           const std::vector<CarSheet>& sheets) {
    std::vector<eng::Handle<Vrek::TeamsDrivers>> out;
    if (!list.is_array()) return out;
    for (const auto& entry : list) {
        if (const auto team = ReadTeam(entry)) {
            if (auto asset = RegisterTeam(*team, derby, sheets)) out.push_back(asset);
        }
    }
    return out;
}

}  // namespace

std::string TeamCarName(std::string_view teamAsset, int racerIndex) {
    return fmt::format("{}_{}", teamAsset, racerIndex + 1);
}

RegisteredTeams RegisterTeams(std::string_view teamsResource, std::string_view carsResource) {
    RegisteredTeams teams;
    InstallAiDriver();
    const auto data = ReadJson(teamsResource);
    if (!data || !data->is_object()) return teams;
    const std::vector<CarSheet> sheets = LoadCarSheets(carsResource);
    teams.superstock = RegisterClass(data->value("superstock", nlohmann::json()), false, sheets);
    teams.derby = RegisterClass(data->value("derby", nlohmann::json()), true, sheets);
    return teams;
}

}  // namespace content
