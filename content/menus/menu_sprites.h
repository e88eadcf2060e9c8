#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace content {

// White shapes the menu tints: the tick of a chosen setting, the cross of one not chosen, and the
// padlock of an item still to be bought. Made once per run.
inline constexpr std::string_view kTickSprite = "MenuTick";
inline constexpr std::string_view kCrossSprite = "MenuCross";
inline constexpr std::string_view kLockSprite = "MenuLock";

eng::Handle<eng::Texture> MenuSprite(std::string_view name);

}  // namespace content
