#pragma once

#include <string>
#include <string_view>

namespace eng {

// Deeper than anything the game writes (a saved championship nests about eight levels), shallow
// enough that every recursive step over a parsed document stays far from the stack's end.
inline constexpr int kMaxJsonDepth = 64;

// Why JSON text must not be parsed, or empty: arrays and objects nested deeper than `maxDepth`.
// Counted in one pass over the text, before any recursive work; brackets inside strings do not
// count, and the text need not be valid JSON.
std::string JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace eng
