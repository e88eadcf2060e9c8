#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

enum class DriveLayout { Front, Rear, All };

// One car as its data file under assets/cars/ describes it. Lengths in metres, mass in kg; the
// car's origin is on the ground under its centre.
struct CarSheet {
    std::string name;
    // Derby car type 0 to 4 (Integra, HQ, Roadrunner, Hearse, Volvo); none for a superstock car.
    std::optional<int> derbyType;
    float mass = 1400;
    float length = 4.5f;
    float width = 1.8f;
    float bodyHeight = 1.0f;
    float groundClearance = 0.25f;
    float wheelbase = 2.7f;
    float track = 1.55f;  // distance between the left and right wheels
    float wheelRadius = 0.33f;
    float centreOfMassHeight = 0.45f;
    float spring = 40000;  // N/m per wheel
    float damper = 4000;   // N per m/s per wheel
    float travel = 0.2f;
    DriveLayout drive = DriveLayout::Rear;
    // VehicleController fields by name, applied over the component's defaults.
    std::vector<std::pair<std::string, float>> tuning;
};

// Reads every car of a cars file ("cars/cars.json"). A car with missing or impossible values is
// logged and left out; an unreadable file logs an error and gives none.
std::vector<CarSheet> LoadCarSheets(std::string_view resource);

}  // namespace content
