// Little-endian fields in a byte buffer, as both file formats lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumo {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Each read takes a whole field or nothing: false when the buffer ends inside the field.
    // The cut field takes the rest of the buffer with it, so that every later field is past the
    // end too and none is ever read from the bytes of another.
    bool Int32(int32_t& value);
    bool Byte(uint8_t& value);
    bool Bytes(std::span<uint8_t> out);

    size_t Position() const { return pos_; }
    size_t Left() const { return bytes_.size() - pos_; }

  private:
    bool Cut();  // a read past the end: the rest is gone

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

class ByteWriter {
  public:
    void Int32(int32_t value);
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Bytes(std::span<const uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }

    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace lumo
