/*
 * Adds the race's own components to a plain car template, so one sheet yields either a player's
 * car or a driven AI car by role alone.
 */
#include "content/race/racer_cars.h"

#include "content/cars/car_sheet.h"
#include "engine/core/entity.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"

namespace content {

eng::Entity& BuildRacerCar(const CarSheet& sheet, CarRole role, eng::Color paint,
                           const Vrek::RacerDetails& details) {
    eng::Entity& car = BuildCarTemplate(sheet, role, paint);
    car.SetTag(role == CarRole::Player ? Vrek::kPlayerTag : Vrek::kOpponentTag);
    car.AddComponent<Vrek::Statistics>().racerDetails = details;
    car.AddComponent<Vrek::ProgressTracker>();
    // Comes last, once the car has its tag, details and tracker.
    if (role == CarRole::AI) AddAiDriver(sheet, car);
    return car;
}

}  // namespace content
