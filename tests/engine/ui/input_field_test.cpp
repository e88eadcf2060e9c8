/*
 * Drives one input field with simulated typing and clicks and checks its text, the text shown for
 * it and its end-edit event. SetUp attaches a child text and a listener that records what each
 * ended edit delivered, so ended_ gives both the texts and the number of events. Text set from
 * code fires nothing; typing needs focus first, and clicking elsewhere ends the edit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/ui_driver.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer.h"
#include "ui_fixture.h"

namespace eng {
namespace {

class InputFieldTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Entity& e = Widget("Name", Root(), {400, 300}, {200, 30});
        field_ = &e.AddComponent<InputField>();
        shown_ = &Entity::Create("Shown", e.GetTransform()).AddComponent<Text>();
        // Lets pointer hits pass through the text to the field beneath it.
        shown_->SetRaycastTarget(false);
        field_->SetTextComponent(shown_);
        field_->OnEndEdit().AddListener([this](const std::string& t) { ended_.push_back(t); });
    }

    InputField* field_ = nullptr;
    Text* shown_ = nullptr;
    std::vector<std::string> ended_;
};

TEST_F(InputFieldTest, TypedTextIsCutAtTheLimitInCharactersAndEndsEditOnce) {
    field_->SetCharacterLimit(5);
    field_->SetText("Player");  // from code: cut, no events
    EXPECT_EQ(field_->GetText(), "Playe");
    EXPECT_TRUE(ended_.empty());

    testing::SetValue("Canvas/Name", "Zoë Kowalski");
    EXPECT_EQ(field_->GetText(), "Zoë K");  // five characters, the ë being two bytes
    EXPECT_EQ(shown_->GetText(), "Zoë K");
    EXPECT_EQ(ended_, std::vector<std::string>{"Zoë K"});
    EXPECT_FALSE(field_->IsFocused());
}

TEST_F(InputFieldTest, ClickingElsewhereEndsEditingAndTypingNeedsFocus) {
    UiPointer::TypeText("ignored");
    EXPECT_EQ(field_->GetText(), "");
    testing::Click("Canvas/Name");
    UiPointer::TypeText("Ann");
    UiPointer::Backspace();
    EXPECT_EQ(field_->GetText(), "An");
    // Far from the 200 x 30 field around (400, 300), so this press ends the edit.
    UiPointer::Down({5, 5});
    UiPointer::Up({5, 5});
    EXPECT_EQ(ended_, std::vector<std::string>{"An"});
}

}  // namespace
}  // namespace eng
