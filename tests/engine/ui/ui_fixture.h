#pragma once

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng::testing {

// A 800 x 600 screen with one canvas, and a way to place widgets on it.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Display::SetSize(800, 600);
        canvasEntity_ = &Entity::Create("Canvas");
        canvasEntity_->AddComponent<Canvas>();
    }

    Transform& Root() const { return canvasEntity_->GetTransform(); }

    // A widget with a backdrop image (so the pointer can hit it), centred at `centre` in the
    // parent's bottom-left-anchored space.
    static Entity& Widget(const char* name, Transform& parent, Vec2 centre, Vec2 size) {
        Entity& e = Entity::Create(name, parent);
        e.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
        e.AddComponent<Image>();
        return e;
    }

    Entity* canvasEntity_ = nullptr;
};

}  // namespace eng::testing
