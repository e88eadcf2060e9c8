/*
 * Turns a track's JSON into an OvalTrackData that has passed its checks, or into nothing.
 * LoadOvalTrackData starts from the struct's defaults, lets Read fill and bound each field, and
 * then has CheckShape compare the fields with one another. The one FieldReader carries the outcome
 * through both steps, and a problem from either is reported at the end.
 */
#include "content/tracks/oval_track_data.h"

#include <fmt/format.h>

#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "engine/assets/assets.h"
#include "engine/math/mathf.h"

namespace content {

namespace {

constexpr std::string_view kWhat = "Track file";
// Enough mesh rings for the longest track at a fine resolution; more only costs memory.
constexpr float kMaxRings = 20000;

void Read(FieldReader& r, OvalTrackData& d) {
    r.Text("name", d.name);
    r.Check(eng::Assets::IsSafePathPart(d.name), "name", "must be one plain name");
    // Lengths in metres, bounded so that no builder ever runs on absurd sizes.
    r.Number("straightLength", d.straightLength, 0, 2000);
    // The lower limit matters as much as the upper one, because OvalPath divides by the radius.
    r.Number("bendRadius", d.bendRadius, 1, 1000);
    r.Number("trackWidth", d.trackWidth, 1, 100);
    // Below 45 degrees the tangent stays under 1, so the bank rises by less than a metre per metre
    // of width.
    r.Number("banking", d.banking, 0, 44.9f);
    r.Number("bankingTransition", d.bankingTransition, 0, 500);
    r.Number("apronWidth", d.apronWidth, 0, 50);
    r.Number("outfieldWidth", d.outfieldWidth, 0, 100);
    r.Number("wallHeight", d.wallHeight, 0.1f, 20);
    r.Number("wallThickness", d.wallThickness, 0.05f, 10);
    r.Number("segmentLength", d.segmentLength, 0.25f, 50);
    r.Number("surfaceFriction", d.surfaceFriction, 0, 10);
    r.Number("grassFriction", d.grassFriction, 0, 10);
    r.Number("grassCutFriction", d.grassCutFriction, 0, 10);
    r.Number("startDistance", d.startDistance, 0, 10000);
    // Zero rows are allowed and give a track with no spawn points.
    r.Integer("gridRows", d.gridRows, 0, 50);
    r.Number("gridRowSpacing", d.gridRowSpacing, 0.5f, 100);
    r.Number("gridColumnSpacing", d.gridColumnSpacing, 0, 50);
    r.Number("gridFirstRowBack", d.gridFirstRowBack, 0, 1000);
}

// The checks that tie fields together, once each field is in its range.
void CheckShape(FieldReader& r, const OvalTrackData& d) {
    // The default track needs more than 7.5 + 3 + 0.5 = 11 and has 38. With less, the inner wall
    // would reach the centre of the bend and fold over itself.
    r.Check(d.bendRadius > d.trackWidth / 2 + d.apronWidth + d.wallThickness, "bendRadius",
            "leaves no infield inside the inner wall");
    // The single ranges do not ensure this: the longest lap, about 10283, at 0.25 per segment
    // would make some 41000 rings.
    r.Check(d.LapLength() / d.segmentLength <= kMaxRings, "segmentLength",
            fmt::format("makes more than {} mesh rings on this track", kMaxRings));
    r.Check(d.startDistance < d.LapLength(), "startDistance", "lies beyond the lap");
    // The columns stand half the spacing either side of the centre line, so this keeps both on the
    // tarmac.
    r.Check(d.gridColumnSpacing < d.trackWidth, "gridColumnSpacing", "is wider than the track");
    // Counts a whole spacing for each row, which also covers the half-row stagger of the last
    // spawn.
    r.Check(d.gridFirstRowBack + d.gridRows * d.gridRowSpacing < d.LapLength(), "gridRows",
            "make a grid longer than the lap");
}

}  // namespace

float OvalTrackData::LapLength() const {
    // Must stay the same formula as OvalPath::Length, or the checks above would judge a different
    // lap from the one built.
    return 2 * straightLength + 2 * eng::Mathf::PI * bendRadius;
}

std::optional<OvalTrackData> LoadOvalTrackData(std::string_view resource) {
    const std::optional<nlohmann::json> json = ReadDataJson(resource, kWhat);
    if (!json) return std::nullopt;
    OvalTrackData data;
    FieldReader reader(*json, "");
    Read(reader, data);
    // Runs only once the ranges hold, since it divides by segmentLength.
    if (reader.Ok()) CheckShape(reader, data);
    if (!reader.Ok()) {
        ReportDataProblem(kWhat, resource, reader.Problem());
        return std::nullopt;
    }
    return data;
}

}  // namespace content
