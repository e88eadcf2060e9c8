/*
 * Turns numbers, vectors and runs of bytes into a flat message and back. ByteWriter appends to a
 * vector its caller owns, and ByteReader walks a span with a position that only moves forward. The
 * bytes carry no types or lengths of their own, so both sides must go through the same fields in
 * the same order.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng::net {

// Little-endian fields written byte by byte, so the bytes on the wire are the same on any host.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void V3(Vec3 v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Q4(Quat q) {
        F32(q.x);
        F32(q.y);
        F32(q.z);
        F32(q.w);
    }
    // No length is written, here or in Text: the reader must learn the count some other way, such
    // as from a field written before.
    void Bytes(std::span<const uint8_t> bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }

private:
    // Lowest byte first: U16(0x1234) appends 0x34, then 0x12.
    void Unsigned(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::vector<uint8_t>& out_;
};

// Reads what ByteWriter wrote. The caller checks the size first; a read past the end gives zeros
// and marks the reader as overrun.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return Unsigned(4); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    Vec3 V3() {
        // Declarators run left to right, so the reads follow the order in which V3 wrote.
        const float x = F32(), y = F32(), z = F32();
        return {x, y, z};
    }
    Quat Q4() {
        const float x = F32(), y = F32(), z = F32(), w = F32();
        return {x, y, z, w};
    }
    // A view into the reader's source, not a copy: it lasts only as long as those bytes do.
    std::span<const uint8_t> Bytes(size_t count);

    // `at_` never passes the end, so this cannot wrap.
    size_t Remaining() const { return bytes_.size() - at_; }
    bool Overrun() const { return overrun_; }

private:
    uint32_t Unsigned(int bytes);

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool overrun_ = false;
};

inline uint32_t ByteReader::Unsigned(int bytes) {
    // With 3 bytes left, U32 takes none of them: it gives 0 and jumps to the end, so later fields
    // fail too and one Overrun check after the last is enough.
    if (Remaining() < static_cast<size_t>(bytes)) {
        overrun_ = true;
        at_ = bytes_.size();
        return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    return v;
}

inline std::span<const uint8_t> ByteReader::Bytes(size_t count) {
    // Compared with what is left, not by adding to `at_`, so a huge count cannot wrap round and
    // pass.
    if (Remaining() < count) {
        overrun_ = true;
        at_ = bytes_.size();
        return {};
    }
    const auto out = bytes_.subspan(at_, count);
    at_ += count;
    return out;
}

}  // namespace eng::net
