#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/save_data.h"

namespace eng {

namespace detail {
struct StagedChange;
}  // namespace detail

// Changes to the save file that belong together, staged and then written in one durable write:
// after Commit either all of them are on disk or none is, so a crash or a failed write between
// them can never leave half of a save beside the other half of the one before.
//
// Values are staged as they are at the call (T as for SaveData::Save; a record's source includes
// "engine/storage/save_data_records.h"), in order: a later change of a key wins. A value the
// save file could never take (a record holding an unloadable number, text that is not UTF-8, a
// file past its limits) refuses the whole batch, which is logged and leaves the store as it was.
// A write that fails keeps the whole batch in memory, which goes out with the next write that
// succeeds, as a single change does.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(SaveBatch&&) noexcept;
    SaveBatch& operator=(SaveBatch&&) noexcept;

    template <class T>
    SaveBatch& Save(std::string_view key, const T& value);
    SaveBatch& DeleteKey(std::string_view key);
    // Stages every change of `later` after the ones staged here, so that they win over them (a
    // refusal of `later` refuses this batch too); `later` is empty afterwards.
    SaveBatch& Append(SaveBatch&& later);

    // How many changes are staged.
    size_t Size() const;

    // Writes every staged change at once; true when they are on disk. The batch is empty
    // afterwards, whatever the outcome.
    bool Commit();

private:
    SaveBatch& Stage(detail::StagedChange change);
    SaveBatch& Refuse(std::string_view key, std::string_view problem);

    std::vector<detail::StagedChange> staged_;
    std::string refused_;  // why the batch cannot be written; empty while it can
};

#define OVT_SAVE_BATCH_EXTERN(T)                                                 \
    extern template SaveBatch& SaveBatch::Save<T>(std::string_view, const T&);   \
    extern template SaveBatch& SaveBatch::Save<std::vector<T>>(std::string_view, \
                                                               const std::vector<T>&);
OVT_SAVE_DATA_BUILTIN_TYPES(OVT_SAVE_BATCH_EXTERN)
#undef OVT_SAVE_BATCH_EXTERN

}  // namespace eng
