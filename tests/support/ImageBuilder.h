#pragma once

#include "core/SaveImage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace navlore::test {

// The part that every save builder shares: a SaveImage and chained writes of little-endian
// numbers and raw bytes at absolute offsets. Each format's builder (Self) adds the fields of its
// layout, written at the literal offsets of that layout.
template <class Self> class ImageBuilder {
public:
    Self& u8(std::size_t offset, std::uint32_t value)
    {
        m_image.putU8(offset, value);
        return self();
    }
    Self& u16(std::size_t offset, std::uint32_t value)
    {
        m_image.putU16(offset, value);
        return self();
    }
    Self& u24(std::size_t offset, std::uint32_t value)
    {
        m_image.putU24(offset, value);
        return self();
    }
    Self& u32(std::size_t offset, std::uint32_t value)
    {
        m_image.putU32(offset, value);
        return self();
    }
    // Raw bytes, no terminator unless `raw` holds one.
    Self& bytes(std::size_t offset, std::string_view raw)
    {
        m_image.putBytes(offset, raw);
        return self();
    }
    // Text bytes followed by one zero byte; the rest of the field keeps what it held.
    Self& text(std::size_t offset, std::string_view text)
    {
        m_image.putBytes(offset, text);
        m_image.putU8(offset + text.size(), 0);
        return self();
    }

    const SaveImage& image() const { return m_image; }
    const Bytes& bytes() const { return m_image.bytes(); }

protected:
    explicit ImageBuilder(Bytes initial) : m_image(std::move(initial)) {}

    // `size` bytes counting up from `first` and wrapping every `period`: never zero for a first
    // byte above zero, and different from its neighbours, so that a stray write shows up.
    static Bytes pattern(std::size_t size, std::uint8_t first, std::size_t period)
    {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(first + i % period);
        return bytes;
    }

    Self& self() { return static_cast<Self&>(*this); }

    SaveImage m_image;
};

} // namespace navlore::test
