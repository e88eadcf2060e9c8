#pragma once

#include <string>
#include <vector>

namespace eng {

// Named quality levels ("Low", "Medium", "High" unless content names others) and the current one.
class QualitySettings {
public:
    static const std::vector<std::string>& Names();
    // An empty list is refused (logged). The current level is kept within the new list.
    static void SetNames(std::vector<std::string> names);
    static int GetQualityLevel();
    // A level outside the list is logged and clamped into it. Expensive changes are the front
    // end's to apply; it reads the flag of the last change.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool LastChangeAppliesExpensive();
};

}  // namespace eng
