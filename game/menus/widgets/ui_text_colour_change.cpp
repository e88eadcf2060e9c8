/*
 * Drives the text and the logo with one grey level taken from game time, so they pulse together.
 */
#include "game/menus/widgets/ui_text_colour_change.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

void UITextColourChange::Update() {
    const float f = eng::Mathf::PingPong(eng::Time::GameTime(), 1);
    lerpedColor = {1 - f, 1 - f, 1 - f, 1};
    if (text) text->SetColor(lerpedColor);
    if (logoImage) logoImage->SetColor(lerpedColor);
}
