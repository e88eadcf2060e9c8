/*
 * Gives one overloaded name to the formatting of scalars, math types, enums and string lists, so
 * generic test code can compare and print them all as strings.
 */
#pragma once

// Values as text, so a test can hold probes of many types in one table and print what differs.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng::testing {

// The default format prints the shortest text that reads back as the same float, so finite values
// that differ give different text; 0 and -0 also differ, though they compare equal.
inline std::string ValueText(float v) {
    return fmt::format("{}", v);
}
inline std::string ValueText(int v) {
    return std::to_string(v);
}
inline std::string ValueText(uint32_t v) {
    return std::to_string(v);
}
inline std::string ValueText(bool v) {
    return v ? "true" : "false";
}
inline std::string ValueText(const std::string& v) {
    return v;
}
inline std::string ValueText(Vec2 v) {
    return fmt::format("({}, {})", v.x, v.y);
}
inline std::string ValueText(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
inline std::string ValueText(Quat q) {
    return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
}
inline std::string ValueText(Color c) {
    return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}
inline std::string ValueText(Rect r) {
    return fmt::format("[{}, {}, {}, {}]", r.x, r.y, r.width, r.height);
}
inline std::string ValueText(const Mat4& m) {
    return fmt::format("{}", fmt::join(m.m, ","));
}
// An empty list and a list holding one empty string both give empty text.
inline std::string ValueText(const std::vector<std::string>& v) {
    return fmt::format("{}", fmt::join(v, "|"));
}
// Enums print as their number, because std::to_string does not accept a scoped enum without the
// cast.
template <class E>
requires std::is_enum_v<E> std::string ValueText(E e) {
    return std::to_string(static_cast<int>(e));
}

}  // namespace eng::testing
