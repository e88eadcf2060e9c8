#pragma once

#include <cstdint>

namespace eng::bench {

// Heap allocations made so far through operator new (0 when not counting).
int64_t Allocations();
// False in sanitizer builds, whose allocator must not be replaced.
bool CountingAllocations();

}  // namespace eng::bench
