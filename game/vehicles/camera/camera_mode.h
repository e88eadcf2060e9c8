#pragma once

namespace Vrek {

// The player camera's views.
enum class CameraMode { Chase = 0, Fixed = 1, FirstPerson = 2, BonnetCam = 3 };

}  // namespace Vrek
