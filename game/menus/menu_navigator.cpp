#include "game/menus/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_pointer.h"

namespace Vrek {

namespace {

using Direction = MenuNavigator::Direction;

eng::Vec2 Axis(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
    }
    return {};
}

eng::Vec2 CentreOf(const eng::Selectable& widget) {
    return eng::RectTransform::ScreenRectOf(widget.GetEntity()).Center();
}

// A widget under another (a prompt over the pause menu) would not get the press.
bool Reachable(const eng::Selectable& widget) {
    return eng::UiPointer::WidgetAt(CentreOf(widget)) == &widget;
}

bool KeyOrPad(eng::Key key, int padButton) {
    return eng::Input::GetKey(key) || eng::Input::GetPadButton(padButton);
}

bool PressedNow(eng::Key key, eng::Key other, int padButton, int otherPad) {
    return eng::Input::GetKeyDown(key) || eng::Input::GetKeyDown(other) ||
           eng::Input::GetKeyDown(eng::PadButtonKey(padButton)) ||
           eng::Input::GetKeyDown(eng::PadButtonKey(otherPad));
}

}  // namespace

void MenuNavigator::Update() {
    if (PointerUsed()) navigating_ = false;
    Direction direction = Direction::Up;
    const bool moved = Repeats(HeldDirection(direction), direction);
    const bool pressed = PressedNow(eng::Key::Return, eng::Key::Space, kPadA, kPadStart);
    const bool cancelled = escapeCancels
                               ? PressedNow(eng::Key::Escape, eng::Key::Escape, kPadB, kPadB)
                               : eng::Input::GetKeyDown(eng::PadButtonKey(kPadB));
    // While the mouse or a finger is used the focus matters to nobody: no work then.
    if (navigating_ || moved || pressed || cancelled) Refresh();

    if (moved) {
        // The first press only shows where the focus is.
        if (navigating_ && !StepSlider(direction)) {
            if (eng::Selectable* next =
                    focused_ ? Nearest(*focused_, direction, candidates_) : nullptr) {
                focused_ = next;
                chosen_ = true;
            }
        }
        navigating_ = true;
    }
    if (pressed && focused_) {
        navigating_ = true;
        Press(*focused_);
        Refresh();  // the press may have changed the screen
    } else if (cancelled && onCancel && focused_) {
        // With nothing in reach (a dialog of another canvas covers this one) there is nothing to
        // go back from: the key is the dialog's.
        onCancel();
        if (navigating_) Refresh();
    }
    PlaceHighlight();
}

void MenuNavigator::Refresh() {
    candidates_.clear();
    CollectAll(candidates_);
    KeepFocusValid(candidates_);
}

std::vector<eng::Selectable*> MenuNavigator::Candidates() const {
    std::vector<eng::Selectable*> out;
    CollectAll(out);
    return out;
}

void MenuNavigator::CollectAll(std::vector<eng::Selectable*>& out) const {
    if (!canvas) return;
    if (roots.empty()) {
        Collect(canvas->GetTransform(), out);
        return;
    }
    for (const eng::Handle<eng::Entity>& root : roots) {
        if (root && root->ActiveInHierarchy()) Collect(root->GetTransform(), out);
    }
}

// Depth first over the active widgets; the list is reused from frame to frame.
void MenuNavigator::Collect(const eng::Transform& node, std::vector<eng::Selectable*>& out) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        const eng::Transform* child = &node.GetChild(i);
        const eng::Entity& entity = child->GetEntity();
        if (!entity.ActiveInHierarchy()) continue;
        if (auto* widget = entity.GetComponent<eng::Selectable>()) {
            const eng::Rect rect = eng::RectTransform::ScreenRectOf(entity);
            if (widget->IsInteractable() && rect.width > 0 && rect.height > 0)
                out.push_back(widget);
        }
        Collect(*child, out);
    }
}

// Widgets ahead in that direction, the nearest first, where being out of line counts double, so
// the highlight moves along rows and columns as the eye expects.
eng::Selectable* MenuNavigator::Nearest(const eng::Selectable& from, Direction direction,
                                        const std::vector<eng::Selectable*>& candidates) {
    const eng::Vec2 axis = Axis(direction);
    const eng::Vec2 origin = CentreOf(from);
    eng::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (eng::Selectable* candidate : candidates) {
        if (candidate == &from || !Reachable(*candidate)) continue;
        const eng::Vec2 d = CentreOf(*candidate) - origin;
        const float ahead = d.x * axis.x + d.y * axis.y;
        if (ahead <= 1) continue;
        const float aside = std::fabs(d.x * axis.y - d.y * axis.x);
        const float score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

bool MenuNavigator::HeldDirection(Direction& direction) const {
    const float x = eng::Input::GetPadAxis(eng::PadAxis::LeftX);
    const float y = eng::Input::GetPadAxis(eng::PadAxis::LeftY);  // positive is down
    if (KeyOrPad(eng::Key::UpArrow, kPadUp) || y < -kStickThreshold)
        direction = Direction::Up;
    else if (KeyOrPad(eng::Key::DownArrow, kPadDown) || y > kStickThreshold)
        direction = Direction::Down;
    else if (KeyOrPad(eng::Key::LeftArrow, kPadLeft) || x < -kStickThreshold)
        direction = Direction::Left;
    else if (KeyOrPad(eng::Key::RightArrow, kPadRight) || x > kStickThreshold)
        direction = Direction::Right;
    else
        return false;
    return true;
}

// A new direction acts at once; holding it repeats after a wait.
bool MenuNavigator::Repeats(bool held, Direction direction) {
    const float now = eng::Time::UnscaledTime();
    const bool fresh = held && (!wasHeld_ || direction != heldDirection_);
    wasHeld_ = held;
    heldDirection_ = direction;
    if (fresh) {
        nextRepeat_ = now + kRepeatDelay;
        return true;
    }
    if (!held || now < nextRepeat_) return false;
    nextRepeat_ = now + kRepeatInterval;
    return true;
}

void MenuNavigator::Press(const eng::Selectable& widget) const {
    const eng::Vec2 at = CentreOf(widget);
    eng::UiPointer::Down(at, kPointerId);
    eng::UiPointer::Up(at, kPointerId);
}

// Left and right on a slider move its value, as a player's press there would.
bool MenuNavigator::StepSlider(Direction direction) const {
    auto* slider = dynamic_cast<eng::Slider*>(focused_.Get());
    if (slider == nullptr || (direction != Direction::Left && direction != Direction::Right))
        return false;
    const float range = slider->MaxValue() - slider->MinValue();
    const float step = (direction == Direction::Right ? 1.0f : -1.0f) * sliderStep * range;
    const float value = std::clamp(slider->Value() + step, slider->MinValue(), slider->MaxValue());
    const eng::Vec2 at = slider->ScreenPointFor(value);
    eng::UiPointer::Down(at, kPointerId);
    eng::UiPointer::Up(at, kPointerId);
    return true;
}

// A focused widget that went away (its panel closed) hands the focus to the top-left widget. Until
// the player moves it, the focus follows the top-left widget as widgets come and go (the start of
// the race appears once the coin has landed).
void MenuNavigator::KeepFocusValid(const std::vector<eng::Selectable*>& candidates) {
    const eng::Selectable* current = focused_.Get();
    const bool valid =
        current != nullptr &&
        std::find(candidates.begin(), candidates.end(), current) != candidates.end() &&
        Reachable(*current);
    if (valid && chosen_) return;
    chosen_ = false;
    focused_ = TopLeftReachable(candidates);
}

// The top-left widget that a press would reach, tried in that order: the first try almost always
// is the one, so a covered widget costs a second look only while an overlay is up.
eng::Selectable* MenuNavigator::TopLeftReachable(const std::vector<eng::Selectable*>& candidates) {
    skipped_.clear();
    while (true) {
        eng::Selectable* first = nullptr;
        for (eng::Selectable* candidate : candidates) {
            if (std::find(skipped_.begin(), skipped_.end(), candidate) != skipped_.end()) continue;
            if (first == nullptr) {
                first = candidate;
                continue;
            }
            const eng::Vec2 c = CentreOf(*candidate);
            const eng::Vec2 f = CentreOf(*first);
            if (c.y > f.y + 1 || (std::fabs(c.y - f.y) <= 1 && c.x < f.x)) first = candidate;
        }
        if (first == nullptr || Reachable(*first)) return first;
        skipped_.push_back(first);
    }
}

void MenuNavigator::PlaceHighlight() const {
    if (!highlight) return;
    eng::Entity& frame = highlight->GetEntity();
    const bool shown = navigating_ && focused_;
    if (frame.ActiveSelf() != shown) frame.SetActive(shown);
    if (!shown || !canvas) return;
    const eng::Rect rect = eng::RectTransform::ScreenRectOf(focused_->GetEntity());
    const float scale = canvas->ScaleFactor();
    constexpr float kMargin = 6;
    highlight->Set({0, 0}, {0, 0}, {0, 0}, {rect.x / scale - kMargin, rect.y / scale - kMargin},
                   {rect.width / scale + 2 * kMargin, rect.height / scale + 2 * kMargin});
}

bool MenuNavigator::PointerUsed() {
    const eng::Vec2 mouse = eng::Input::MousePosition();
    const bool moved = mouse.x != lastMouse_.x || mouse.y != lastMouse_.y;
    lastMouse_ = mouse;
    return moved || eng::Input::PrimaryPointerDown() || eng::Input::TouchCount() > 0;
}

}  // namespace Vrek
