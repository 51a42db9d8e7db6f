/*
 * Converts between integers and little-endian bytes; reads check the length first, so a failed one
 * leaves the caller's output untouched.
 */
#include "storage/byte_io.h"

#include <algorithm>

namespace lumo {

bool ByteReader::Cut() {
    pos_ = bytes_.size();
    return false;
}

bool ByteReader::Int32(int32_t& value) {
    if (Left() < 4) return Cut();
    uint32_t u = 0;
    // Highest byte first, so 01 02 00 00 builds up to 0x0201, or 513.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | bytes_[pos_ + static_cast<size_t>(i)];
    value = static_cast<int32_t>(u);
    pos_ += 4;
    return true;
}

bool ByteReader::Byte(uint8_t& value) {
    if (Left() < 1) return Cut();
    value = bytes_[pos_++];
    return true;
}

bool ByteReader::Bytes(std::span<uint8_t> out) {
    if (Left() < out.size()) return Cut();
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), out.size(), out.begin());
    pos_ += out.size();
    return true;
}

void ByteWriter::Int32(int32_t value) {
    // Unsigned, so the shifts move plain bits: -2 goes out as FE FF FF FF.
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace lumo
