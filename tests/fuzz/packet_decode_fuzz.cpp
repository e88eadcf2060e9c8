// The online session's packet decoder on any bytes: a packet it takes reads back to the very
// same bytes, a larger entry limit never refuses what a smaller one took, and an input record
// the game takes is one a player could send. A broken promise aborts.
#include <cmath>
#include <span>
#include <vector>

#include "engine/net/messages.h"
#include "game/online/network_input_data.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace eng::net;
using ovt::fuzz::Expect;

void CheckRecord(const eng::NetworkInput& input) {
    if (NetworkInputData::Check(input) != DropReason::None) return;
    const NetworkInputData d = NetworkInputData::Decode(input);
    Expect(d.accel == 0 && d.brake == 0, "a record with a separate pedal was taken");
    Expect(std::isfinite(d.throttlebrake) && std::abs(d.throttlebrake) <= 1 &&
               std::isfinite(d.steer) && std::abs(d.steer) <= 1,
           "a record beyond the axes was taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Message message;
    const DropReason small = Decode(bytes, {8}, message);
    Message wide;
    const DropReason large = Decode(bytes, {kMaxSnapshotObjects}, wide);
    if (small == DropReason::None) Expect(large == DropReason::None, "a wider limit refused");
    if (large != DropReason::None) return 0;
    const std::vector<uint8_t> again = Encode(wide);
    Expect(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
           "a packet taken does not read back to its bytes");
    if (const auto* input = std::get_if<InputMessage>(&wide)) CheckRecord(input->input);
    return 0;
}
