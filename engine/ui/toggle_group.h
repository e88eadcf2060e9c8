#pragma once

#include "engine/core/component.h"

namespace eng {

class Toggle;

// Keeps at most one of its toggles (those on active entities whose group is this) on: the
// time-of-day choices and the like. Toggles name their group; the group keeps no list, so copied
// trees need no re-registration.
class ToggleGroup final : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    bool AnyTogglesOn() const;

private:
    friend class Toggle;
    // Turns every other member off; they notify when `notify`.
    void TurnOthersOff(const Toggle& on, bool notify) const;

    bool allowSwitchOff_ = false;
};

}  // namespace eng
