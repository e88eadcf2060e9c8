#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

// The kit garage's pictures and textures, painted in code once per run and kept by name.
namespace content::kit {

// A paint for the car at `carIndex` of the garage: the colour with two racing stripes, set apart
// a little differently on each car.
eng::Handle<eng::Texture> PaintTexture(std::string_view name, eng::Color color, int carIndex);
// Rims: a wheel face of spokes in the colour.
eng::Handle<eng::Texture> RimTexture(std::string_view name, eng::Color color);
// The car from the side in its colour, for the screens' car pictures.
eng::Handle<eng::Texture> CarPicture(std::string_view name, eng::Color color);
// A track seen from above: the oval on its infield, under a sky of the time of day.
eng::Handle<eng::Texture> TrackPicture(std::string_view name, eng::Color sky, eng::Color infield);

// Three quarters of a white ring, for a loading spinner to turn.
eng::Handle<eng::Texture> SpinnerPicture(std::string_view name);
// A gold cup on its plinth, for a championship's icon.
eng::Handle<eng::Texture> TrophyPicture(std::string_view name);
// A round chequered flag in white, for the garage's badge (tinted by its widget).
eng::Handle<eng::Texture> FlagPicture(std::string_view name);

}  // namespace content::kit
