/*
 * Moves an overlay's alpha step by step, one step per frame. The public fades differ only in the
 * start and end values they pass to one shared loop, and each awaits it, so the two halves of a
 * combined fade run strictly in order.
 */
#include "game/common/screen_fade.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace Vrek::ScreenFade {

namespace {

// Alpha moves from `from` towards `to` one frame at a time; the last value set is `to`.
eng::Routine Run(eng::Handle<eng::Image> overlay, float from, float to, float speed) {
    const float direction = to > from ? 1.0f : -1.0f;
    for (float alpha = from; overlay;) {
        // Testing before the write prevents overshoot: at speed 2 with 0.3 s frames, 0 to 1 shows
        // 0, 0.6, then 1 instead of 1.2.
        const bool done = speed <= 0 || (direction > 0 ? alpha >= to : alpha <= to);
        overlay->SetAlpha(done ? to : alpha);
        if (done) break;
        co_await eng::NextFrame{};
        alpha += direction * speed * eng::Time::DeltaTime();
    }
}

}  // namespace

eng::Routine Out(eng::Handle<eng::Image> overlay, float speed) {
    if (!overlay || overlay->GetColor().a > 0) co_return;
    co_await Run(overlay, 1, 0, speed);
}

eng::Routine In(eng::Handle<eng::Image> overlay, float speed) {
    co_await Run(overlay, 0, 1, speed);
}

eng::Routine InOut(eng::Handle<eng::Image> overlay, float speed) {
    if (!overlay) co_return;
    co_await Run(overlay, overlay->GetColor().a, 1, speed);
    co_await Run(overlay, 1, 0, speed);
}

}  // namespace Vrek::ScreenFade
