/*
 * Bounds-safe text reads, clamped and string writes over a save image, and the search for the byte
 * runs two images differ in. Every write here goes through putU8, so bytes past the end are
 * dropped. changedRanges skips equal stretches with firstDifference, then walks each differing run
 * a byte at a time.
 */
#include "core/SaveImage.h"

#include <algorithm>
#include <cstring>

namespace navlore {

std::string SaveImage::text(std::size_t offset, std::size_t width) const
{
    std::string out;
    readText(offset, width, out);
    return out;
}

void SaveImage::readText(std::size_t offset, std::size_t width, std::string& out) const
{
    // An offset at or past the end gives empty text, and nothing is read out of bounds.
    if (offset >= m_bytes.size()) {
        out.clear();
        return;
    }
    const auto* first = reinterpret_cast<const char*>(m_bytes.data() + offset);
    // Only bytes that exist are scanned. Width 16 at offset 90 of a 100-byte image looks at 10
    // bytes, and with no zero among them all 10 are taken.
    const auto length = std::min(width, m_bytes.size() - offset);
    const auto* end = static_cast<const char*>(std::memchr(first, 0, length));
    out.assign(first, end ? static_cast<std::size_t>(end - first) : length);
}

void SaveImage::putBytes(std::size_t offset, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        putU8(offset + i, static_cast<std::uint8_t>(bytes[i]));
}

namespace {

// Saturates into [0, max]: -5 gives 0, and 300 with max 0xFF gives 255.
std::uint32_t clampedTo(std::int64_t value, std::uint32_t max)
{
    if (value < 0)
        return 0;
    return value > static_cast<std::int64_t>(max) ? max : static_cast<std::uint32_t>(value);
}

} // namespace

void SaveImage::putClampedU8(std::size_t offset, std::int64_t value)
{
    putU8(offset, clampedTo(value, 0xFF));
}

void SaveImage::putClampedU16(std::size_t offset, std::int64_t value)
{
    putU16(offset, clampedTo(value, 0xFFFF));
}

void SaveImage::putClampedU24(std::size_t offset, std::int64_t value)
{
    putU24(offset, clampedTo(value, 0xFFFFFF));
}

void SaveImage::putClampedU32(std::size_t offset, std::int64_t value)
{
    putU32(offset, clampedTo(value, 0xFFFFFFFF));
}

void SaveImage::putText(std::size_t offset, std::size_t width, std::string_view bytes)
{
    const auto n = std::min(bytes.size(), width);
    putBytes(offset, bytes.substr(0, n));
    // Only a shorter string is padded. Writing "ab" at width 4 zeroes offset+2 through offset+4,
    // three bytes including the terminator.
    if (n < width) {
        for (std::size_t i = offset + n; i <= offset + width; ++i)
            putU8(i, 0);
    }
}

namespace {

// The first index from i on where a and b differ; n when they agree up to n. Equal stretches are
// skipped a block and then a word at a time: a save changes a few dozen bytes of tens of thousands.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t i,
                            std::size_t n)
{
    constexpr std::size_t kBlock = 256;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0)
        i += kBlock;
    // The words are copied with memcpy, so no unaligned load is made. This loop stops at the first
    // unequal word, and the byte loop below finds the exact index inside it.
    for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

std::vector<ByteRange> changedRanges(const Bytes& before, const Bytes& after)
{
    std::vector<ByteRange> ranges;
    // Only the common length is compared, so bytes past the shorter buffer form no range.
    const auto n = std::min(before.size(), after.size());
    std::size_t i = 0;
    while ((i = firstDifference(before.data(), after.data(), i, n)) < n) {
        const auto start = i;
        // A run ends at the first equal byte, so two changes one equal byte apart give two ranges.
        while (i < n && before[i] != after[i])
            ++i;
        ranges.push_back({start, i - start});
    }
    return ranges;
}

} // namespace navlore
