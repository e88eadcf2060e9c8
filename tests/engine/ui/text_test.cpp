/*
 * Checks how tagged text becomes spans, first through ParseRichText alone and then through a Text
 * component. The parameterised test compares the spans with the expected runs by text, colour,
 * size and boldness. The component test looks at the version number and at how rich mode and
 * colour changes reach the spans.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/entity.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// A size of 0 is what a span has when no size tag surrounds it.
struct Styled {
    std::string text;
    Color color;
    int size;
    bool bold;
};

struct RichCase {
    const char* name;
    const char* input;
    std::vector<Styled> runs;
};

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsIntoSpans) {
    std::vector<TextSpan> spans;
    ParseRichText(GetParam().input, Color::White(), spans);
    const std::vector<Styled>& runs = GetParam().runs;
    // Stops the test on a mismatch, since the loop indexes spans by the length of runs.
    ASSERT_EQ(spans.size(), runs.size()) << GetParam().input;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(spans[i].text, runs[i].text) << GetParam().input;
        // Compared as 8-bit channels, so #FF8000 has to match 255, 128, 0, and an alpha of 80 in
        // hex is 128.
        EXPECT_EQ(spans[i].color.ToRGBA8(), runs[i].color.ToRGBA8()) << GetParam().input;
        EXPECT_EQ(spans[i].size, runs[i].size) << GetParam().input;
        EXPECT_EQ(spans[i].bold, runs[i].bold) << GetParam().input;
    }
}

const Color kWhite = Color::White();
const Color kOrange = Color::FromRGBA8(255, 128, 0);

// A tag that is unknown or malformed stays in the text without splitting it, while a closing tag
// with nothing open vanishes and its neighbours join into one span.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        RichCase{"Plain", "Bumper Bashers", {{"Bumper Bashers", kWhite, 0, false}}},
        RichCase{"Colour",
                 "A <color=#FF8000>B</color> C",
                 {{"A ", kWhite, 0, false}, {"B", kOrange, 0, false}, {" C", kWhite, 0, false}}},
        RichCase{"NestedSizeAndBold",
                 "<size=30><b>GO</b>!</size>",
                 {{"GO", kWhite, 30, true}, {"!", kWhite, 30, false}}},
        RichCase{"NamedAndAlpha",
                 "<color=red>x</color><color=#00000080>y</color>",
                 {{"x", Color::Red(), 0, false}, {"y", Color::FromRGBA8(0, 0, 0, 128), 0, false}}},
        RichCase{"UnknownAndMalformedStay",
                 "1 < 2 <u>x</u> <color=#12>z",
                 {{"1 < 2 <u>x</u> <color=#12>z", kWhite, 0, false}}},
        RichCase{"StrayCloseDropped", "a</color>b", {{"ab", kWhite, 0, false}}},
        RichCase{"Empty", "", {}}),
    [](const auto& param) { return std::string(param.param.name); });

class TextTest : public testing::EngineTest {};

TEST_F(TextTest, SameTextChangesNothingAndPlainModeIgnoresTags) {
    Text& t = Entity::Create("Rank").AddComponent<Text>("<b>1/6</b>");
    ASSERT_EQ(t.Spans().size(), 1u);
    EXPECT_EQ(t.Spans()[0].text, "1/6");
    // Setting equal text again must leave this number as it was.
    const uint64_t version = t.Version();
    t.SetText("<b>1/6</b>");
    EXPECT_EQ(t.Version(), version);

    t.SetRichText(false);
    ASSERT_EQ(t.Spans().size(), 1u);
    EXPECT_EQ(t.Spans()[0].text, "<b>1/6</b>");
    t.SetColor(Color::Green());
    EXPECT_EQ(t.Spans()[0].color, Color::Green());
}

}  // namespace
}  // namespace eng
