/*
 * Translates SDL's key, pad button and pad axis codes into the engine's. The functions keep no
 * state, and each has its own answer for an unmapped code: Key::None, -1 or PadAxis::Count.
 * SdlInput checks for these before feeding anything.
 */
#include "engine/backend/sdl/sdl_key_map.h"

namespace eng {

namespace {

// Works only while the engine's keys in each run are consecutive and in SDL's order: SDLK_c is 2
// past SDLK_a, so it gives the key 2 past Key::A.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

}  // namespace

Key KeyFromSdl(SDL_Keycode key) {
    // SDL names a letter key by its lower-case character even with Shift held, so one range covers
    // both cases.
    if (key >= SDLK_a && key <= SDLK_z) return Offset(Key::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return Offset(Key::Alpha0, key - SDLK_0);
    // F13 and above match no case below and come out as Key::None.
    if (key >= SDLK_F1 && key <= SDLK_F12) return Offset(Key::F1, key - SDLK_F1);
    switch (key) {
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        // Both Enter keys become one, so the game cannot tell them apart.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        default:
            return Key::None;
    }
}

int PadButtonFromSdl(Uint8 button) {
    // The number passes through unchanged, so the engine's pad buttons must be numbered in SDL's
    // order. Buttons past the engine's count are refused.
    return button < kPadButtonCount ? static_cast<int>(button) : -1;
}

PadAxis PadAxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            // Count is also the end of RemoveController's loop over the axes, so it never stands
            // for a real one.
            return PadAxis::Count;
    }
}

}  // namespace eng
