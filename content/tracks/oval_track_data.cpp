#include "content/tracks/oval_track_data.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace content {

namespace {

void Read(const nlohmann::json& j, OvalTrackData& d) {
    d.name = j.value("name", d.name);
    d.straightLength = j.value("straightLength", d.straightLength);
    d.bendRadius = j.value("bendRadius", d.bendRadius);
    d.trackWidth = j.value("trackWidth", d.trackWidth);
    d.banking = j.value("banking", d.banking);
    d.bankingTransition = j.value("bankingTransition", d.bankingTransition);
    d.apronWidth = j.value("apronWidth", d.apronWidth);
    d.outfieldWidth = j.value("outfieldWidth", d.outfieldWidth);
    d.wallHeight = j.value("wallHeight", d.wallHeight);
    d.wallThickness = j.value("wallThickness", d.wallThickness);
    d.segmentLength = j.value("segmentLength", d.segmentLength);
    d.surfaceFriction = j.value("surfaceFriction", d.surfaceFriction);
    d.grassFriction = j.value("grassFriction", d.grassFriction);
    d.grassCutFriction = j.value("grassCutFriction", d.grassCutFriction);
    d.startDistance = j.value("startDistance", d.startDistance);
    d.gridRows = j.value("gridRows", d.gridRows);
    d.gridRowSpacing = j.value("gridRowSpacing", d.gridRowSpacing);
    d.gridColumnSpacing = j.value("gridColumnSpacing", d.gridColumnSpacing);
    d.gridFirstRowBack = j.value("gridFirstRowBack", d.gridFirstRowBack);
}

// The first reason the values make no track, or empty.
std::string Problem(const OvalTrackData& d) {
    if (d.straightLength < 0) return "straightLength is negative";
    if (d.trackWidth <= 0 || d.wallHeight <= 0 || d.wallThickness <= 0) {
        return "trackWidth, wallHeight and wallThickness must be positive";
    }
    if (d.apronWidth < 0 || d.outfieldWidth < 0) return "apronWidth and outfieldWidth are negative";
    if (d.bendRadius <= d.trackWidth / 2 + d.apronWidth + d.wallThickness) {
        return "bendRadius leaves no infield inside the inner wall";
    }
    if (d.banking < 0 || d.banking >= 45) return "banking must be from 0 to below 45 degrees";
    if (d.bankingTransition < 0) return "bankingTransition is negative";
    if (d.segmentLength < 0.25f) return "segmentLength is below 0.25";
    if (d.gridRows < 0 || d.gridRowSpacing <= 0) return "the grid needs a positive row spacing";
    return {};
}

}  // namespace

float OvalTrackData::LapLength() const {
    return 2 * straightLength + 2 * eng::Mathf::PI * bendRadius;
}

std::optional<OvalTrackData> LoadOvalTrackData(std::string_view resource) {
    const auto path = eng::Assets::ResourcePath(resource);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error(fmt::format("Track file not found: {}", resource));
        return std::nullopt;
    }
    OvalTrackData data;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        Read(j, data);
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error(fmt::format("Track file {} is malformed: {}", resource, e.what()));
        return std::nullopt;
    }
    if (const std::string problem = Problem(data); !problem.empty()) {
        eng::Log::Error(fmt::format("Track file {}: {}", resource, problem));
        return std::nullopt;
    }
    return data;
}

}  // namespace content
