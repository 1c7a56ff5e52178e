#pragma once

#include <algorithm>
#include <array>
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

// Little-endian fields of 1 to 4 bytes, read and written through a byte store's own u8 and putU8:
// a whole save image (bounds-checked) or one record copied out of it.
template <class Store> class LittleEndianFields {
public:
    std::int32_t i8(std::size_t at) const // sign-extended
    {
        return static_cast<std::int8_t>(self().u8(at));
    }
    std::uint32_t u16(std::size_t at) const { return self().u8(at) | (self().u8(at + 1) << 8); }
    std::uint32_t u24(std::size_t at) const { return u16(at) | (self().u8(at + 2) << 16); }
    std::uint32_t u32(std::size_t at) const { return u24(at) | (self().u8(at + 3) << 24); }

    // Write the lowest 2, 3 or 4 bytes of value, least significant first.
    void putU16(std::size_t at, std::uint32_t value)
    {
        self().putU8(at, value);
        self().putU8(at + 1, value >> 8);
    }
    void putU24(std::size_t at, std::uint32_t value)
    {
        putU16(at, value);
        self().putU8(at + 2, value >> 16);
    }
    void putU32(std::size_t at, std::uint32_t value)
    {
        putU24(at, value);
        self().putU8(at + 3, value >> 24);
    }

private:
    const Store& self() const { return static_cast<const Store&>(*this); }
    Store& self() { return static_cast<Store&>(*this); }
};

// N bytes of a save copied out of its image: a record read once and then picked apart field by
// field at offsets relative to the record's start (or changed field by field and put back whole).
// Bytes the image did not have read as 0, as SaveImage's own accessors do.
template <std::size_t N> struct RecordBytes : LittleEndianFields<RecordBytes<N>> {
    std::array<std::uint8_t, N> bytes;

    std::uint32_t u8(std::size_t at) const { return bytes[at]; }
    void putU8(std::size_t at, std::uint32_t value)
    {
        bytes[at] = static_cast<std::uint8_t>(value);
    }
};

// An in-memory copy of a save file with little-endian field access at absolute offsets.
// Every accessor is bounds-safe: a read past the end yields 0 for each missing byte, a write past
// the end is dropped byte by byte, so a short image can never grow or be read out of bounds.
class SaveImage : public LittleEndianFields<SaveImage> {
public:
    SaveImage() = default;
    explicit SaveImage(Bytes bytes) : m_bytes(std::move(bytes)) {}

    std::size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }
    // The bytes themselves; the image is left empty.
    Bytes takeBytes() && { return std::move(m_bytes); }

    // Defined here so that a decoder's thousands of field reads compile to plain loads.
    std::uint32_t u8(std::size_t offset) const
    {
        return offset < m_bytes.size() ? m_bytes[offset] : 0;
    }

    // The N bytes from offset as one record (zeros past the end).
    template <std::size_t N> RecordBytes<N> record(std::size_t offset) const
    {
        RecordBytes<N> out;
        if (offset <= m_bytes.size() && N <= m_bytes.size() - offset) {
            std::copy_n(m_bytes.data() + offset, N, out.bytes.data());
            return out;
        }
        out.bytes.fill(0);
        if (offset < m_bytes.size())
            std::copy(m_bytes.data() + offset, m_bytes.data() + m_bytes.size(), out.bytes.data());
        return out;
    }

    // The record back at offset; as with every write, bytes past the end are dropped.
    template <std::size_t N> void putRecord(std::size_t offset, const RecordBytes<N>& record)
    {
        if (offset < m_bytes.size())
            std::copy_n(record.bytes.data(), std::min(N, m_bytes.size() - offset),
                        m_bytes.data() + offset);
    }

    // Bytes from offset up to the first zero byte, at most width bytes (code page 949 as stored).
    std::string text(std::size_t offset, std::size_t width) const;
    // The same text into `out`, reusing the memory it already holds (a decoder run over a working
    // copy used before allocates nothing for names that fit).
    void readText(std::size_t offset, std::size_t width, std::string& out) const;

    // Write the lowest byte of value (and with putU16 .. putU32 of the fields, 2 to 4 bytes,
    // least significant first).
    void putU8(std::size_t offset, std::uint32_t value)
    {
        if (offset < m_bytes.size())
            m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    }
    void putBytes(std::size_t offset, std::string_view bytes);

    // A number that reached a field after the person passed over a validation message may not
    // fit it: these write it clamped into the field's unsigned range (below 0 as 0, above the
    // field's maximum as that maximum).
    void putClampedU8(std::size_t offset, std::int64_t value);
    void putClampedU16(std::size_t offset, std::int64_t value);
    void putClampedU24(std::size_t offset, std::int64_t value);
    void putClampedU32(std::size_t offset, std::int64_t value);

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
