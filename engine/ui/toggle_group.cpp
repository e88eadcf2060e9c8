/*
 * Finds a group's members by searching all toggles on each call; switching one off through
 * Apply(false) does not call back into the group, so there is no recursion.
 */
#include "engine/ui/toggle_group.h"

#include "engine/core/entity.h"
#include "engine/ui/toggle.h"

namespace eng {

bool ToggleGroup::AnyTogglesOn() const {
    for (const Toggle* t : Entity::FindObjectsOfType<Toggle>()) {
        if (t->Group() == this && t->IsOn()) return true;
    }
    return false;
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) const {
    for (Toggle* other : Entity::FindObjectsOfType<Toggle>()) {
        if (other != &on && other->Group() == this && other->IsOn()) other->Apply(false, notify);
    }
}

}  // namespace eng
