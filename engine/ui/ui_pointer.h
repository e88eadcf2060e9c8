#pragma once

#include <string_view>

#include "engine/math/vec2.h"

namespace eng {

class Selectable;
class Graphic;

// Pointer routing for the UI, shared by the front end (mouse and touches) and the test harness.
// A press goes to the top-most drawn raycast target under the pointer (higher canvas sort order
// first, then later siblings and children above earlier ones); from there it walks up to the first
// enabled Selectable, which gets the press if it is interactable. Drags and the release go to the
// widget that got the press; a release over that same widget is a click. A press on nothing
// (or on a blocking graphic with no widget) reaches nothing. Presses are handled when the call is
// made. Positions are screen pixels from the bottom-left corner; a rectangle's edges count as
// inside it.
class UiPointer {
public:
    static constexpr int kMaxPointers = 10;

    static void Down(Vec2 position, int pointerId = 0);
    static void Move(Vec2 position, int pointerId = 0);
    static void Up(Vec2 position, int pointerId = 0);

    // The top-most raycast target under a point, and the widget that would get a press there.
    static const Graphic* GraphicAt(Vec2 position);
    static Selectable* WidgetAt(Vec2 position);
    // The widget pressed by that pointer while it is down; null once it is up (or pressed
    // nothing). A hold control lets go when its finger no longer presses it.
    static Selectable* PressedWidget(int pointerId);

    // Keyboard text for the focused widget (an input field).
    static void TypeText(std::string_view text);
    static void Backspace();
    // Enter: ends editing of the focused widget.
    static void Submit();
    static Selectable* Focused();
};

}  // namespace eng
