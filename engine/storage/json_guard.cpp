/*
 * Measures bracket depth with a plain loop and three locals, so text of any depth is judged
 * without recursion. StoreFile applies it to bytes it reads and to text it is about to write.
 */
#include "engine/storage/json_guard.h"

#include <fmt/format.h>

namespace eng {

std::string JsonNestingProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    return fmt::format("it nests deeper than {} levels", maxDepth);
                }
                break;
            case ']':
            case '}':
                // A stray closer must not push the count below zero: "]]" followed by 66 openers
                // would then pass a limit of 64.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return {};
}

}  // namespace eng
