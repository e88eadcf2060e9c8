#pragma once

// The typed surface of SaveData for records: include it where a record's nlohmann to_json and
// from_json are, to save and load that record (or a list of them).

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/save_batch.h"
#include "engine/storage/save_data.h"
#include "engine/storage/store_file.h"

namespace eng {
namespace detail {

StoreFile& SaveDataStore();

}  // namespace detail

template <class T>
bool SaveData::Save(std::string_view key, const T& value) {
    return detail::StoreAs(detail::SaveDataStore(), key, value);
}

template <class T>
T SaveData::Load(std::string_view key, const T& def) {
    return detail::LoadAs(detail::SaveDataStore(), key, def);
}

template <class T>
std::optional<T> SaveData::TryLoad(std::string_view key) {
    return detail::TryLoadAs<T>(detail::SaveDataStore(), key);
}

template <class T>
SaveBatch& SaveBatch::Save(std::string_view key, const T& value) {
    nlohmann::json encoded;
    std::string problem = detail::EncodeForStore(value, encoded);
    if (!problem.empty()) return Refuse(key, problem);
    return Stage(detail::StagedChange{
        std::string(key), detail::StoreFile::Entry(detail::TagOf<T>(), std::move(encoded))});
}

}  // namespace eng
