#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

using Bytes = std::vector<std::uint8_t>;

// A byte range [offset, offset + length) of a file.
struct ByteRange {
    std::size_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// An in-memory copy of a save file with little-endian field access at absolute offsets.
// Every accessor is bounds-safe: a read past the end yields 0 for each missing byte, a write past
// the end is dropped byte by byte, so a short image can never grow or be read out of bounds.
class SaveImage {
public:
    SaveImage() = default;
    explicit SaveImage(Bytes bytes) : m_bytes(std::move(bytes)) {}

    std::size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }

    std::uint32_t u8(std::size_t offset) const;
    std::int32_t i8(std::size_t offset) const; // sign-extended
    std::uint32_t u16(std::size_t offset) const;
    std::uint32_t u24(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;

    // Bytes from offset up to the first zero byte, at most width bytes (code page 949 as stored).
    std::string text(std::size_t offset, std::size_t width) const;

    // Write the lowest 1, 2, 3 or 4 bytes of value, least significant first.
    void putU8(std::size_t offset, std::uint32_t value);
    void putU16(std::size_t offset, std::uint32_t value);
    void putU24(std::size_t offset, std::uint32_t value);
    void putU32(std::size_t offset, std::uint32_t value);
    void putBytes(std::size_t offset, std::string_view bytes);

    // A text field of text width `width` with its terminator at offset + width: the string's bytes
    // (cut to width), then zero bytes through offset + width when the string is shorter than width.
    // A string of exactly `width` bytes leaves the terminator byte as it was.
    void putText(std::size_t offset, std::size_t width, std::string_view bytes);

private:
    Bytes m_bytes;
};

// The maximal runs of bytes that differ between two images of equal length, in ascending order.
std::vector<ByteRange> changedRanges(const Bytes& before, const Bytes& after);

} // namespace navlore
