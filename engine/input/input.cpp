/*
 * Stands between the front end, which reports devices through the Feed methods, and game code,
 * which asks for keys, axes, pointers and touches. Feeds write to the fed fields of one shared
 * store; queries of device state call SyncInput first and read the synced fields, so they do not
 * see raw feeds directly. Named axes and buttons are looked up by scanning the configured entries,
 * and several entries under one name are combined.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"

namespace eng {

using detail::InputStore;
using detail::SyncInput;

namespace {

size_t Index(Key key) {
    return static_cast<size_t>(key);
}

// None and Count are both outside the range. Callers test this before Index, so a bad key never
// reaches the bit arrays.
bool ValidKey(Key key) {
    return key > Key::None && key < Key::Count;
}

const detail::InputState& Synced() {
    SyncInput();
    return InputStore();
}

bool ValidPadButton(int button) {
    if (button >= 0 && button < kPadButtonCount) return true;
    Log::Error(fmt::format("Pad button {} does not exist (0..{})", button, kPadButtonCount - 1));
    return false;
}

// Every entry of a name; logs the first time a name has none.
template <class F>
bool ForEachEntry(std::string_view name, F&& fn) {
    detail::InputState& s = InputStore();
    bool found = false;
    for (const detail::AxisEntry& e : s.axes) {
        if (e.settings.name != name) continue;
        found = true;
        fn(e);
    }
    // The name is remembered, so code that asks for a missing axis every frame logs it once.
    if (!found && !s.reportedUnknown.contains(name)) {
        s.reportedUnknown.emplace(name);
        Log::Error(fmt::format("Input axis or button '{}' is not set up", name));
    }
    return found;
}

// Compares magnitudes but returns the signed value: -0.8 and 0.5 give -0.8. On a tie the entry
// defined first wins, and a name without entries reads 0. Raw values are computed on the spot, the
// others were stored in the entry.
float Strongest(std::string_view name, bool raw) {
    SyncInput();
    float best = 0;
    ForEachEntry(name, [&](const detail::AxisEntry& e) {
        const float v = raw ? detail::RawAxisValue(InputStore(), e) : e.value;
        if (std::fabs(v) > std::fabs(best)) best = v;
    });
    return best;
}

template <class Bits>
bool AnyButtonKey(std::string_view name, const Bits& bits) {
    SyncInput();
    bool any = false;
    ForEachEntry(name, [&](const detail::AxisEntry& e) {
        // The negative keys do not count as the button, though they belong to the same entry.
        for (Key k : {e.settings.positive, e.settings.altPositive}) {
            if (k != Key::None && bits[Index(k)]) any = true;
        }
    });
    return any;
}

}  // namespace

bool Input::GetKey(Key key) {
    return ValidKey(key) && Synced().now.held[Index(key)];
}
bool Input::GetKeyDown(Key key) {
    return ValidKey(key) && Synced().now.pressed[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return ValidKey(key) && Synced().now.released[Index(key)];
}

bool Input::AnyKeyDown() {
    const auto& pressed = Synced().now.pressed;
    // Stops before the first pad button, so pad presses do not count as a key here.
    for (size_t k = 1; k < Index(Key::PadButton0); ++k) {
        if (pressed[k]) return true;
    }
    return false;
}

bool Input::GetPadButton(int button) {
    // Pad buttons are stored as keys, so they share the held, pressed and released bits.
    return ValidPadButton(button) && GetKey(PadButtonKey(button));
}

float Input::GetPadAxis(PadAxis axis) {
    if (axis >= PadAxis::Count) return 0.0f;
    return Synced().pad[static_cast<size_t>(axis)];
}

float Input::GetAxis(std::string_view name) {
    return Strongest(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return Strongest(name, true);
}
bool Input::GetButton(std::string_view name) {
    return AnyButtonKey(name, Synced().now.held);
}
bool Input::GetButtonDown(std::string_view name) {
    return AnyButtonKey(name, Synced().now.pressed);
}
bool Input::GetButtonUp(std::string_view name) {
    return AnyButtonKey(name, Synced().now.released);
}

// Neither syncs nor logs, so a name can be probed without being reported as unknown.
bool Input::HasAxis(std::string_view name) {
    const auto& axes = InputStore().axes;
    return std::any_of(axes.begin(), axes.end(),
                       [&](const detail::AxisEntry& e) { return e.settings.name == name; });
}

Vec2 Input::MousePosition() {
    return Synced().mouse;
}
bool Input::TouchscreenUsed() {
    return Synced().touchscreenUsed;
}

int Input::TouchCount() {
    return static_cast<int>(Synced().touches.size());
}

// The result points into the store's own list, so do not keep it once that list can change.
const Touch* Input::GetTouch(int index) {
    const auto& touches = Synced().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return nullptr;
    return &touches[static_cast<size_t>(index)];
}

std::span<const Touch> Input::Touches() {
    return Synced().touches;
}

bool Input::PrimaryPointerDown() {
    const Touch* first = GetTouch(0);
    return GetKeyDown(Key::Mouse0) || (first != nullptr && first->phase == TouchPhase::Began);
}

// The first touch wins over the mouse whenever there is one.
Vec2 Input::PrimaryPointerPosition() {
    const Touch* first = GetTouch(0);
    return first != nullptr ? first->position : MousePosition();
}

Vec3 Input::Acceleration() {
    return Synced().acceleration;
}

void Input::DefineAxis(const AxisSettings& settings) {
    if (settings.name.empty()) {
        Log::Error("An input axis needs a name");
        return;
    }
    // A name already in use gets a further entry rather than replacing the old one.
    InputStore().axes.push_back({settings, 0.0f});
}

void Input::ClearAxes() {
    InputStore().axes.clear();
}

// Appends to what is there; without ClearAxes first, a second call doubles the entries.
void Input::DefineDefaultAxes() {
    for (detail::AxisEntry& e : detail::DefaultAxisEntries())
        InputStore().axes.push_back(e);
}

void Input::FeedKey(Key key, bool down) {
    if (!ValidKey(key)) {
        Log::Error(fmt::format("Input fed an unknown key code {}", static_cast<int>(key)));
        return;
    }
    detail::DigitalState& fed = InputStore().fed;
    const size_t i = Index(key);
    // Edges are recorded on a change of state, so a repeated down while held is no new press. A
    // quick tap leaves both pressed and released set with held false, so it is not lost.
    if (down && !fed.held[i]) fed.pressed[i] = true;
    if (!down && fed.held[i]) fed.released[i] = true;
    fed.held[i] = down;
}

void Input::FeedMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Error(fmt::format("Input fed unknown mouse button {}", button));
        return;
    }
    FeedKey(MouseButtonKey(button), down);
}

void Input::FeedMousePosition(Vec2 position) {
    InputStore().fedMouse = position;
}
void Input::FeedScroll(float delta) {
    // Scroll adds up between feeds, while the mouse position above is simply overwritten.
    InputStore().fedScroll += delta;
}

void Input::FeedPadButton(int button, bool down) {
    if (ValidPadButton(button)) FeedKey(PadButtonKey(button), down);
}

void Input::FeedPadAxis(PadAxis axis, float value) {
    // NaN has to be refused here, as clamping cannot bring it into range.
    if (axis >= PadAxis::Count || std::isnan(value)) {
        Log::Error("Input fed a pad axis that does not exist or is not a number");
        return;
    }
    InputStore().fedPad[static_cast<size_t>(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (fingerId != kMouseFinger && phase == TouchPhase::Began) InputStore().fedTouchscreen = true;
    auto& fed = InputStore().fedTouches;
    auto it = std::find_if(fed.begin(), fed.end(),
                           [&](const detail::FedTouch& f) { return f.fingerId == fingerId; });
    // A finger first heard of by some phase other than a lift also starts a touch. A Began for a
    // finger still down just moves it; for one already lifted, the old record gives way to a new
    // one at the end of the list.
    if (phase == TouchPhase::Began ||
        (it == fed.end() && phase != TouchPhase::Ended && phase != TouchPhase::Canceled)) {
        if (it == fed.end() || it->lifted) {
            if (it != fed.end()) fed.erase(it);
            fed.push_back({fingerId, position, true, false, TouchPhase::Ended, false});
        } else {
            it->position = position;
        }
        return;
    }
    if (it == fed.end()) {
        Log::Warning(fmt::format("Input fed the lift of finger {}, which is not down", fingerId));
        return;
    }
    it->position = position;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // The record stays in the list, marked as lifted, instead of being erased here.
        it->lifted = true;
        it->liftPhase = phase;
    }
}

void Input::FeedAcceleration(Vec3 acceleration) {
    InputStore().fedAcceleration = acceleration;
}

void Input::ReleaseAll() {
    detail::InputState& s = InputStore();
    for (size_t k = 1; k < detail::kKeyCount; ++k) {
        // Going through FeedKey records a release edge for each held key, which clearing the bits
        // would not. Touches end as Canceled, even those already lifted; mouse position, scroll
        // and acceleration are kept.
        if (s.fed.held[k]) FeedKey(static_cast<Key>(k), false);
    }
    s.fedPad.fill(0.0f);
    for (detail::FedTouch& f : s.fedTouches) {
        f.lifted = true;
        f.liftPhase = TouchPhase::Canceled;
    }
}

}  // namespace eng
