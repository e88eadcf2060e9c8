#pragma once

#include <algorithm>
#include <iterator>

namespace eng {

// A stable sort that takes nothing from the heap, for the short lists a frame sorts again (a
// race's cars, a scene's cameras), where std::stable_sort would borrow a buffer each time. Equal
// elements keep their order, as with std::stable_sort.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        for (It j = i; j != first && less(*j, *std::prev(j)); --j)
            std::iter_swap(j, std::prev(j));
    }
}

}  // namespace eng
