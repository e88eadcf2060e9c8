#pragma once

namespace eng {
class Entity;
}

namespace content {

struct CarSheet;
enum class CarRole;

// What makes a car more than its physics, added to every car template after it is dressed: the
// damage that dents its shell and cabin and throws its front wheels, the engine's sound (the
// vehicle audio, the simulated engine on the grid, the bridge to the engine note and the note
// itself, 3-D on an AI car), a turbo dump with a flame from each of two exhausts, the smoke and
// fire fed to the track's emitters, and the wall-hit dust. A player's car also carries the race
// kit's player component and may be repaired with the repair key; an AI car may not (the key
// would repair every car).
void AddCarExtras(const CarSheet& sheet, eng::Entity& car, CarRole role);

// Switches those extras of a live car on or off (the race benchmark's comparison). Off, the
// car is left as the physics alone would have it.
void SetCarExtrasEnabled(eng::Entity& car, bool enabled);

}  // namespace content
