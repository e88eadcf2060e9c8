#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class Note : public Asset {
public:
    explicit Note(std::string value = "") : text(std::move(value)) {}
    std::string text;
};

using AssetsTest = testing::EngineTest;

// A path holds one asset: making it again replaces the old one, which reads empty through its
// handles, and the new one is listed last, as if it had just been made.
TEST_F(AssetsTest, AgainUnderAPathReplacesTheAssetAndListsItLast) {
    const Handle<Note> first(&Assets::CreateData<Note>("Notes/A", "first"));
    Assets::CreateData<Note>("Notes/B", "b");
    Assets::CreateData<Note>("Notes/A/", "second");  // a trailing slash names the same path

    EXPECT_FALSE(first);
    ASSERT_TRUE(Assets::Load<Note>("Notes/A"));
    EXPECT_EQ(Assets::Load<Note>("Notes/A")->text, "second");
    EXPECT_EQ(Assets::Load<Note>("Notes/A")->Name(), "A");
    EXPECT_EQ(Assets::PathsUnder("Notes"), (std::vector<std::string>{"Notes/B", "Notes/A"}));
    const auto all = Assets::LoadAll<Note>("Notes");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->text, "b");
    EXPECT_EQ(all[1]->text, "second");

    EXPECT_FALSE(Assets::HasData("Notes"));
    EXPECT_FALSE(Assets::HasData("Notes/C"));
    Assets::Clear();
    EXPECT_FALSE(Assets::HasData("Notes/A"));
    EXPECT_TRUE(Assets::PathsUnder("Notes").empty());
}

}  // namespace
}  // namespace eng
