/*
 * Turns a cars file into checked CarSheet values. LoadCarSheets opens the list and gives each
 * entry its own FieldReader, which Read and ReadTuning use to fill a sheet while problems gather
 * in the reader. A sheet joins the result only if its reader is still Ok at the end, so one bad
 * car does not cost the others.
 */
#include "content/cars/car_sheet.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/cars/car_tuning.h"
#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace content {

namespace {

constexpr std::string_view kWhat = "Cars file";

// Matches the exact lower-case words; any other text gives nullopt, which Read reports as a
// problem.
std::optional<DriveLayout> DriveOf(const std::string& text) {
    if (text == "front") return DriveLayout::Front;
    if (text == "rear") return DriveLayout::Rear;
    if (text == "all") return DriveLayout::All;
    return std::nullopt;
}

// Treats two mistakes differently: an unknown field name is warned about and skipped, while a
// value out of range ends the loop and counts against the car.
void ReadTuning(FieldReader& r, const nlohmann::json& tuning, CarSheet& c) {
    FieldReader fields(tuning, r.PlaceOf("tuning"));
    // Plain iterators: items() with structured bindings trips the sanitizer in json 3.11.2.
    for (auto it = tuning.begin(); it != tuning.end() && fields.Ok(); ++it) {
        const std::string& field = it.key();
        if (!HasTuningField(field)) {
            eng::Log::Warning(fmt::format("Car {}: '{}' is not a tuning field", c.name, field));
            continue;
        }
        float value = 0;
        // Tuning values are all stored as floats, so true becomes 1 and false becomes 0.
        if (it->is_boolean()) {
            value = it->get<bool>() ? 1.0f : 0.0f;
        } else {
            // The upper limit depends on the field, so the name has to be known before TuningMax
            // is asked.
            fields.Number(field, value, 0, TuningMax(field));
        }
        c.tuning.emplace_back(field, value);
    }
    // The nested reader's outcome is handed to the car's reader, the one LoadCarSheets tests.
    r.Take(fields);
}

// Sizes in metres and kg, bounded so that a car is always something a body and wheels can be
// built for.
void Read(FieldReader& r, CarSheet& c) {
    r.Text("name", c.name, FieldReader::Need::Required);
    // The name becomes the last part of the car's template path, as in "AIVehicles/Superstock", so
    // it must be a single path part.
    r.Check(eng::Assets::IsSafePathPart(c.name), "name", "must be one plain name");
    r.Integer("derbyType", c.derbyType, 0, 4);
    r.Number("mass", c.mass, 50, 100000);
    r.Number("length", c.length, 0.5f, 30);
    r.Number("width", c.width, 0.3f, 10);
    r.Number("bodyHeight", c.bodyHeight, 0.1f, 10);
    r.Number("groundClearance", c.groundClearance, 0, 5);
    r.Number("wheelbase", c.wheelbase, 0.3f, 30);
    r.Number("track", c.track, 0.3f, 10);
    r.Number("wheelRadius", c.wheelRadius, 0.05f, 3);
    r.Number("centreOfMassHeight", c.centreOfMassHeight, -10, 10);
    // The lower bound of 1 keeps the spring from being zero: wheel placement divides by it to find
    // the sag, 1400 * 9.81 / 4 / 40000 = 0.086 m with the defaults.
    r.Number("spring", c.spring, 1, 1e7f);
    r.Number("damper", c.damper, 0, 1e6f);
    r.Number("travel", c.travel, 0.01f, 5);
    // Set before reading so that a car without "drive" gets rear drive and passes the check.
    std::string drive = "rear";
    r.Text("drive", drive);
    const std::optional<DriveLayout> layout = DriveOf(drive);
    r.Check(layout.has_value(), "drive", "must be front, rear or all");
    // The fallback only keeps the field valid after a failed check; that car is left out anyway.
    c.drive = layout.value_or(DriveLayout::Rear);
    if (const nlohmann::json* tuning = r.Object("tuning")) ReadTuning(r, *tuning, c);
}

}  // namespace

std::vector<CarSheet> LoadCarSheets(std::string_view resource) {
    std::vector<CarSheet> sheets;
    const std::optional<nlohmann::json> root = ReadDataJson(resource, kWhat);
    if (!root) return sheets;
    FieldReader file(*root, "");
    const nlohmann::json* cars = file.List("cars", FieldReader::Need::Required);
    if (cars == nullptr) {
        ReportDataProblem(kWhat, resource, file.Problem());
        return sheets;
    }
    for (size_t i = 0; i < cars->size(); ++i) {
        CarSheet sheet;
        FieldReader car((*cars)[i], file.PlaceOf("cars", i));
        Read(car, sheet);
        // Compares with accepted cars only: the first good car keeps the name, and a rejected one
        // does not reserve it.
        for (const CarSheet& earlier : sheets)
            car.Check(earlier.name != sheet.name, "name", "is used by another car");
        if (!car.Ok()) {
            ReportDataProblem(kWhat, resource, car.Problem() + "; the car is left out");
            continue;
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace content
