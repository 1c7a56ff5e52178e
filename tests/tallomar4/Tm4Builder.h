#pragma once

#include "platform/SaveImage.h"
#include "tallomar4/Tm4Save.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace navlore::test {

// Builds a Tallomar 4 save image in memory with just the bytes a test needs. Every other byte
// holds the filler, whose value (0xA5, -91 as a signed byte) leaves every ship slot empty and
// every text field without a terminator.
class Tm4Builder final {
public:
    static constexpr std::uint8_t kFiller = 0xA5;

    explicit Tm4Builder(int variant, std::size_t size = tm4::kMinFileSize)
        : m_image(Bytes(size, kFiller))
    {
        if (const auto* v = variantByNumber(variant))
            signature(v->byte20, v->byte21);
    }

    Tm4Builder& signature(std::uint8_t b20, std::uint8_t b21)
    {
        m_image.putU8(20, b20);
        m_image.putU8(21, b21);
        return *this;
    }

    // Fills the whole image with deterministic pseudo-random bytes, keeping the signature.
    Tm4Builder& scramble(std::uint32_t seed)
    {
        const auto b20 = m_image.u8(20);
        const auto b21 = m_image.u8(21);
        for (std::size_t i = 0; i < m_image.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            m_image.putU8(i, seed >> 24);
        }
        m_image.putU8(20, b20);
        m_image.putU8(21, b21);
        return *this;
    }

    // Puts a ship into slot h (0..99): type at +20, sails at +21..+23, cannon at +57,
    // durability at +59 and the name at +0 (raw bytes, not terminated unless name holds a zero).
    Tm4Builder& ship(int h, int type, std::array<int, 3> sails = {1, 2, 3}, int cannon = 4,
                     int durability = 500, std::string_view name = "Ship")
    {
        const auto slot = tm4::shipSlotOffset(h);
        m_image.putBytes(slot, name);
        m_image.putU8(slot + 20, static_cast<std::uint32_t>(type));
        for (std::size_t s = 0; s < 3; ++s)
            m_image.putU8(slot + 21 + s, static_cast<std::uint32_t>(sails[s]));
        m_image.putU8(slot + 57, static_cast<std::uint32_t>(cannon));
        m_image.putU16(slot + 59, static_cast<std::uint32_t>(durability));
        return *this;
    }

    // Marks slot h empty with the given type byte (0xFF, 39, ...).
    Tm4Builder& emptySlot(int h, std::uint8_t typeByte = 0xFF)
    {
        m_image.putU8(tm4::shipSlotOffset(h) + 20, typeByte);
        return *this;
    }

    Tm4Builder& bytes(std::size_t offset, std::string_view raw)
    {
        m_image.putBytes(offset, raw);
        return *this;
    }

    Tm4Builder& u8(std::size_t offset, std::uint32_t value)
    {
        m_image.putU8(offset, value);
        return *this;
    }

    Tm4Builder& u16(std::size_t offset, std::uint32_t value)
    {
        m_image.putU16(offset, value);
        return *this;
    }

    Tm4Builder& u32(std::size_t offset, std::uint32_t value)
    {
        m_image.putU32(offset, value);
        return *this;
    }

    const SaveImage& image() const { return m_image; }
    const Bytes& data() const { return m_image.bytes(); }

private:
    SaveImage m_image;
};

} // namespace navlore::test
