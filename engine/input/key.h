/*
 * Gives keyboard keys, mouse buttons and pad buttons one run of consecutive codes, so a single
 * number can index the key-state bitsets. The helpers turn a button number into its code by offset
 * and recognise keyboard keys by range, so they rest on the order of the enumerators.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

// Every digital input by code: keyboard keys, mouse buttons and the pad's buttons 0..19, so that
// named buttons can bind any of them.
enum class Key : uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Mouse0,
    Mouse1,
    Mouse2,
    PadButton0,
    PadButton1,
    PadButton2,
    PadButton3,
    PadButton4,
    PadButton5,
    PadButton6,
    PadButton7,
    PadButton8,
    PadButton9,
    PadButton10,
    PadButton11,
    PadButton12,
    PadButton13,
    PadButton14,
    PadButton15,
    PadButton16,
    PadButton17,
    PadButton18,
    PadButton19,
    // Stays last: its value is the number of codes before it, None included, and it sizes the
    // held, pressed and released bitsets.
    Count
};

inline constexpr int kPadButtonCount = 20;
inline constexpr int kMouseButtonCount = 3;

// The button must be in 0..kPadButtonCount - 1, as the sum is not checked; 3 gives PadButton3.
constexpr Key PadButtonKey(int button) {
    return static_cast<Key>(static_cast<int>(Key::PadButton0) + button);
}
// Valid for 0..2 only; 3 would already be PadButton0.
constexpr Key MouseButtonKey(int button) {
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}
// Keyboard keys only (not mouse or pad buttons).
constexpr bool IsKeyboardKey(Key key) {
    return key > Key::None && key < Key::Mouse0;
}

}  // namespace eng
