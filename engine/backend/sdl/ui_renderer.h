#pragma once

#include <epoxy/gl.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/pointer_state.h"
#include "engine/backend/sdl/scene_renderer.h"
#include "engine/backend/sdl/ui_fonts.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {

class GpuTextureCache;
class Image;
class Text;

// Draws the UI model over the 3-D view through Dear ImGui's draw lists: images (tinted, filled,
// rotated), texts run by run, hover and press looks, open drop-down lists, the input caret and
// the debug buttons.
class UiRenderer {
public:
    // Needs the window's GL context to be current.
    static std::unique_ptr<UiRenderer> Create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(int width, int height, GpuTextureCache& textures, const PointerState& pointer);
    WorldFont FontFor3dText() const;

private:
    // One piece of a text line drawn in one font, size and colour.
    struct Run {
        const ImFont* font;
        float size;
        unsigned int color;
        const char* begin;
        const char* end;
        float width;
    };
    struct Line {
        size_t firstRun;
        size_t runCount;
        float width;
        float height;
    };

    UiRenderer() = default;
    void DrawItem(ImDrawList& list, const UiDrawItem& item, GpuTextureCache& textures,
                  const PointerState& pointer);
    void DrawImage(ImDrawList& list, const Image& image, Rect rect, Color tint,
                   GpuTextureCache& textures);
    void DrawText(ImDrawList& list, const Text& text, Rect rect);
    void LayOut(const Text& text, float scale);
    void DrawOpenDropdowns(ImDrawList& list, const PointerState& pointer);
    void DrawDebugButtons(ImDrawList& list, const PointerState& pointer);
    // From the model's bottom-left pixels to ImGui's top-left ones.
    ImVec2 ToScreen(Vec2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

    struct ContextDeleter {
        void operator()(ImGuiContext* context) const { ImGui::DestroyContext(context); }
    };

    // Before the context, so the font bytes its atlas reads outlive it.
    UiFonts fonts_;
    std::unique_ptr<ImGuiContext, ContextDeleter> context_;
    std::vector<UiDrawItem> items_;
    std::vector<Run> runs_;
    std::vector<Line> lines_;
    const Text* caretText_ = nullptr;
    int height_ = 0;
};

}  // namespace eng
