/*
 * Duplicates a team by copy construction, which copies the racer list by value.
 */
#include "game/championships/teams_drivers.h"

namespace Vrek {

std::unique_ptr<TeamsDrivers> TeamsDrivers::Copy() const {
    return std::make_unique<TeamsDrivers>(*this);
}

}  // namespace Vrek
