#pragma once

#include "platform/SaveImage.h"
#include "sidestory/LateralSave.h"
#include "tests/support/ByteAssertions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace navlore::test {

constexpr std::size_t slotAt(std::size_t s)
{
    return lateral::kFleet + lateral::kSlotStride * s;
}
constexpr std::size_t entryAt(std::size_t e)
{
    return lateral::kShipTable + lateral::kEntryStride * e;
}
constexpr std::size_t typeAt(std::size_t t)
{
    return lateral::kShipTypes + lateral::kTypeStride * t;
}

// A Side Story image in memory. Every byte starts as a non-zero filler, so that a stray write shows
// up as a change. Both fame blocks start unused, the start marker names no protagonist, and every
// fleet slot is empty.
class LateralImage final {
public:
    LateralImage() : m_bytes(kSideStoryMinFileSize)
    {
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] = static_cast<std::uint8_t>(0x31 + i % 89);
        for (std::size_t i = 0; i < lateral::kFameBlockSize; ++i)
            m_bytes[lateral::kFameFirst + i] = m_bytes[lateral::kFameSecond + i] = 0;
        m_bytes[lateral::kStartMarker] = 0;
        for (std::size_t s = 0; s < lateral::kSlotCount; ++s)
            m_bytes[slotAt(s) + lateral::kSlotTableIndex] = lateral::kEmptySlot;
    }

    // A save that plays `who`, told by its fame block.
    static LateralImage playing(Protagonist who)
    {
        LateralImage image;
        image.u16((who == Protagonist::Second ? lateral::kFameSecond : lateral::kFameFirst) +
                      lateral::kPirateFame,
                  1200);
        return image;
    }

    LateralImage& u8(std::size_t offset, std::uint8_t value)
    {
        m_bytes[offset] = value;
        return *this;
    }
    LateralImage& u16(std::size_t offset, unsigned value)
    {
        return u8(offset, value & 0xFF).u8(offset + 1, (value >> 8) & 0xFF);
    }
    LateralImage& text(std::size_t offset, const std::string& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            m_bytes[offset + i] = static_cast<std::uint8_t>(bytes[i]);
        m_bytes[offset + bytes.size()] = 0;
        return *this;
    }
    // Fleet slot s pointing at ship-table entry `entry`, whose ship is of `type`.
    LateralImage& ship(std::size_t s, std::uint8_t entry, std::uint8_t type,
                       std::uint8_t cannonCode, const std::string& name)
    {
        const auto slot = slotAt(s);
        u16(slot + lateral::kSlotCrew, 40 + s);
        u8(slot + lateral::kSlotDurability, 50).u8(slot + lateral::kSlotMaxDurability, 60);
        u8(slot + lateral::kSlotTurning, 7)
            .u8(slot + lateral::kSlotPropulsion, 8)
            .u8(slot + lateral::kSlotCannons, 9);
        u8(slot + lateral::kSlotTableIndex, entry).u8(slot + lateral::kSlotCannonCode, cannonCode);
        if (entry < lateral::kShipTableEntries) {
            const auto e = entryAt(entry);
            text(e + lateral::kEntryName, name);
            u8(e + lateral::kEntryType, type).u8(e + lateral::kEntryMaxCannons, 24);
            u16(e + lateral::kEntryMaxCrew, 300).u16(e + lateral::kEntryMaxCargo, 900);
        }
        return *this;
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace navlore::test
