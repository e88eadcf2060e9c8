#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace eng {
class Entity;
}

namespace content {

struct CarLook;
struct CarSheet;

// The rear-view mirror's picture: the player's car draws it, the race HUD shows it.
inline constexpr std::string_view kMirrorTexture = "RearViewMirror";
inline constexpr int kMirrorWidth = 512;
inline constexpr int kMirrorHeight = 160;
std::string MirrorTexturePath();
// Registers the mirror's picture once per run.
void RegisterMirrorTexture();

// Player cars carry the set-up component and the rear-view mirror; AI cars are the same car without
// it, and so are the online mode's cars (which get their networked parts from the online content).
enum class CarRole { Player, AI, Online };

// Where a car's template is stored: "PlayerVehicles/<name>", "AIVehicles/<name>" or
// "OnlineVehicles/<name>".
std::string CarTemplatePath(std::string_view name, CarRole role);

// Makes the template of one car (camera markers on every car): the root (Rigidbody,
// VehicleController, and for the player the player's input, the engine damage option, the
// QelSetups with its derby flag and the rear-view mirror) on the "Vehicle" layer, a "Body" box
// collider, and the wheels "WheelLF", "WheelRF", "WheelLB", "WheelRB", each with a "Visual" child
// for its model; the body and the wheels are drawn, in `paint` (by default a colour of the car's
// name).
eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role);
eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role, eng::Color paint);
// The same in materials of the car's own (a car the player paints).
eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role, const CarLook& look);

// Makes an AI car of a car template: the AI driver, team ranking and AI tuning components, a top
// speed of at least 50 m/s (the AI's wanted speed starts from it; the bends and brake zones hold it
// back) and traction control.
void AddAiDriver(const CarSheet& sheet, eng::Entity& car);
// Lets the race hand a car that lacks its AI driver or player input to a new one (a finished
// player's car goes on under the AI).
void InstallAiDriver();

// Names the physics layers, installs the AI driver for cars handed to the AI, and registers both
// templates of every car in a cars file (the AI one with its driver); returns how many cars it
// registered.
int RegisterCarTemplates(std::string_view resource = "cars/cars.json");

}  // namespace content
