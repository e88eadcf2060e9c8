/*
 * Forwards preference calls to one shared StoreFile, with typed values passing through StoreAs and
 * LoadAs so that a type tag is stored and checked. The file is read when a call first needs the
 * values, not when the store is built.
 */
#include "engine/storage/player_prefs.h"

#include <utility>

#include "engine/storage/store_file.h"

namespace eng {
namespace {

detail::StoreFile& Store() {
    // Built on the first call; the calls share its state without a lock, so they must not overlap.
    static detail::StoreFile store("PlayerPrefs", "prefs", "prefs.json");
    return store;
}

}  // namespace

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return detail::StoreAs(Store(), key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int def) {
    return detail::LoadAs(Store(), key, def);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return detail::StoreAs(Store(), key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return detail::LoadAs(Store(), key, def);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Converted so that the entry carries the tag GetString asks for.
    return detail::StoreAs(Store(), key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
    return detail::LoadAs(Store(), key, std::move(def));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().Has(key);
}
bool PlayerPrefs::DeleteKey(std::string_view key) {
    return Store().Erase(key);
}
bool PlayerPrefs::DeleteAll() {
    return Store().Clear();
}
bool PlayerPrefs::Save() {
    return Store().Flush();
}
void PlayerPrefs::Reset() {
    Store().Reset();
}

}  // namespace eng
