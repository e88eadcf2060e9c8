/*
 * Steps a small component frame by frame to check that a press on an immediate-mode button reaches
 * the code that draws it. Update draws the buttons again each frame until one answers true, while
 * Press only queues a label, which the following frame uses or drops.
 */
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/debug_gui.h"

namespace eng {
namespace {

// Shows "Host" and "Join" until one is pressed, like a session starter.
class Starter final : public Component {
public:
    void Update() override {
        if (started) return;
        if (DebugGui::Button({0, 0, 200, 40}, "Host")) started = "Host";
        if (DebugGui::Button({0, 40, 200, 40}, "Join")) started = "Join";
    }
    const char* started = nullptr;
};

class DebugGuiTest : public testing::EngineTest {};

TEST_F(DebugGuiTest, APressIsSeenByTheNextFrameOnly) {
    Starter& starter = Entity::Create("Spawner").AddComponent<Starter>();
    RunFrames(1);
    ASSERT_EQ(DebugGui::Buttons().size(), 2u);
    EXPECT_EQ(DebugGui::Buttons()[1].label, "Join");
    EXPECT_EQ(DebugGui::Buttons()[1].rect, (Rect{0, 40, 200, 40}));

    DebugGui::Press("Join");
    EXPECT_EQ(starter.started, nullptr);
    RunFrames(1);
    EXPECT_STREQ(starter.started, "Join");
    RunFrames(1);
    EXPECT_TRUE(DebugGui::Buttons().empty());  // once started the buttons are gone
}

TEST_F(DebugGuiTest, APressWithNoSuchButtonThatFrameIsDropped) {
    Starter& starter = Entity::Create("Spawner").AddComponent<Starter>();
    // A disabled component gets no Update, so no Host button exists in the frame that consumes the
    // press.
    starter.SetEnabled(false);
    DebugGui::Press("Host");
    RunFrames(1);
    starter.SetEnabled(true);
    RunFrames(2);
    EXPECT_EQ(starter.started, nullptr);
}

}  // namespace
}  // namespace eng
