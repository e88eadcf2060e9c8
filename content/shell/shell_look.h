#pragma once

#include "engine/math/color.h"

// The colours the boot, logo and loading screens share, so one hands over to the next without a
// flash: the background is also the splash's overlay and the loading panel's.
namespace content::look {

inline constexpr eng::Color kBackground{0.055f, 0.075f, 0.12f, 1};
inline constexpr eng::Color kPanel{0.11f, 0.14f, 0.21f, 0.97f};
inline constexpr eng::Color kBackdrop{0.02f, 0.03f, 0.05f, 0.7f};
inline constexpr eng::Color kText{0.92f, 0.94f, 0.97f, 1};
inline constexpr eng::Color kMuted{0.55f, 0.60f, 0.70f, 1};
inline constexpr eng::Color kAccent{0.96f, 0.70f, 0.16f, 1};
inline constexpr eng::Color kHomeTeam{0.85f, 0.16f, 0.18f, 1};
inline constexpr eng::Color kAwayTeam{0.16f, 0.38f, 0.86f, 1};
inline constexpr eng::Color kButton{0.20f, 0.45f, 0.80f, 1};
inline constexpr eng::Color kQuitButton{0.45f, 0.18f, 0.20f, 1};

}  // namespace content::look
