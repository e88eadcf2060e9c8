// The save file's loader on any "SaveData.dxq": refused files are kept aside byte for byte,
// accepted ones are left as they are, every typed read (records and lists too) never misbehaves,
// and the store can always save again afterwards.
#include "engine/storage/save_data.h"
#include "tests/fuzz/store_round.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eng::SaveData;
    ovt::fuzz::StoreRound round{"save",
                                "SaveData.dxq",
                                ovt::fuzz::LoadEveryType,
                                [](int value) { return SaveData::Save("FuzzProbe", value); },
                                [] { return SaveData::Load("FuzzProbe", -1); },
                                SaveData::Reset};
    round.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
