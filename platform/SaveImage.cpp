/*
 * Reads and writes little-endian integers and zero-terminated text at absolute offsets of an
 * in-memory save image, and lists the byte runs in which two images differ. Every wider access is
 * built on u8 or putU8, so each byte is bounds-checked on its own: a field that straddles the end
 * is read partly as zeros, and the part of a write past the end is dropped.
 */
#include "platform/SaveImage.h"

namespace navlore {

std::uint32_t SaveImage::u8(std::size_t offset) const
{
    return offset < m_bytes.size() ? m_bytes[offset] : 0;
}

std::int32_t SaveImage::i8(std::size_t offset) const
{
    // Sign-extends through int8_t: byte 0xFF gives -1, and 0x7F gives 127.
    return static_cast<std::int8_t>(u8(offset));
}

std::uint32_t SaveImage::u16(std::size_t offset) const
{
    // Least significant byte first: the bytes 0x34 0x12 give 0x1234.
    return u8(offset) | (u8(offset + 1) << 8);
}

std::uint32_t SaveImage::u24(std::size_t offset) const
{
    return u16(offset) | (u8(offset + 2) << 16);
}

std::uint32_t SaveImage::u32(std::size_t offset) const
{
    return u24(offset) | (u8(offset + 3) << 24);
}

std::string SaveImage::text(std::size_t offset, std::size_t width) const
{
    std::string out;
    // Stops at whichever comes first: width bytes, the end of the image, or a zero byte.
    for (std::size_t i = 0; i < width && offset + i < m_bytes.size(); ++i) {
        const auto byte = m_bytes[offset + i];
        if (byte == 0)
            break;
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

void SaveImage::putU8(std::size_t offset, std::uint32_t value)
{
    if (offset < m_bytes.size())
        m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
}

void SaveImage::putU16(std::size_t offset, std::uint32_t value)
{
    putU8(offset, value);
    putU8(offset + 1, value >> 8);
}

void SaveImage::putU24(std::size_t offset, std::uint32_t value)
{
    putU16(offset, value);
    putU8(offset + 2, value >> 16);
}

void SaveImage::putU32(std::size_t offset, std::uint32_t value)
{
    putU24(offset, value);
    putU8(offset + 3, value >> 24);
}

void SaveImage::putBytes(std::size_t offset, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        putU8(offset + i, static_cast<std::uint8_t>(bytes[i]));
}

void SaveImage::putText(std::size_t offset, std::size_t width, std::string_view bytes)
{
    const auto n = std::min(bytes.size(), width);
    putBytes(offset, bytes.substr(0, n));
    if (n < width) {
        // Zeroes run from the end of the text through offset + width inclusive: width 4 and "AB"
        // write A and B, then zeros at offset + 2, + 3 and + 4.
        for (std::size_t i = offset + n; i <= offset + width; ++i)
            putU8(i, 0);
    }
}

std::vector<ByteRange> changedRanges(const Bytes& before, const Bytes& after)
{
    std::vector<ByteRange> ranges;
    // Bytes past the shorter image are never compared, so growth or truncation yields no range.
    const auto n = std::min(before.size(), after.size());
    std::size_t i = 0;
    while (i < n) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        const auto start = i;
        // Extends the run while the bytes differ: {1,2,3,4} against {1,9,9,4} gives the single
        // range {1, 2}.
        while (i < n && before[i] != after[i])
            ++i;
        ranges.push_back({start, i - start});
    }
    return ranges;
}

} // namespace navlore
