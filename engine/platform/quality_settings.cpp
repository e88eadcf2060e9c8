/*
 * Holds the level names, the current level and the flag of the last change in one shared state,
 * which an engine reset puts back to its defaults.
 */
#include "engine/platform/quality_settings.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace eng {
namespace {

struct QualityState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
    bool expensive = true;
};

QualityState& State() {
    static QualityState state;
    return state;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    Engine::AddResetHook([] { State() = QualityState{}; });
    return true;
}();

// Three names give 2. SetNames refuses an empty list, so this is at least 0 and a valid upper
// bound for clamping.
int LastLevel() {
    return static_cast<int>(State().names.size()) - 1;
}

}  // namespace

const std::vector<std::string>& QualitySettings::Names() {
    return State().names;
}

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Error("Quality levels need at least one name; keeping the current ones");
        return;
    }
    State().names = std::move(names);
    // Must follow the new names, because LastLevel() counts them: level 2 with two names left
    // becomes 1.
    State().level = Mathf::Min(State().level, LastLevel());
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // With three names, 5 becomes 2 and -1 becomes 0.
    const int clamped = Mathf::Clamp(level, 0, LastLevel());
    if (clamped != level) {
        Log::Warning(fmt::format("Quality level {} does not exist (0..{}); using {}", level,
                                 LastLevel(), clamped));
    }
    State().level = clamped;
    State().expensive = applyExpensiveChanges;
}

bool QualitySettings::LastChangeAppliesExpensive() {
    return State().expensive;
}

}  // namespace eng
