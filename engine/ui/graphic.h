#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace eng {

// Something a canvas draws in its entity's screen rectangle (images and texts). A raycast target
// that is drawn takes the pointer over its rectangle, so a widget above others blocks the pointer
// from reaching them even when it has no handler of its own (a modal prompt's backdrop).
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    // Only alpha (screen fades).
    void SetAlpha(float alpha);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    Rect ScreenRect() const;
    // Bumped by every change of what is drawn, so a front end can cache its geometry.
    uint64_t Version() const { return version_; }

protected:
    void Touch() { ++version_; }
    // Stores a drawn value; only a real change bumps the version.
    template <class T, class U>
    void Assign(T& field, U&& value) {
        if (field == value) return;
        field = std::forward<U>(value);
        Touch();
    }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    uint64_t version_ = 0;
};

}  // namespace eng
