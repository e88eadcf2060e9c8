#pragma once

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class ToggleGroup;

// An on/off switch. A click flips it and notifies; SetIsOn from code does not notify. The check
// mark graphic, when set, is enabled exactly while the toggle is on. In a group, turning one on
// turns the others off (each of those notifies when the change came from a click), and a click on
// the one that is on leaves it on unless the group allows all off.
class Toggle final : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    UiEvent<bool>& OnValueChanged() { return onValueChanged_; }

    Graphic* CheckMark() const { return checkMark_.Get(); }
    void SetCheckMark(Handle<Graphic> graphic);
    ToggleGroup* Group() const;
    void SetGroup(Handle<ToggleGroup> group);

    void OnPointerClick(const PointerEvent&) override;

private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);

    bool isOn_ = false;
    Handle<Graphic> checkMark_;
    Handle<ToggleGroup> group_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace eng
