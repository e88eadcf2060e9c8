/*
 * Collects changes to the save store in call order and hands them over in a single ApplyBatch
 * call. A refusal recorded by Save or brought in by Append does not stop further staging; it takes
 * effect in Commit, which then drops everything.
 */
#include "engine/storage/save_batch.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/save_data_records.h"

namespace eng {

// Defaulted here because the header only forward-declares StagedChange, and the vector of them
// needs the complete type.
SaveBatch::SaveBatch() = default;
SaveBatch::~SaveBatch() = default;
SaveBatch::SaveBatch(SaveBatch&&) noexcept = default;
SaveBatch& SaveBatch::operator=(SaveBatch&&) noexcept = default;

size_t SaveBatch::Size() const {
    return staged_.size();
}

SaveBatch& SaveBatch::DeleteKey(std::string_view key) {
    // The nullopt marks a deletion, where Save stages an entry.
    return Stage(detail::StagedChange{std::string(key), std::nullopt});
}

SaveBatch& SaveBatch::Append(SaveBatch&& later) {
    // Both members are taken out of `later` before anything is added here, so even appending a
    // batch to itself keeps its changes once.
    std::vector<detail::StagedChange> changes = std::exchange(later.staged_, {});
    const std::string refused = std::exchange(later.refused_, {});
    if (!refused.empty() && refused_.empty()) refused_ = refused;
    for (detail::StagedChange& change : changes)
        staged_.push_back(std::move(change));
    return *this;
}

SaveBatch& SaveBatch::Stage(detail::StagedChange change) {
    staged_.push_back(std::move(change));
    return *this;
}

SaveBatch& SaveBatch::Refuse(std::string_view key, std::string_view problem) {
    // The first problem is the one reported; later ones are dropped.
    if (refused_.empty()) refused_ = fmt::format("\"{}\" holds {}", key, problem);
    return *this;
}

bool SaveBatch::Commit() {
    // Emptied before the refusal check, so a refused batch can also be filled again from scratch.
    const std::vector<detail::StagedChange> staged = std::exchange(staged_, {});
    const std::string refused = std::exchange(refused_, {});
    if (!refused.empty()) {
        Log::Error(fmt::format("SaveData: refused a batch of changes, none of which is saved: {}",
                               refused));
        return false;
    }
    return detail::SaveDataStore().ApplyBatch(staged);
}

#define OVT_SAVE_BATCH_INSTANTIATE(T)                                   \
    template SaveBatch& SaveBatch::Save<T>(std::string_view, const T&); \
    template SaveBatch& SaveBatch::Save<std::vector<T>>(std::string_view, const std::vector<T>&);
OVT_SAVE_DATA_BUILTIN_TYPES(OVT_SAVE_BATCH_INSTANTIATE)
#undef OVT_SAVE_BATCH_INSTANTIATE

}  // namespace eng
