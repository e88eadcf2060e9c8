#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Vrek {

// A list that only grows at its end, in chunks of kChunk elements: appending never moves the
// elements already stored, so a long recording costs no whole-list copy as it grows. Copies are
// deep (a ghost car takes its own copy of a lap).
template <class T, size_t kChunk = 1024>
class ChunkedList {
public:
    ChunkedList() = default;
    ChunkedList(const ChunkedList& other) { *this = other; }
    ChunkedList& operator=(const ChunkedList& other) {
        if (this == &other) return *this;
        clear();
        for (size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
        return *this;
    }
    ChunkedList(ChunkedList&&) noexcept = default;
    ChunkedList& operator=(ChunkedList&&) noexcept = default;
    ~ChunkedList() = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<T[]>(kChunk));
        chunks_[size_ / kChunk][size_ % kChunk] = value;
        ++size_;
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }
    // What the elements stored so far take.
    static constexpr size_t ElementBytes() { return sizeof(T); }
    size_t StoredBytes() const { return size_ * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace Vrek
