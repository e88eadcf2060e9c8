#pragma once

#include <string>

namespace Vrek {

// Who drives a car and for which team; authored on each car template.
struct RacerDetails {
    std::string racerName;
    std::string vehicleName;
    // Two-letter team code: cars with equal codes are team-mates.
    std::string trackCode;
};

// The championship name and car of a car, shown in championship tables.
struct RacerInformation {
    std::string racerName;
    std::string vehicleName;
};

}  // namespace Vrek
