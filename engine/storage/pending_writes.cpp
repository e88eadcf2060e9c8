/*
 * Gives store changes whose write failed further chances to reach disk, by walking
 * StoreFile::All() and flushing the stores that report Pending(). Watch adds an engine system that
 * calls Retry from a frame timer and on scene loads, while FlushAtExit tries once more and logs
 * what is lost. No list of changes is kept here: the pending state stays in the stores.
 */
#include "engine/storage/pending_writes.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/store_file.h"

namespace eng {
namespace {

// Lives from a store's first failed write until the engine resets.
class PendingWriteRetry final : public EngineSystem {
public:
    PendingWriteRetry()
        : nextTry_(Time::RealtimeSinceStartup() + PendingWrites::kRetrySeconds),
          subscription_(SceneManager::SubscribeSceneLoaded([](Scene&) {
              // This retry leaves nextTry_ alone, so a timed one may follow soon after.
              if (PendingWrites::Any()) PendingWrites::Retry();
          })) {}
    ~PendingWriteRetry() override { SceneManager::UnsubscribeSceneLoaded(subscription_); }
    // A copy would unsubscribe the same id a second time when destroyed.
    PendingWriteRetry(const PendingWriteRetry&) = delete;
    PendingWriteRetry& operator=(const PendingWriteRetry&) = delete;

    void BeginFrame() override {
        if (!PendingWrites::Any()) return;
        const float now = Time::RealtimeSinceStartup();
        if (now < nextTry_) return;
        // Counted from this frame, not from the missed deadline: due at 5.0 but reached at 5.5,
        // the next try is at 7.5.
        nextTry_ = now + PendingWrites::kRetrySeconds;
        PendingWrites::Retry();
    }

private:
    float nextTry_;
    int subscription_;
};

}  // namespace

bool PendingWrites::Any() {
    for (const detail::StoreFile* store : detail::StoreFile::All()) {
        if (store->Pending()) return true;
    }
    return false;
}

bool PendingWrites::Retry() {
    bool written = true;
    for (detail::StoreFile* store : detail::StoreFile::All()) {
        // Flush stands left of && so that one store's failure does not skip the stores after it.
        if (store->Pending()) written = store->Flush() && written;
    }
    return written;
}

bool PendingWrites::FlushAtExit() {
    if (Retry()) return true;
    for (const detail::StoreFile* store : detail::StoreFile::All()) {
        if (!store->Pending()) continue;
        Log::Error(
            fmt::format("{}: changes made this run could not be written before the game "
                        "stopped and are lost: {}",
                        store->Label(), store->LastFailure()));
    }
    return false;
}

void PendingWrites::Watch() {
    Engine::GetOrAddSystem<PendingWriteRetry>();
}

}  // namespace eng
