/*
 * Checks Color's conversions to bytes and to HSV in both directions, and its blending operators.
 * Byte and blend results are compared with ==, while HSV allows 1e-4 for rounding.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace eng {
namespace {

static_assert(std::is_trivially_copyable_v<Color>);

TEST(Color, ToRgba8RoundsAndClamps) {
    // A channel is scaled by 255 and rounded: 0.5 gives 127.5 and so 128, where truncation would
    // give 127. Values outside 0 to 1 clamp instead of wrapping round the byte.
    const struct {
        float channel;
        std::uint8_t byte;
    } cases[] = {{0, 0}, {1, 255}, {0.5f, 128}, {0.2f, 51}, {1.2f, 255}, {-0.1f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ((Color{c.channel, 0, 0, 1}).ToRGBA8().r, c.byte) << c.channel;
    }
    EXPECT_EQ(Color::Clear().ToRGBA8(), (Rgba8{0, 0, 0, 0}));
}

TEST(Color, Rgba8RoundTripsEveryByte) {
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        EXPECT_EQ(Color::FromRGBA8(b, b, b, b).ToRGBA8(), (Rgba8{b, b, b, b})) << i;
    }
}

TEST(Color, HsvRoundTrips) {
    // Hue is a fraction of a full turn. In the last row the largest channel is 0.4 and the spread
    // 0.2, so s = 0.2 / 0.4 = 0.5 and h = (2 + 0.1 / 0.2) / 6 = 0.41667.
    const struct {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {Color::Red(), 0, 1, 1},
        {Color::Green(), 1.0f / 3, 1, 1},
        {Color::Blue(), 2.0f / 3, 1, 1},
        {Color::Magenta(), 5.0f / 6, 1, 1},
        {Color::Gray(), 0, 0, 0.5f},
        {Color::Black(), 0, 0, 0},
        {{0.2f, 0.4f, 0.3f, 1}, 0.41667f, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        // Starting at -1 makes an output that is left unwritten fail, even for grey, where zero is
        // expected.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-4f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-4f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-4f);
    }
    const Color wrapped = Color::HSVToRGB(1.0f, 1, 1);
    EXPECT_EQ(wrapped, Color::Red());
}

TEST(Color, BlendingOperators) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::Red() * Color::Yellow(), (Color{1, 0, 0, 1}));
    // Scaling includes alpha, so the two halves add up to an alpha of 1.
    EXPECT_EQ(Color::White() * 0.5f + Color::Black() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Grey(), Color::Gray());
}

}  // namespace
}  // namespace eng
