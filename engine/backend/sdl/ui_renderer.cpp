/*
 * Turns the UI model into one ImGui draw list a frame and renders it with the OpenGL backend.
 * Create sets up the context, the fonts and the backend in that order; Draw then collects the
 * visible items, sends them to DrawImage or DrawText by type, and adds open drop-downs and debug
 * buttons on top. The model measures from the bottom left and ImGui from the top left, so
 * positions pass through ToScreen, which depends on the height_ Draw stores first. Texts go
 * through LayOut, which fills runs_ and lines_ as scratch space for the text being drawn.
 */
#include "engine/backend/sdl/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/sdl/gpu_texture_cache.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/texture.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer.h"

namespace eng {

namespace {

constexpr float kLineSpacing = 1.15f;  // DejaVu's line height per em
constexpr float kAscent = 0.78f;       // how far down a line the baseline sits, per em

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui's texture handle is pointer-sized while a GL name is a 32-bit number, so it is widened
// first. FontFor3dText does the reverse.
ImTextureID ToTextureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
}

// The look of a widget's own graphic in its state: dimmed while not interactable, lighter under
// the pointer, darker while held down.
Color StateTint(const Selectable& widget, const PointerState& pointer) {
    // The order of the tests matters: a disabled widget ignores the pointer. A widget held with
    // the pointer dragged off it matches none of them and looks normal, and while something is
    // held no other widget lightens.
    if (!widget.IsInteractable()) return {0.78f, 0.78f, 0.78f, 0.5f};
    const bool held = pointer.pressed.Get() == &widget;
    const bool over = pointer.inWindow && UiPointer::WidgetAt(pointer.position) == &widget;
    if (held && over) return {0.72f, 0.72f, 0.72f, 1};
    if (over && !pointer.pressed) return {1.12f, 1.12f, 1.12f, 1};
    return Color::White();
}

// The hover tint is above 1, so the colour channels are capped: 0.5 becomes 0.56, while 0.95 would
// become 1.064 and stops at 1.
Color Tinted(Color c, Color tint) {
    const Color t = c * tint;
    return {std::min(t.r, 1.0f), std::min(t.g, 1.0f), std::min(t.b, 1.0f), t.a};
}

// The part of an image left by a straight fill, as fractions (x0, y0, x1, y1) of the rectangle.
ImVec4 StraightFill(const Image& image) {
    // The y fractions count from the bottom. A horizontal fill of 0.25 gives (0, 0, 0.25, 1), or
    // (0.75, 0, 1, 1) from the far side.
    if (image.Type() != ImageType::Filled) return {0, 0, 1, 1};
    const float f = image.FillAmount();
    const bool fromFar = image.FillOrigin() == 1;
    if (image.GetFillMethod() == FillMethod::Horizontal) {
        return fromFar ? ImVec4(1 - f, 0, 1, 1) : ImVec4(0, 0, f, 1);
    }
    return fromFar ? ImVec4(0, 1 - f, 1, 1) : ImVec4(0, 0, 1, f);
}

// Where a ray from the centre at `degrees` clockwise from the origin side leaves the unit square,
// as fractions of the rectangle.
ImVec2 RadialEdge(float degrees, int origin) {
    // An origin step is a quarter turn. For 45 degrees and origin 0, dx and dy are both 0.707, so
    // t is 0.707 and the point is the corner (1, 1); for 0 degrees it is (0.5, 1), the middle of
    // the top edge. The larger of the two is at least 0.707, so the division cannot be by zero.
    const float a = (degrees + 90.0f * static_cast<float>(origin)) * Mathf::Deg2Rad;
    const float dx = std::sin(a), dy = std::cos(a);
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

float Scale(const Graphic& graphic) {
    const auto* rt = graphic.GetEntity().GetComponent<RectTransform>();
    return rt != nullptr ? rt->ScreenScale().y : 1.0f;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create() {
    std::unique_ptr<UiRenderer> renderer(new UiRenderer());
    IMGUI_CHECKVERSION();
    renderer->context_.reset(ImGui::CreateContext());
    ImGui::SetCurrentContext(renderer->context_.get());
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The fonts must be in the atlas before the backend builds its texture below. On failure the
    // half-made renderer is destroyed, which the destructor allows for.
    if (!renderer->fonts_.Load(*io.Fonts)) return nullptr;
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        Log::Error("The UI renderer cannot start on this OpenGL");
        return nullptr;
    }
    // Built now rather than at the first frame, so 3-D text has its glyphs from the start.
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return renderer;
}

UiRenderer::~UiRenderer() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_.get());
    // The backend data is set by a successful init, so a renderer whose fonts failed to load skips
    // the shutdown. This has to happen in the destructor body, while context_ is still alive.
    if (ImGui::GetIO().BackendRendererUserData != nullptr) ImGui_ImplOpenGL3_Shutdown();
}

WorldFont UiRenderer::FontFor3dText() const {
    // Reads the current ImGui context, which Create leaves set to this renderer's own.
    const auto texture = reinterpret_cast<intptr_t>(ImGui::GetIO().Fonts->TexID);
    return {fonts_.Largest(), static_cast<GLuint>(texture)};
}

void UiRenderer::Draw(int width, int height, GpuTextureCache& textures,
                      const PointerState& pointer) {
    ImGui::SetCurrentContext(context_.get());
    height_ = height;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui expects a positive frame time, so a zero one is raised to 0.0001 seconds.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // Everything goes into this one list, and later calls paint over earlier ones; the order of
    // the calls below is the stacking order.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();

    // The cast gives null when nothing is focused or the focused widget is not an input field, and
    // then no text gets a caret.
    const auto* field = dynamic_cast<const InputField*>(UiPointer::Focused());
    caretText_ = field != nullptr ? field->TextComponent() : nullptr;
    CollectUiDrawList(items_);
    for (const UiDrawItem& item : items_)
        DrawItem(list, item, textures, pointer);
    DrawOpenDropdowns(list, pointer);
    DrawDebugButtons(list, pointer);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawItem(ImDrawList& list, const UiDrawItem& item, GpuTextureCache& textures,
                          const PointerState& pointer) {
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        // The tint reaches just the image on the widget's own entity; images on its children keep
        // their colours.
        const auto* widget = image->GetEntity().GetComponent<Selectable>();
        const Color tint = widget != nullptr ? StateTint(*widget, pointer) : Color::White();
        DrawImage(list, *image, item.screenRect, tint, textures);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        DrawText(list, *text, item.screenRect);
    }
}

void UiRenderer::DrawImage(ImDrawList& list, const Image& image, Rect rect, Color tint,
                           GpuTextureCache& textures) {
    const Color color = Tinted(image.GetColor(), tint);
    if (color.a <= 0.0f || rect.width <= 0 || rect.height <= 0) return;
    const Texture* texture = image.GetTexture();
    // The sprite name is a fallback, looked up when the image has no texture of its own.
    if (texture == nullptr && !image.Sprite().empty())
        texture = Texture::Named(image.Sprite()).Get();
    const ImTextureID id = ToTextureId(textures.Get(texture));
    const ImU32 col = ToImColor(color);

    if (image.Type() == ImageType::Filled && image.GetFillMethod() == FillMethod::Radial360) {
        const float sweep = image.FillAmount() * 360.0f;
        // One triangle covers at most 6 degrees: a fill of 0.25 sweeps 90 degrees in 15 triangles.
        // An empty fill still gets one triangle, with no area, so the divisions below stay valid.
        const int segments = std::max(1, static_cast<int>(std::ceil(sweep / 6.0f)));
        const auto at = [&](ImVec2 f) {
            return ToScreen({rect.x + f.x * rect.width, rect.y + f.y * rect.height});
        };
        list.PushTextureID(id);
        // The reserved counts must match what is written: PrimVtx adds one vertex and one index,
        // and there are three calls a triangle.
        list.PrimReserve(segments * 3, segments * 3);
        for (int i = 0; i < segments; ++i) {
            const ImVec2 a =
                RadialEdge(sweep * static_cast<float>(i) / segments, image.FillOrigin());
            const ImVec2 b =
                RadialEdge(sweep * static_cast<float>(i + 1) / segments, image.FillOrigin());
            // Texture rows run from the bottom, the screen's from the top.
            list.PrimVtx(at({0.5f, 0.5f}), ImVec2(0.5f, 0.5f), col);
            list.PrimVtx(at(a), ImVec2(a.x, a.y), col);
            list.PrimVtx(at(b), ImVec2(b.x, b.y), col);
        }
        list.PopTextureID();
        return;
    }

    // The same fractions cut the rectangle and the texture coordinates, so a partial fill crops
    // the picture instead of squeezing it.
    const ImVec4 f = StraightFill(image);
    const Vec2 lo{rect.x + f.x * rect.width, rect.y + f.y * rect.height};
    const Vec2 hi{rect.x + f.z * rect.width, rect.y + f.w * rect.height};
    // The widget's own rotation about its pivot (a needle, a spinner).
    const float angle = image.GetTransform().EulerAngles().z * Mathf::Deg2Rad;
    const auto* rt = image.GetEntity().GetComponent<RectTransform>();
    const Vec2 pivot = rt != nullptr ? rt->ScreenPivot() : rect.Center();
    const float c = std::cos(angle), s = std::sin(angle);
    const auto corner = [&](Vec2 p) {
        // The turn is done in the model's bottom-left space, before ToScreen flips y, so a
        // positive angle is counterclockwise on screen: at 90 degrees an offset of (10, 0) becomes
        // (0, 10), straight up.
        const Vec2 d{p.x - pivot.x, p.y - pivot.y};
        return ToScreen({pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c});
    };
    // Corners and texture coordinates both run top left, top right, bottom right, bottom left;
    // changing one order without the other would twist the picture.
    list.AddImageQuad(id, corner({lo.x, hi.y}), corner({hi.x, hi.y}), corner({hi.x, lo.y}),
                      corner({lo.x, lo.y}), ImVec2(f.x, f.w), ImVec2(f.z, f.w), ImVec2(f.z, f.y),
                      ImVec2(f.x, f.y), col);
}

// Splits a text into lines at its newlines and into runs at its spans, measuring both in screen
// pixels. Runs hold pointers into the span text instead of copies, so the result is good just
// while that text stays unchanged.
void UiRenderer::LayOut(const Text& text, float scale) {
    runs_.clear();
    lines_.clear();
    // addRun writes to lines_.back(), so a first line must exist before any run.
    lines_.push_back({0, 0, 0, 0});
    const auto addRun = [&](const TextSpan& span, const char* b, const char* e) {
        const float size = static_cast<float>(span.size > 0 ? span.size : text.FontSize()) * scale;
        // Bold wins when a span is both bold and italic, as there is no face for the pair.
        const UiFonts::Style style = span.bold     ? UiFonts::Style::Bold
                                     : span.italic ? UiFonts::Style::Italic
                                                   : UiFonts::Style::Regular;
        // The face is picked by the scaled size, so a text enlarged by its canvas uses a larger
        // baked face.
        const ImFont* font = fonts_.Pick(size, style);
        const float w = font->CalcTextSizeA(size, 1e9f, 0, b, e).x;
        runs_.push_back({font, size, ToImColor(span.color), b, e, w});
        Line& line = lines_.back();
        ++line.runCount;
        line.width += w;
        line.height = std::max(line.height, size * kLineSpacing);
    };
    for (const TextSpan& span : text.Spans()) {
        const char* b = span.text.data();
        const char* end = b + span.text.size();
        // A piece is added even when it is empty: "a\n" gives the run "a" and an empty run on a
        // second line. That empty run gives a blank line its height and the caret its place.
        for (const char* nl = std::find(b, end, '\n');; nl = std::find(b, end, '\n')) {
            addRun(span, b, nl);
            if (nl == end) break;
            // The new line starts at the index the next run will get.
            lines_.push_back({runs_.size(), 0, 0, 0});
            b = nl + 1;
        }
    }
}

void UiRenderer::DrawText(ImDrawList& list, const Text& text, Rect rect) {
    const float scale = Scale(text);
    LayOut(text, scale);
    float total = 0;
    for (const Line& line : lines_)
        total += line.height;
    // The nine alignments count in rows of three: 5 gives column 5 % 3 = 2, so 1.0 (right), and
    // row 5 / 3 = 1, so 0.5 (middle).
    const int anchor = static_cast<int>(text.Alignment());
    const float column = static_cast<float>(anchor % 3) * 0.5f;  // left, centre, right
    const float row = static_cast<float>(anchor / 3) * 0.5f;     // upper, middle, lower
    // A 40-pixel text in the middle of a 100-pixel rectangle starts 60 * 0.5 = 30 pixels down. A
    // text taller than its rectangle makes the spare height negative and sticks out on the side
    // away from its anchor.
    float top = ToScreen({0, rect.YMax()}).y + (rect.height - total) * row;
    ImVec2 caret{rect.x, top};
    for (const Line& line : lines_) {
        float x = rect.x + (rect.width - line.width) * column;
        for (size_t i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
            // With a 40 run the line is 46 high and its baseline lies 46 * 0.78 / 1.15 = 31.2
            // down; a 20 run beside it starts at 31.2 - 15.6 = 15.6, so their letters stand on the
            // same line.
            const Run& run = runs_[i];
            // Runs of different sizes share the line's baseline.
            const float y = top + line.height * kAscent / kLineSpacing - run.size * kAscent;
            if (run.begin != run.end) {
                list.AddText(run.font, run.size, ImVec2(x, y), run.color, run.begin, run.end);
            }
            // The caret follows each run, empty ones too, and so ends after the last one.
            x += run.width;
            caret = {x, y};
        }
        top += line.height;
    }
    if (&text != caretText_) return;
    // A blinking caret after the last character of the edited text.
    if (std::fmod(Time::RealtimeSinceStartup(), 1.0f) > 0.5f) return;
    const float size = static_cast<float>(text.FontSize()) * scale;
    list.AddLine(ImVec2(caret.x + 1, caret.y), ImVec2(caret.x + 1, caret.y + size),
                 ToImColor(text.GetColor()), std::max(1.0f, scale));
}

void UiRenderer::DrawOpenDropdowns(ImDrawList& list, const PointerState& pointer) {
    for (const Dropdown* dropdown : Entity::FindObjectsOfType<Dropdown>()) {
        if (!dropdown->IsExpanded() || dropdown->Options().empty()) continue;
        const Text* caption = dropdown->CaptionText();
        const float scale = caption != nullptr ? Scale(*caption) : 1.0f;
        const float size =
            static_cast<float>(caption != nullptr ? caption->FontSize() : 14) * scale;
        const ImFont* font = fonts_.Pick(size, UiFonts::Style::Regular);
        // -1 matches no option, so nothing is highlighted while the pointer is outside the window.
        const int hovered = pointer.inWindow ? dropdown->OptionAt(pointer.position) : -1;
        for (int i = 0; i < static_cast<int>(dropdown->Options().size()); ++i) {
            const Rect r = dropdown->OptionRect(i);
            const ImVec2 a = ToScreen({r.x, r.YMax()});
            const ImVec2 b = ToScreen({r.XMax(), r.y});
            // Hover is tested first, so the chosen option also shows the hover colour under the
            // pointer.
            const Color fill = i == hovered             ? Color{0.80f, 0.87f, 1.0f, 1}
                               : i == dropdown->Value() ? Color{0.90f, 0.90f, 0.90f, 1}
                                                        : Color{1, 1, 1, 1};
            list.AddRectFilled(a, b, ToImColor(fill));
            list.AddRect(a, b, ToImColor({0.6f, 0.6f, 0.6f, 1}));
            const std::string& label = dropdown->Options()[static_cast<size_t>(i)];
            list.AddText(font, size, ImVec2(a.x + 8 * scale, a.y + (r.height - size) * 0.5f),
                         ToImColor({0.1f, 0.1f, 0.1f, 1}), label.c_str());
        }
    }
}

void UiRenderer::DrawDebugButtons(ImDrawList& list, const PointerState& pointer) {
    // Debug button rectangles already count from the top, so here the pointer is converted instead
    // of the rectangles.
    const ImVec2 mouse = ToScreen(pointer.position);
    const ImFont* font = fonts_.Pick(16, UiFonts::Style::Regular);
    for (const DebugButton& button : DebugGui::Buttons()) {
        const Rect& r = button.rect;  // already top-left based
        const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        // The right and bottom edges are left out, so two buttons that touch are not both lit at
        // their shared edge.
        const bool over =
            pointer.inWindow && mouse.x >= a.x && mouse.x < b.x && mouse.y >= a.y && mouse.y < b.y;
        list.AddRectFilled(
            a, b,
            ToImColor(over ? Color{0.35f, 0.45f, 0.6f, 0.9f} : Color{0.2f, 0.25f, 0.32f, 0.85f}),
            4.0f);
        const ImVec2 size = font->CalcTextSizeA(16, 1e9f, 0, button.label.c_str());
        list.AddText(font, 16,
                     ImVec2(a.x + (r.width - size.x) * 0.5f, a.y + (r.height - size.y) * 0.5f),
                     IM_COL32_WHITE, button.label.c_str());
    }
}

}  // namespace eng
