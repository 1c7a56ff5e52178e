#pragma once

#include "platform/SaveImage.h"
#include "tallomar3/Tm3Save.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace navlore::test {

// A Tallomar 3 save image in memory. Every byte starts as a non-zero filler, so that a stray write
// anywhere shows up as a change; every fleet entry starts empty.
class Tm3Image final {
public:
    Tm3Image() : m_bytes(kTm3MinFileSize)
    {
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] = static_cast<std::uint8_t>(0x21 + i % 91);
        // Empty entries: the type bytes that are not 0..7.
        const std::uint8_t empty[] = {8, 0x80, 127, 0xFF, 9, 0x90, 100, 0xC0, 8, 0xFE};
        for (int i = 0; i < tm3::kFleetEntries; ++i)
            m_bytes[entry(i) + tm3::kShipType] = empty[i];
    }

    static std::size_t entry(int i)
    {
        return tm3::kFleet + tm3::kShipStride * static_cast<std::size_t>(i);
    }

    Tm3Image& u8(std::size_t offset, std::uint8_t value)
    {
        m_bytes[offset] = value;
        return *this;
    }
    Tm3Image& u16(std::size_t offset, unsigned value)
    {
        return u8(offset, value & 0xFF).u8(offset + 1, (value >> 8) & 0xFF);
    }
    Tm3Image& u24(std::size_t offset, unsigned value)
    {
        return u16(offset, value & 0xFFFF).u8(offset + 2, (value >> 16) & 0xFF);
    }
    // Text bytes followed by one zero byte (the rest of the field keeps the filler).
    Tm3Image& text(std::size_t offset, const std::string& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            m_bytes[offset + i] = static_cast<std::uint8_t>(bytes[i]);
        m_bytes[offset + bytes.size()] = 0;
        return *this;
    }
    // A ship of `type` in fleet entry i, with plausible values in every field.
    Tm3Image& ship(int i, int type, const std::string& name, unsigned crew = 100)
    {
        const auto base = entry(i);
        text(base + tm3::kShipName, name);
        u8(base + tm3::kShipType, static_cast<std::uint8_t>(type));
        u8(base + tm3::kShipClass, 0x77);
        u16(base + tm3::kShipCrew, crew);
        u8(base + tm3::kShipPropulsion, 40).u8(base + tm3::kShipMaxPropulsion, 50);
        u16(base + tm3::kShipMaxWeight, 3000).u16(base + tm3::kShipMaxCapacity, 2500);
        u8(base + tm3::kShipDurability, 60).u8(base + tm3::kShipMaxDurability, 70);
        u8(base + tm3::kShipTurrets, 10).u8(base + tm3::kShipMaxTurrets, 12);
        u8(base + tm3::kShipCannon, 2).u8(base + tm3::kShipFigurehead, 35);
        return *this;
    }
    // Every protagonist field with a value the game itself would keep there.
    Tm3Image& protagonist()
    {
        u16(tm3::kCurYear, 1480).u8(tm3::kCurMonth, 7).u8(tm3::kCurDay, 31);
        for (std::size_t i = 0; i < tm3::kAbilityCount; ++i)
            u8(tm3::kAbility + i, static_cast<std::uint8_t>(50 + i));
        for (std::size_t i = 0; i < tm3::kSkillCount; ++i)
            u8(tm3::kSkillLevel + i, static_cast<std::uint8_t>(i % 4));
        u24(tm3::kFame, 99999).u24(tm3::kNotoriety, 1234);
        text(tm3::kName1, "\xB1\xE8").text(tm3::kName2, "Joao");
        u8(tm3::kNation, 1).u8(tm3::kBloodType, 3).u8(tm3::kJob, 2);
        u16(tm3::kBirthYear, 1460).u8(tm3::kBirthMonth, 12).u8(tm3::kBirthDay, 1);
        u24(tm3::kMoney, 1000000).u24(tm3::kMoney + 4, 5000).u24(tm3::kMoney + 8, 70);
        return *this;
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace navlore::test
