#include "content/cars/car_sheet.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/cars/car_tuning.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace content {

namespace {

DriveLayout ReadDrive(const std::string& text) {
    if (text == "front") return DriveLayout::Front;
    if (text == "all") return DriveLayout::All;
    if (text != "rear") eng::Log::Warning(fmt::format("Unknown drive layout '{}': rear", text));
    return DriveLayout::Rear;
}

CarSheet Read(const nlohmann::json& j) {
    CarSheet c;
    c.name = j.at("name").get<std::string>();
    if (j.contains("derbyType") && !j["derbyType"].is_null())
        c.derbyType = j["derbyType"].get<int>();
    c.mass = j.value("mass", c.mass);
    c.length = j.value("length", c.length);
    c.width = j.value("width", c.width);
    c.bodyHeight = j.value("bodyHeight", c.bodyHeight);
    c.groundClearance = j.value("groundClearance", c.groundClearance);
    c.wheelbase = j.value("wheelbase", c.wheelbase);
    c.track = j.value("track", c.track);
    c.wheelRadius = j.value("wheelRadius", c.wheelRadius);
    c.centreOfMassHeight = j.value("centreOfMassHeight", c.centreOfMassHeight);
    c.spring = j.value("spring", c.spring);
    c.damper = j.value("damper", c.damper);
    c.travel = j.value("travel", c.travel);
    c.drive = ReadDrive(j.value("drive", std::string("rear")));
    const nlohmann::json tuning = j.value("tuning", nlohmann::json::object());
    // Plain iterators: items() with structured bindings trips the sanitizer in json 3.11.2.
    for (auto it = tuning.begin(); it != tuning.end(); ++it) {
        const std::string& field = it.key();
        if (!HasTuningField(field)) {
            eng::Log::Warning(fmt::format("Car {}: '{}' is not a tuning field", c.name, field));
            continue;
        }
        const nlohmann::json& value = it.value();
        c.tuning.emplace_back(
            field, value.is_boolean() ? (value.get<bool>() ? 1.0f : 0.0f) : value.get<float>());
    }
    return c;
}

// The first reason the values make no drivable car, or empty.
std::string Problem(const CarSheet& c) {
    if (c.name.empty() || !eng::Assets::IsSafePathPart(c.name)) return "the name is not usable";
    if (c.derbyType && (*c.derbyType < 0 || *c.derbyType > 4)) return "derbyType is not 0 to 4";
    if (c.mass <= 0 || c.length <= 0 || c.width <= 0 || c.bodyHeight <= 0 || c.wheelbase <= 0 ||
        c.track <= 0 || c.wheelRadius <= 0 || c.spring <= 0 || c.travel <= 0) {
        return "mass, sizes, spring and travel must be positive";
    }
    if (c.damper < 0 || c.groundClearance < 0) return "damper and groundClearance are negative";
    return {};
}

}  // namespace

std::vector<CarSheet> LoadCarSheets(std::string_view resource) {
    std::vector<CarSheet> sheets;
    const auto path = eng::Assets::ResourcePath(resource);
    if (path.empty()) return sheets;
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error(fmt::format("Cars file not found: {}", resource));
        return sheets;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error(fmt::format("Cars file {} is malformed: {}", resource, e.what()));
        return sheets;
    }
    if (!root.is_object() || !root.contains("cars") || !root["cars"].is_array()) {
        eng::Log::Error(fmt::format("Cars file {} has no list of cars", resource));
        return sheets;
    }
    for (const auto& entry : root["cars"]) {
        try {
            CarSheet sheet = Read(entry);
            if (const std::string problem = Problem(sheet); !problem.empty()) {
                eng::Log::Error(
                    fmt::format("Car {} in {} left out: {}", sheet.name, resource, problem));
                continue;
            }
            sheets.push_back(std::move(sheet));
        } catch (const nlohmann::json::exception& e) {
            eng::Log::Error(fmt::format("A car in {} is malformed: {}", resource, e.what()));
        }
    }
    return sheets;
}

}  // namespace content
