/*
 * Puts drop reasons into words and sums up the counters kept for them. The counters are indexed by
 * the enum's value, which lets Text turn an index back into a reason and name it through ToString.
 */
#include "engine/net/drop_reason.h"

#include <numeric>

namespace eng::net {

const char* ToString(DropReason reason) {
    // Without a default label, compilers can warn when a new reason has no case; values outside
    // the enum reach the return at the end.
    switch (reason) {
        case DropReason::None:
            return "none";
        case DropReason::Type:
            return "type";
        case DropReason::Size:
            return "size";
        case DropReason::Tick:
            return "tick";
        case DropReason::Id:
            return "id";
        case DropReason::Count:
            return "count";
        case DropReason::Float:
            return "float";
        case DropReason::Range:
            return "range";
        case DropReason::Rate:
            return "rate";
        case DropReason::Order:
            return "order";
        case DropReason::Name:
            return "name";
        case DropReason::Version:
            return "version";
        case DropReason::Build:
            return "build";
    }
    return "unknown";
}

uint32_t DropCounts::Total() const {
    return std::accumulate(counts_.begin(), counts_.end(), 0u);
}

std::string DropCounts::Text() const {
    std::string text;
    // Starts at 1 to pass over None, which Total does include. Size 3 and Rate 12 read "size 3,
    // rate 12".
    for (size_t i = 1; i < kDropReasonCount; ++i) {
        if (counts_[i] == 0) continue;
        if (!text.empty()) text += ", ";
        text += ToString(static_cast<DropReason>(i));
        text += ' ';
        text += std::to_string(counts_[i]);
    }
    return text.empty() ? "none" : text;
}

}  // namespace eng::net
