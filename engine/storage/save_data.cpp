#include "engine/storage/save_data.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/store_file.h"

namespace eng {
namespace {

detail::StoreFile& Store() {
    static detail::StoreFile store("save", "SaveData.dxq");
    return store;
}

}  // namespace

namespace detail {

void SaveValue(std::string_view key, std::string_view tag, nlohmann::json value) {
    Store().Put(key, tag, std::move(value));
}

const nlohmann::json* FindValue(std::string_view key, std::string_view tag) {
    const StoreFile::Lookup found = Store().Get(key, tag);
    if (found.wrong_type) WarnWrongType(key, tag);
    return found.value;
}

void WarnWrongType(std::string_view key, std::string_view tag) {
    Log::Warning(
        fmt::format("SaveData: \"{}\" was not saved as {}; loading the default", key, tag));
}

}  // namespace detail

bool SaveData::Exists(std::string_view key) {
    return Store().Has(key);
}
void SaveData::DeleteKey(std::string_view key) {
    Store().Erase(key);
}
void SaveData::DeleteAll() {
    Store().Clear();
}

std::vector<uint8_t> SaveData::ReadAllBytes() {
    const std::optional<std::string> bytes = Store().RawBytes();
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}

bool SaveData::WriteAllBytes(std::span<const uint8_t> bytes) {
    return Store().ReplaceRaw(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveData::Reset() {
    Store().Reset();
}
std::filesystem::path SaveData::FilePath() {
    return Store().Path();
}

}  // namespace eng
