#include "engine/storage/player_prefs.h"

#include <utility>

#include "engine/storage/store_file.h"
#include "engine/storage/value_codec.h"

namespace eng {
namespace {

detail::StoreFile& Store() {
    static detail::StoreFile store("prefs", "prefs.json");
    return store;
}

template <class T>
void Write(std::string_view key, const T& value) {
    Store().Put(key, detail::TagOf<T>(), detail::Encode(value));
}

template <class T>
T Read(std::string_view key, T def) {
    const detail::StoreFile::Lookup found = Store().Get(key, detail::TagOf<T>());
    if (found.value == nullptr) return def;
    return detail::Decode<T>(*found.value).value_or(std::move(def));
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Write(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int def) {
    return Read(key, def);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Read(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
    return Read(key, std::move(def));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().Has(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().Erase(key);
}
void PlayerPrefs::DeleteAll() {
    Store().Clear();
}
void PlayerPrefs::Save() {
    Store().Flush();
}
void PlayerPrefs::Reset() {
    Store().Reset();
}

}  // namespace eng
