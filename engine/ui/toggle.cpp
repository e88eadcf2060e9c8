/*
 * Switches a toggle from code or by a click, both through Apply, and keeps its check mark and
 * group in step.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    Apply(on, false);
}

ToggleGroup* Toggle::Group() const {
    return group_.Get();
}

void Toggle::SetCheckMark(Handle<Graphic> graphic) {
    checkMark_ = graphic;
    if (Graphic* g = checkMark_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(Handle<ToggleGroup> group) {
    group_ = group;
    // Joining while on makes this toggle the group's choice, and the others go off without
    // notifying.
    if (const ToggleGroup* joined = group_.Get(); joined != nullptr && isOn_) {
        joined->TurnOthersOff(*this, false);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    const ToggleGroup* group = group_.Get();
    if (isOn_ && group != nullptr && !group->AllowSwitchOff()) {
        onValueChanged_.Invoke(true);  // a click always notifies, even when it changes nothing
        return;
    }
    Apply(!isOn_, true);
}

void Toggle::Apply(bool on, bool notify) {
    const bool changed = isOn_ != on;
    // Stored before the group is told, so handlers of the toggles turned off already see this one
    // on; its own notification comes last.
    isOn_ = on;
    if (Graphic* g = checkMark_.Get()) g->SetEnabled(on);
    if (on && changed) {
        if (const ToggleGroup* group = group_.Get()) group->TurnOthersOff(*this, notify);
    }
    if (notify) onValueChanged_.Invoke(on);
}

}  // namespace eng
