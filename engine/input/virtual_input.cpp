/*
 * Answers axis and button reads by name, from an on-screen control where one is registered and
 * from Input otherwise. Button presses go into the fed fields of the shared InputState and show
 * after the next latch, while axis values and offsets are stored directly and show at once. The
 * axis and button getters call SyncInput first, so the frame's state is in place whoever reads
 * first. Device axes pass through DeviceAxis for offset and tilt; registered virtual axes bypass
 * both.
 */
#include "engine/input/virtual_input.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"

namespace eng {

using detail::InputStore;
using detail::SyncInput;

namespace {

constexpr std::string_view kTiltAxis = "Horizontal";

// Null means the name is not registered and sends the getters on to the devices, so nothing is
// logged. The pointer holds until the name is unregistered or the state is reset.
const detail::VirtualButton* FindButton(std::string_view name) {
    SyncInput();
    const auto& buttons = InputStore().virtualButtons;
    const auto it = buttons.find(name);
    return it != buttons.end() ? &it->second : nullptr;
}

// For writers: it needs no sync, as they change only the fed fields, and here an unknown name is
// an error.
detail::VirtualButton* FedButton(std::string_view name) {
    auto& buttons = InputStore().virtualButtons;
    const auto it = buttons.find(name);
    if (it != buttons.end()) return &it->second;
    Log::Error(fmt::format("Virtual button '{}' is not registered", name));
    return nullptr;
}

// What the devices read on `name` plus the offset set on it and, on "Horizontal", the tilt.
float DeviceAxis(std::string_view name, float device) {
    const detail::InputState& s = InputStore();
    float value = device;
    // Offset and tilt are summed before a single clamp: 0.7 from the device, 0.5 offset and -0.4
    // tilt give 0.8, where clamping after each step would give 0.6.
    if (const auto it = s.axisOffsets.find(name); it != s.axisOffsets.end()) value += it->second;
    if (name == kTiltAxis) value += s.tiltSteer;
    return Mathf::Clamp(value, -1.0f, 1.0f);
}

}  // namespace

void VirtualInput::RegisterAxis(std::string_view name) {
    // try_emplace leaves an existing entry alone, so registering again does not reset its value to
    // 0.
    InputStore().virtualAxes.try_emplace(std::string(name), 0.0f);
}

void VirtualInput::UnregisterAxis(std::string_view name) {
    auto& axes = InputStore().virtualAxes;
    // From here on the name reads from the devices again.
    if (const auto it = axes.find(name); it != axes.end()) axes.erase(it);
}

bool VirtualInput::AxisExists(std::string_view name) {
    return InputStore().virtualAxes.contains(name);
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    auto& axes = InputStore().virtualAxes;
    const auto it = axes.find(name);
    if (it == axes.end()) {
        Log::Error(fmt::format("Virtual axis '{}' is not registered", name));
        return;
    }
    // Stored without clamping; both axis getters return it exactly as given.
    it->second = value;
}

void VirtualInput::SetAxisOffset(std::string_view name, float value) {
    auto& offsets = InputStore().axisOffsets;
    const auto it = offsets.find(name);
    // No entry means no offset, so the map holds non-zero values only.
    if (value == 0.0f) {
        if (it != offsets.end()) offsets.erase(it);
    } else if (it != offsets.end()) {
        it->second = value;
    } else {
        offsets.emplace(std::string(name), value);
    }
}

float VirtualInput::AxisOffset(std::string_view name) {
    const auto& offsets = InputStore().axisOffsets;
    const auto it = offsets.find(name);
    return it != offsets.end() ? it->second : 0.0f;
}

void VirtualInput::RegisterButton(std::string_view name) {
    // A new button starts with all flags false; an existing one keeps its held state and pending
    // edges.
    InputStore().virtualButtons.try_emplace(std::string(name));
}

void VirtualInput::UnregisterButton(std::string_view name) {
    auto& buttons = InputStore().virtualButtons;
    if (const auto it = buttons.find(name); it != buttons.end()) buttons.erase(it);
}

bool VirtualInput::ButtonExists(std::string_view name) {
    return InputStore().virtualButtons.contains(name);
}

void VirtualInput::SetButtonDown(std::string_view name) {
    detail::VirtualButton* b = FedButton(name);
    if (b == nullptr) return;
    // Repeated calls while held make one press. Down and then up before the next latch leaves both
    // edges set, so that frame reads pressed and released but not held.
    if (!b->fedHeld) b->fedPressed = true;
    b->fedHeld = true;
}

void VirtualInput::SetButtonUp(std::string_view name) {
    detail::VirtualButton* b = FedButton(name);
    if (b == nullptr) return;
    // Releasing a button that is not down records no edge.
    if (b->fedHeld) b->fedReleased = true;
    b->fedHeld = false;
}

float VirtualInput::GetAxis(std::string_view name) {
    // A virtual value is live, but DeviceAxis reads tiltSteer straight from the state, which the
    // latch must have refreshed first.
    SyncInput();
    const auto& axes = InputStore().virtualAxes;
    const auto it = axes.find(name);
    return it != axes.end() ? it->second : DeviceAxis(name, Input::GetAxis(name));
}

float VirtualInput::GetAxisRaw(std::string_view name) {
    SyncInput();
    const auto& axes = InputStore().virtualAxes;
    const auto it = axes.find(name);
    return it != axes.end() ? it->second : DeviceAxis(name, Input::GetAxisRaw(name));
}

// A registered button hides the device button of the same name, even while it is not held.
bool VirtualInput::GetButton(std::string_view name) {
    const detail::VirtualButton* b = FindButton(name);
    return b != nullptr ? b->held : Input::GetButton(name);
}

bool VirtualInput::GetButtonDown(std::string_view name) {
    const detail::VirtualButton* b = FindButton(name);
    return b != nullptr ? b->pressed : Input::GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(std::string_view name) {
    const detail::VirtualButton* b = FindButton(name);
    return b != nullptr ? b->released : Input::GetButtonUp(name);
}

// Keys have no virtual counterpart, so these go straight to Input.
bool VirtualInput::GetKey(Key key) {
    return Input::GetKey(key);
}
bool VirtualInput::GetKeyDown(Key key) {
    return Input::GetKeyDown(key);
}
bool VirtualInput::GetKeyUp(Key key) {
    return Input::GetKeyUp(key);
}

// Any rig name is recorded, but only kTiltRig has an effect here. Activating an active rig again
// changes nothing.
void VirtualInput::SetRigActive(std::string_view rig, bool active) {
    detail::InputState& s = InputStore();
    if (!active) {
        if (const auto it = s.activeRigs.find(rig); it != s.activeRigs.end())
            s.activeRigs.erase(it);
        // Cleared at once, so the tilt stops steering within this frame instead of at the next
        // latch.
        if (rig == kTiltRig) s.tiltSteer = 0;
        return;
    }
    // The tilt steers from now on, beside the keys and pads (a device without a tilt sensor
    // would leave nothing else to steer with).
    if (s.activeRigs.emplace(rig).second && rig == kTiltRig) s.tiltSteer = TiltSteer();
}

bool VirtualInput::IsRigActive(std::string_view rig) {
    return InputStore().activeRigs.contains(rig);
}

void VirtualInput::SetFullTiltAngle(float degrees) {
    // Written as a negated comparison so that NaN is refused along with zero and negative angles.
    if (!(degrees > 0.0f)) {
        Log::Error(fmt::format("A full tilt angle of {} degrees is not usable; keeping {}", degrees,
                               InputStore().fullTiltAngle));
        return;
    }
    // TiltSteer uses the new angle at once; the tilt added to "Horizontal" follows at the next
    // latch.
    InputStore().fullTiltAngle = degrees;
}

// Works whether or not the tilt rig is active, and SetRigActive uses it to fill tiltSteer for the
// current frame.
float VirtualInput::TiltSteer() {
    SyncInput();
    return detail::TiltFrom(InputStore().acceleration, InputStore().fullTiltAngle);
}

}  // namespace eng
