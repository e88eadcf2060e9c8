#pragma once

#include <string>
#include <string_view>

#include "engine/math/vec2.h"

namespace eng::testing {

// Drives the UI the way a user would, through the same pointer routing as the front end. A path
// names an active entity and then children below it: "Canvas/Menu/Play". Each call logs an error
// and returns false when the path names nothing or the widget is not the expected kind; true means
// the pointer events were sent (whether the widget took them is up to the routing: a covered or
// disabled widget gets nothing).

// Whether the path names an entity that is active in the hierarchy (nothing is logged).
bool IsShown(std::string_view path);

// A press and release at the middle of the entity's screen rectangle.
bool Click(std::string_view path);
// A press at the entity's middle, a move to `to` (screen pixels) and a release there.
bool Drag(std::string_view path, Vec2 to);

// Slider: a press at the point of that value. Toggle: a click when it is not already `on`.
// Drop-down: a click to open it and a click on option `index`. Input field: a click to focus it,
// the old text deleted, `text` typed and submitted.
bool SetValue(std::string_view path, float value);
bool SetValue(std::string_view path, bool on);
bool SetValue(std::string_view path, int index);
bool SetValue(std::string_view path, std::string_view text);
inline bool SetValue(std::string_view path, const char* text) {
    return SetValue(path, std::string_view(text));
}

}  // namespace eng::testing
