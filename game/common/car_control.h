#pragma once

#include <optional>

#include "engine/core/component.h"

namespace Vrek {

// The AI driver's difficulty levels (names as the scenes and stored settings spell them).
enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

// The race hands a car between the player's input and the AI driver without depending on either
// component: the AI driver derives from AiDriverControl, the player's input from
// PlayerInputControl, and the race finds them on a car by these types.
class AiDriverControl : public eng::Component {
public:
    virtual void SetDifficulty(AiDifficulty difficulty) = 0;
};

class PlayerInputControl : public eng::Component {
public:
    // True while the engine has stalled after a hard hit; the HUD says so.
    virtual bool CarStalled() const { return false; }
};

// The camera controls of the input device in use, read by the race cameras. The input manager
// derives from this; a device without camera controls gives none.
class CameraControlSource : public eng::Component {
public:
    struct CameraControls {
        bool switchCamera = false;  // pressed this frame
        bool lookLeft = false;      // held
        bool lookRight = false;
        bool lookBack = false;
        float orbitX = 0;
        float orbitY = 0;
    };
    virtual std::optional<CameraControls> ReadCameraControls() const = 0;
};

}  // namespace Vrek
