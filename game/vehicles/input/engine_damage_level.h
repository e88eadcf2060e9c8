#pragma once

namespace eng {
class Component;
}

namespace Dravo {

// How damaged a car's engine is against its two thresholds: from the bad level the throttle gives
// 0.4 of itself, past the extreme level 0.2. The player's input and the online car share it.
enum class EngineDamageLevel { Sound, Bad, Extreme };

EngineDamageLevel EngineDamageLevelOf(int damage, int badLevel, int extremeLevel);
float ThrottleShare(EngineDamageLevel level);

// The race's warning when the player's engine reaches a level: the race manager's engine light
// (orange or red) and the HUD's message for 3 s, each where it exists.
void WarnOfEngineDamage(EngineDamageLevel level);
// Blinks the HUD's engine light every 0.5 s, from 0.5 s on, as a routine of `owner`.
void StartEngineLightBlink(eng::Component& owner);
// One blink: toggles the HUD's engine light.
void ToggleEngineLight();

}  // namespace Dravo
