#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.h"

namespace eng {
class Entity;
}

namespace Vrek {

// The AI driver's difficulty levels (names as the scenes and stored settings spell them).
enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

// The race hands a car between the player's input and the AI driver without depending on either
// component: the AI driver derives from AiDriverControl, the player's input from
// PlayerInputControl, and the race finds them on a car by these types. The components' library
// installs how each is added to a car that lacks it; the installs are cleared on engine reset.
class AiDriverControl : public eng::Component {
public:
    using Factory = std::function<AiDriverControl&(eng::Entity&)>;

    virtual void SetDifficulty(AiDifficulty difficulty) = 0;

    static void SetFactory(Factory factory);
    // Adds the AI driver to `car`; null (and a logged error) when none is installed.
    static AiDriverControl* AddTo(eng::Entity& car);
};

class PlayerInputControl : public eng::Component {
public:
    using Factory = std::function<PlayerInputControl&(eng::Entity&)>;

    static void SetFactory(Factory factory);
    static PlayerInputControl* AddTo(eng::Entity& car);

    // True while the engine has stalled after a hard hit; the HUD says so, the car's sound
    // plays the stall.
    virtual bool CarStalled() const { return false; }
    // The engine damage counted from hits; the car smokes and burns by it.
    virtual int EngineDamageCount() const { return 0; }
    // The red-light hold: the race calls the first when the lights turn red, the second at the
    // following green light.
    virtual void AdjustForReds() {}
    virtual void AdjustBackAfterReds() {}
    // The race calls this every frame once it has started: traction help at low speed.
    virtual void AdjustVehicleAtSlowSpeeds() {}
};

// The car's vehicle audio as the HUD reads it: the gear its engine sound is in (-1 reverse, 0 at
// rest, 1 and up forward).
class VehicleAudioControl : public eng::Component {
public:
    virtual int Gear() const = 0;
};

// The opponent level of a running single-driver championship, which tunes the AI cars instead
// of the player's difficulty option. The championship installs its source while it runs.
struct ChampionshipOpponents {
    bool opponentsEasy = false;
    bool opponentsMedium = false;

    using Source = std::function<std::optional<ChampionshipOpponents>()>;
    static void SetSource(Source source);
    // Empty when no single-driver championship is running.
    static std::optional<ChampionshipOpponents> Current();
};

// The pause key of the race's input bindings, which the race reads every frame. The input manager
// installs the reading while it runs.
struct PauseKey {
    using Source = std::function<bool()>;
    static void SetSource(Source source);
    // True in the frame the key went down; false without input bindings.
    static bool WentDown();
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
