#pragma once

// The Side Story save (oejeon.dat) as the tests know it: every offset written out from the file
// layout, independent of the editor's own tables, and a builder for images of it.

#include "formats/sidestory/SideStorySave.h"
#include "tests/support/ImageBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace navlore::test {

namespace latfile {

// The last ship-table entry ends at 17185.
constexpr std::size_t kMinFileSize = 17186;

constexpr std::size_t kStartMarker = 13; // 8 = first protagonist, 4 = second

// Protagonist records (27 bytes): seven abilities +0..+6, navigation and combat level +8, +9,
// their experience u16 at +10, +12, age +14, learned skills +20 (written only, 0x1F).
constexpr std::size_t kRecordFirst = 3201, kRecordSecond = 3228;
constexpr std::size_t kSailLevel = 8, kBattleLevel = 9, kSailExp = 10, kBattleExp = 12;
constexpr std::size_t kAge = 14, kLearnedSkills = 20;

constexpr std::size_t kName1 = 6437, kName2 = 6450, kNameWidth = 12; // read only
constexpr std::size_t kMoney = 6463;                                 // u32, shared
// Fame blocks (6 bytes): trade, pirate, adventure fame, u16 each.
constexpr std::size_t kFameFirst = 6471, kFameSecond = 6485;
constexpr std::size_t kTradeFame = 0, kPirateFame = 2, kAdventureFame = 4;

// Fleet slots (9 bytes): crew u16, durability, maximum durability, turning, propulsion,
// cannons, ship-table index (255 = empty), cannon code (17..24).
constexpr std::size_t kSlotCrew = 0, kSlotDurability = 2, kSlotTableIndex = 7;
constexpr std::size_t kSlotCannons = 6, kSlotCannonCode = 8;
// Ship-table entries (22 bytes): name (14, read only), type +15, maximum cannons +17, maximum
// crew u16 +18, maximum cargo u16 +20.
constexpr std::size_t kEntryName = 0, kEntryType = 15, kEntryMaxCannons = 17;
constexpr std::size_t kEntryMaxCrew = 18, kEntryMaxCargo = 20;
// Ship-type entries (12 bytes): maximum turning +0, maximum propulsion +1, required crew +3,
// maximum capacity u16 +4.
constexpr std::size_t kTypeMaxTurning = 0, kTypeMaxPropulsion = 1, kTypeRequiredCrew = 3;
constexpr std::size_t kTypeMaxCapacity = 4;
constexpr std::size_t kShipTypes = 15924; // type 0
constexpr std::size_t kSlots = 10, kEntries = 40, kTypes = 25;

constexpr std::size_t slot(std::size_t s)
{
    return 6542 + 9 * s;
}
constexpr std::size_t entry(std::size_t e)
{
    return 16306 + 22 * e;
}
constexpr std::size_t type(std::size_t t)
{
    return kShipTypes + 12 * t;
}

} // namespace latfile

// A Side Story image in memory. Every byte starts as a non-zero filler, so that a stray write shows
// up as a change. Both fame blocks start unused, the start marker names no protagonist, and every
// fleet slot is empty.
class SideStoryImage final : public ImageBuilder<SideStoryImage> {
public:
    SideStoryImage() : ImageBuilder(pattern(latfile::kMinFileSize, 0x31, 89))
    {
        for (std::size_t i = 0; i < 6; ++i)
            u8(latfile::kFameFirst + i, 0).u8(latfile::kFameSecond + i, 0);
        u8(latfile::kStartMarker, 0);
        for (std::size_t s = 0; s < latfile::kSlots; ++s)
            u8(latfile::slot(s) + latfile::kSlotTableIndex, 255);
    }

    // A save that plays `who`, told by its fame block.
    static SideStoryImage playing(Protagonist who)
    {
        SideStoryImage image;
        image.u16((who == Protagonist::Second ? latfile::kFameSecond : latfile::kFameFirst) +
                      latfile::kPirateFame,
                  1200);
        return image;
    }

    // Fleet slot s pointing at ship-table entry `entry`, whose ship is of `type`.
    SideStoryImage& ship(std::size_t s, std::uint8_t entry, std::uint8_t type,
                       std::uint8_t cannonCode, const std::string& name)
    {
        using namespace latfile;
        const auto at = slot(s);
        u16(at + kSlotCrew, static_cast<std::uint32_t>(40 + s));
        u8(at + kSlotDurability, 50).u8(at + 3, 60).u8(at + 4, 7).u8(at + 5, 8);
        u8(at + kSlotCannons, 9)
            .u8(at + kSlotTableIndex, entry)
            .u8(at + kSlotCannonCode, cannonCode);
        if (entry < kEntries) {
            const auto e = latfile::entry(entry);
            text(e + kEntryName, name);
            u8(e + kEntryType, type).u8(e + kEntryMaxCannons, 24);
            u16(e + kEntryMaxCrew, 300).u16(e + kEntryMaxCargo, 900);
        }
        return *this;
    }
};

} // namespace navlore::test
