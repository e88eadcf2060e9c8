/*
 * Forwards the non-template SaveData calls to one shared StoreFile and compiles the typed ones for
 * the built-in types. SaveBatch commits to that same store, so single and batched changes meet in
 * one in-memory state.
 */
#include "engine/storage/save_data.h"

#include "engine/storage/save_data_records.h"

namespace eng {

namespace detail {

StoreFile& SaveDataStore() {
    // Built on the first call and kept until the program ends; Reset acts on this object and does
    // not replace it.
    static StoreFile store("SaveData", "save", "SaveData.dxq");
    return store;
}

}  // namespace detail

#define OVT_SAVE_DATA_INSTANTIATE(T)                                                       \
    template bool SaveData::Save<T>(std::string_view, const T&);                           \
    template T SaveData::Load<T>(std::string_view, const T&);                              \
    template std::optional<T> SaveData::TryLoad<T>(std::string_view);                      \
    template bool SaveData::Save<std::vector<T>>(std::string_view, const std::vector<T>&); \
    template std::vector<T> SaveData::Load<std::vector<T>>(std::string_view,               \
                                                           const std::vector<T>&);         \
    template std::optional<std::vector<T>> SaveData::TryLoad<std::vector<T>>(std::string_view);
// For int this emits Save, Load and TryLoad for both int and std::vector<int>. They match the
// extern declarations in the header, without which callers that include only that header would not
// link.
OVT_SAVE_DATA_BUILTIN_TYPES(OVT_SAVE_DATA_INSTANTIATE)
#undef OVT_SAVE_DATA_INSTANTIATE

bool SaveData::Exists(std::string_view key) {
    return detail::SaveDataStore().Has(key);
}
bool SaveData::DeleteKey(std::string_view key) {
    return detail::SaveDataStore().Erase(key);
}
bool SaveData::DeleteAll() {
    return detail::SaveDataStore().Clear();
}

std::vector<uint8_t> SaveData::ReadAllBytes() {
    const std::optional<std::string> bytes = detail::SaveDataStore().RawBytes();
    // A file of zero bytes gives the same empty result as no bytes at all.
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}

bool SaveData::WriteAllBytes(std::span<const uint8_t> bytes) {
    // The view carries its length, so zero bytes inside the data do not cut it short.
    return detail::SaveDataStore().ReplaceRaw(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveData::Reset() {
    detail::SaveDataStore().Reset();
}
std::filesystem::path SaveData::FilePath() {
    return detail::SaveDataStore().Path();
}

}  // namespace eng
