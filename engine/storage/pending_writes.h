#pragma once

namespace eng {

// A store whose write failed (a full disk, a read-only folder) keeps the change in memory. These
// write such changes again, whatever call made them: every kRetrySeconds of real time while any
// is pending and at every scene change (both from the first failure on, through an engine system
// the stores add), and at exit.
class PendingWrites {
public:
    static constexpr float kRetrySeconds = 2;

    // True when some store holds a change that is not on disk.
    static bool Any();
    // Writes every store that holds one; true when none is left.
    static bool Retry();
    // The last chance, as the game stops: Retry, then an error for each store whose changes are
    // still not on disk. True when everything is.
    static bool FlushAtExit();
    // Makes sure the timer and the scene-change retry run (the stores call it when a write fails).
    static void Watch();
};

}  // namespace eng
