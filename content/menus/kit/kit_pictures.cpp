/*
 * Draws the kit menu's pictures in code: each function fills a Canvas with a background, paints
 * shapes over it one after another and hands the pixels to a named texture. A shape is a yes-or-no
 * test on a pixel's position, with x to the right and y up. Later shapes cover earlier ones, with
 * no blending, so the order of the Paint calls is part of each picture.
 */
#include "content/menus/kit/kit_pictures.h"

#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace content::kit {

namespace {

using eng::Color;

// Pixels from the bottom row up, as textures keep them.
class Canvas {
public:
    Canvas(int width, int height, Color background)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {
        for (auto& pixel : pixels_)
            pixel = background.ToRGBA8();
    }

    // Asks `inside` about the middle of each pixel, hence the 0.5: the bottom left pixel is tested
    // at (0.5, 0.5). The colour replaces what was there, alpha included.
    template <class Inside>
    void Paint(Color color, Inside inside) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                    pixels_[static_cast<size_t>(y * width_ + x)] = color.ToRGBA8();
            }
        }
    }

    // Gives the pixels away, so it is the last call on a canvas. If no texture can be had for the
    // name, the result is a null handle and nothing is stored.
    eng::Handle<eng::Texture> Into(std::string_view name) {
        eng::Handle<eng::Texture> texture = eng::Texture::Named(name);
        if (texture) texture->SetPixels(width_, height_, std::move(pixels_));
        return texture;
    }

private:
    int width_;
    int height_;
    std::vector<eng::Rgba8> pixels_;
};

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}

constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr Color kGlass{0.16f, 0.20f, 0.26f, 1};
constexpr Color kClear{0, 0, 0, 0};

}  // namespace

eng::Handle<eng::Texture> PaintTexture(std::string_view name, Color color, int carIndex) {
    constexpr int kSize = 32;
    Canvas canvas(kSize, kSize, color);
    // Shifts the pair of stripes by car: indexes 0, 1 and 2 centre it at 13, 16 and 19, and index
    // 3 is back at 13. At 16 the stripes cover columns 12-13 and 18-19.
    const float centre = 16 + static_cast<float>(carIndex % 3 - 1) * 3;
    // Light paints get stripes in a darker tone of themselves, as white would hardly show: (0.9,
    // 0.8, 0.3) adds up to 2.0, above 1.8.
    const Color stripe = (color.r + color.g + color.b) > 1.8f ? Shade(color, 0.35f) : kWhite;
    canvas.Paint(stripe, [centre](float x, float) {
        return std::fabs(x - centre + 3) < 1.5f || std::fabs(x - centre - 3) < 1.5f;
    });
    return canvas.Into(name);
}

eng::Handle<eng::Texture> RimTexture(std::string_view name, Color color) {
    constexpr int kSize = 32;
    Canvas canvas(kSize, kSize, Shade(color, 0.55f));
    canvas.Paint(color, [](float x, float y) {
        const float dx = x - 16, dy = y - 16;
        // Moved from -180..180 to 0..360, because fmod keeps the sign and a negative remainder
        // would pass the test for a spoke. The remainder by 72 gives five spokes, each 18 degrees
        // wide.
        const float angle = std::atan2(dy, dx) * eng::Mathf::Rad2Deg + 180;
        const float r = std::hypot(dx, dy);
        return r < 5 || (r < 15 && std::fmod(angle, 72.0f) < 18);
    });
    return canvas.Into(name);
}

eng::Handle<eng::Texture> CarPicture(std::string_view name, Color color) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 64;
    Canvas canvas(kWidth, kHeight, kClear);
    canvas.Paint(color, [](float x, float y) { return x > 8 && x < 120 && y > 16 && y < 34; });
    canvas.Paint(color, [](float x, float y) {
        return y >= 34 && y < 48 && x > 34 + (y - 34) * 0.8f && x < 96 - (y - 34) * 1.1f;
    });
    canvas.Paint(kGlass, [](float x, float y) {
        return y >= 36 && y < 45 && x > 40 + (y - 36) * 0.8f && x < 90 - (y - 36) * 1.1f &&
               std::fabs(x - 64) > 1.5f;
    });
    for (const float wheel : {30.0f, 98.0f}) {
        canvas.Paint(kTyre,
                     [wheel](float x, float y) { return std::hypot(x - wheel, y - 16) < 11; });
        canvas.Paint(kWhite,
                     [wheel](float x, float y) { return std::hypot(x - wheel, y - 16) < 5; });
    }
    return canvas.Into(name);
}

eng::Handle<eng::Texture> TrackPicture(std::string_view name, Color sky, Color infield) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 64;
    Canvas canvas(kWidth, kHeight, sky);
    // Measures the distance to a level line from x 34 to 94 at mid height, which gives straights
    // with round ends. Radius 26 for the road and 17 for the infield leave a road 9 pixels wide;
    // the infield has to be painted second.
    const auto inOval = [](float x, float y, float grow) {
        const float dx = std::max(std::fabs(x - 64) - 30, 0.0f);
        return std::hypot(dx, y - 32) < 22 + grow;
    };
    canvas.Paint(Color{0.25f, 0.26f, 0.28f, 1}, [&](float x, float y) { return inOval(x, y, 4); });
    canvas.Paint(infield, [&](float x, float y) { return inOval(x, y, -5); });
    canvas.Paint(kWhite, [](float x, float y) { return std::fabs(x - 64) < 1 && y < 14 && y > 5; });
    return canvas.Into(name);
}

eng::Handle<eng::Texture> SpinnerPicture(std::string_view name) {
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize, kClear);
    canvas.Paint(kWhite, [](float x, float y) {
        const float r = std::hypot(x - 32, y - 32);
        return r > 22 && r < 30 && !(x > 32 && y > 32);
    });
    return canvas.Into(name);
}

eng::Handle<eng::Texture> TrophyPicture(std::string_view name) {
    constexpr int kSize = 64;
    constexpr Color kGold{0.96f, 0.74f, 0.22f, 1};
    constexpr Color kPlinth{0.10f, 0.10f, 0.12f, 1};
    Canvas canvas(kSize, kSize, kClear);
    canvas.Paint(kPlinth, [](float x, float y) { return std::fabs(x - 32) < 15 && y < 10; });
    canvas.Paint(kGold, [](float x, float y) {
        const bool foot = std::fabs(x - 32) < 10 && y >= 10 && y < 14;
        const bool stem = std::fabs(x - 32) < 3 && y >= 14 && y < 26;
        // The lower half of an ellipse, reaching 18 to each side at the rim and 32 deep; it closes
        // to a point at y 26, where the stem ends.
        const bool cup = y >= 26 && y < 58 && std::hypot((x - 32) / 18, (y - 58) / 32) < 1;
        const float handle = std::hypot(std::fabs(x - 32) - 18, y - 46);
        return foot || stem || cup || (handle > 4 && handle < 7 && std::fabs(x - 32) > 16);
    });
    return canvas.Into(name);
}

eng::Handle<eng::Texture> FlagPicture(std::string_view name) {
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize, kClear);
    canvas.Paint(Color::White(), [](float x, float y) {
        // Squares of 8 pixels: pixel (20, 20) gives 2 + 2, even and so white, while (28, 20) gives
        // 3 + 2 and stays clear. The second test below adds a solid white rim between radius 27
        // and 30.
        const bool square = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2 == 0;
        return std::hypot(x - 32, y - 32) < 30 && (square || std::hypot(x - 32, y - 32) > 27);
    });
    return canvas.Into(name);
}

}  // namespace content::kit
