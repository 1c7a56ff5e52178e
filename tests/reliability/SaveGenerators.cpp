#include "tests/reliability/SaveGenerators.h"

#include "sidestory/LateralSave.h"
#include "tallomar3/Tm3Save.h"
#include "tallomar4/Tm4Save.h"

#include <numeric>
#include <vector>

namespace navlore::reliability {

namespace {

// One code page 949 character of 1 or 2 bytes.
std::string randomCharacter(Rng& rng, bool twoBytes)
{
    if (!twoBytes) {
        static constexpr char kAscii[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -";
        return std::string(1, kAscii[rng.below(sizeof kAscii - 1)]);
    }
    std::string c(2, '\0');
    if (rng.chance(75)) {
        // KS X 1001 Hangul syllables: every pair in B0..C8 x A1..FE is one.
        c[0] = static_cast<char>(rng.between(0xB0, 0xC8));
        c[1] = static_cast<char>(rng.between(0xA1, 0xFE));
    } else {
        // The further Hangul of code page 949, whose second byte can be an ASCII letter.
        c[0] = static_cast<char>(rng.between(0x81, 0xA0));
        c[1] = static_cast<char>(rng.between(0x41, 0x5A));
    }
    return c;
}

// Text bytes, then one zero byte when shorter than the field's width; the rest of the field keeps
// whatever it held (the game leaves old bytes after the terminator).
void putName(SaveImage& image, std::size_t offset, std::size_t width, const std::string& name)
{
    image.putBytes(offset, name);
    if (name.size() < width)
        image.putU8(offset + name.size(), 0);
}

Bytes randomBytes(Rng& rng, std::size_t size)
{
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng.next());
    return bytes;
}

Bytes generateTm4(Rng& rng)
{
    // Real saves reach past the last ship slot (33064); a few extra bytes are kept as they are.
    SaveImage image(randomBytes(rng, 33064 + rng.below(64)));
    const auto& variant = kProtagonistVariants[rng.below(kProtagonistVariants.size())];
    image.putU8(tm4::kSignature, variant.byte20);
    image.putU8(tm4::kSignature + 1, variant.byte21);
    image.putU8(tm4::kPairFlag, rng.chance(50) ? 1 : rng.below(256));
    for (const auto offset : {tm4::kFirstName, tm4::kFamilyName, tm4::kMiddleName})
        putName(image, offset, tm4::kNameWidth, randomName(rng, tm4::kNameWidth));
    putName(image, tm4::kFactionName, tm4::kFactionNameWidth,
            randomName(rng, tm4::kFactionNameWidth));
    image.putU32(static_cast<std::size_t>(variant.moneyOffset), rng.below(100000000));

    for (int k = 0; k < tm4::kCharacterCount; ++k) {
        const auto at = characterOffset(variant, k);
        const int pair = rng.between(0, 2);
        image.putU8(at + tm4::kCharMaster, pair == 0   ? variant.ownFactionId
                                           : pair == 1 ? tm4::kNoFaction
                                                       : rng.below(24));
        image.putU8(at + tm4::kCharRecruit, pair == 0 ? 2 : pair == 1 ? 0 : rng.below(3));
        for (int a = 0; a < tm4::kAbilityCount; ++a)
            image.putU8(at + tm4::kCharAbilities + a, rng.below(101));
        image.putU8(at + tm4::kCharMood, rng.below(5));
        for (int e = 0; e < tm4::kEquipmentCount; ++e)
            image.putU8(at + tm4::kCharEquipment + e, rng.chance(30) ? 209 : rng.below(208));
    }
    for (int h = 0; h < tm4::kShipSlots; ++h) {
        const auto slot = tm4::shipSlotOffset(h);
        if (rng.chance(25)) {
            putName(image, slot + tm4::kShipName, tm4::kShipNameWidth,
                    randomName(rng, tm4::kShipNameWidth));
            image.putU8(slot + tm4::kShipType, rng.below(tm4::kShipTypeCount));
            for (int s = 0; s < tm4::kSailCount; ++s)
                image.putU8(slot + tm4::kShipSails + s, rng.below(8));
            image.putU8(slot + tm4::kShipCannon, rng.below(10));
            image.putU16(slot + tm4::kShipDurability, rng.below(1000));
        } else {
            // Empty: -1, or a type byte beyond the table.
            image.putU8(slot + tm4::kShipType, rng.chance(50) ? 0xFF : rng.between(39, 254));
        }
    }
    for (int i = 0; i < tm4::kCityCount; ++i) {
        const auto at = tm4::cityOffset(i);
        image.putU16(at + tm4::kCityCommerce, rng.below(10000));
        image.putU32(at + tm4::kCityCommerceInvest, rng.below(1000000));
        image.putU16(at + tm4::kCityArmament, rng.below(10000));
        image.putU32(at + tm4::kCityArmamentInvest, rng.below(1000000));
        for (int s = 0; s < tm4::kShareCount; ++s) {
            image.putU8(at + tm4::kCityShares + 2 * s, rng.chance(20) ? 26 : rng.below(24));
            image.putU8(at + tm4::kCityShares + 2 * s + 1, rng.below(101));
        }
    }
    for (int i = 0; i < tm4::kItemCount; ++i)
        image.putU8(tm4::itemOffset(i), rng.chance(10) ? rng.below(256) : rng.chance(50) ? 4 : 0);
    return image.bytes();
}

Bytes generateTm3(Rng& rng)
{
    SaveImage image(randomBytes(rng, kTm3MinFileSize + rng.below(64)));
    image.putU16(tm3::kCurYear, rng.between(1470, 1700));
    image.putU8(tm3::kCurMonth, rng.between(1, 12));
    image.putU8(tm3::kCurDay, rng.between(1, 31));
    for (std::size_t i = 0; i < tm3::kAbilityCount; ++i)
        image.putU8(tm3::kAbility + i, rng.below(256));
    for (std::size_t i = 0; i < tm3::kSkillCount; ++i)
        image.putU8(tm3::kSkillLevel + i, rng.below(4));
    image.putU24(tm3::kFame, rng.below(100000));
    image.putU24(tm3::kNotoriety, rng.below(100000));
    putName(image, tm3::kName1, tm3::kNameWidth, randomName(rng, tm3::kNameWidth));
    putName(image, tm3::kName2, tm3::kNameWidth, randomName(rng, tm3::kNameWidth));
    image.putU8(tm3::kNation, rng.below(2));
    image.putU8(tm3::kBloodType, rng.below(4));
    image.putU8(tm3::kJob, rng.below(4));
    image.putU16(tm3::kBirthYear, rng.between(1400, 1700));
    image.putU8(tm3::kBirthMonth, rng.between(1, 12));
    image.putU8(tm3::kBirthDay, rng.between(1, 31));
    for (std::size_t m = 0; m < 3; ++m)
        image.putU24(tm3::kMoney + tm3::kMoneyStride * m, rng.below(1000001));
    for (int i = 0; i < tm3::kFleetEntries; ++i) {
        const auto base = tm3::kFleet + tm3::kShipStride * std::size_t(i);
        if (!rng.chance(50)) {
            image.putU8(base + tm3::kShipType, rng.between(8, 255));
            continue;
        }
        const int type = rng.between(0, 7);
        putName(image, base + tm3::kShipName, tm3::kNameWidth, randomName(rng, tm3::kNameWidth));
        image.putU8(base + tm3::kShipType, type);
        image.putU8(base + tm3::kShipClass, kTm3ClassCode[type]);
        image.putU16(base + tm3::kShipCrew, rng.below(1001));
        image.putU8(base + tm3::kShipPropulsion, rng.below(256));
        image.putU8(base + tm3::kShipMaxPropulsion, rng.below(256));
        image.putU16(base + tm3::kShipMaxWeight, rng.below(64001));
        image.putU16(base + tm3::kShipMaxCapacity, rng.below(64001));
        image.putU8(base + tm3::kShipDurability, rng.below(256));
        image.putU8(base + tm3::kShipMaxDurability, rng.below(256));
        image.putU8(base + tm3::kShipTurrets, rng.below(256));
        image.putU8(base + tm3::kShipMaxTurrets, rng.below(256));
        image.putU8(base + tm3::kShipCannon, rng.below(4));
        image.putU8(base + tm3::kShipFigurehead, rng.below(36));
    }
    return image.bytes();
}

Bytes generateLateral(Rng& rng)
{
    using namespace lateral;
    SaveImage image(randomBytes(rng, kSideStoryMinFileSize + rng.below(64)));
    const bool second = rng.chance(50);
    const auto record = second ? kRecordSecond : kRecordFirst;
    // The played protagonist is told by its fame block, or with no fame yet by the start marker.
    for (std::size_t i = 0; i < kFameBlockSize; ++i) {
        image.putU8(kFameFirst + i, 0);
        image.putU8(kFameSecond + i, 0);
    }
    if (rng.chance(80)) {
        const auto fame = second ? kFameSecond : kFameFirst;
        image.putU16(fame + kTradeFame, rng.below(10000));
        image.putU16(fame + kPirateFame, rng.below(10000));
        image.putU16(fame + kAdventureFame, 1 + rng.below(9999));
    } else {
        image.putU8(kStartMarker, second ? kMarkerSecond : kMarkerFirst);
    }
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        image.putU8(record + kLeadership + i, rng.below(101));
    image.putU8(record + kSailLevel, rng.below(100));
    image.putU8(record + kBattleLevel, rng.below(100));
    image.putU16(record + kSailExp, rng.below(10000));
    image.putU16(record + kBattleExp, rng.below(10000));
    image.putU8(record + kAge, rng.between(15, 70));
    image.putU32(kMoney, rng.below(100000001));
    putName(image, kName1, kNameWidth, randomName(rng, kNameWidth));
    putName(image, kName2, kNameWidth, randomName(rng, kNameWidth));

    // The first `ships` slots hold ships in distinct table entries; the rest are empty.
    const auto ships = rng.below(kSlotCount + 1);
    std::vector<int> entries(kShipTableEntries);
    std::iota(entries.begin(), entries.end(), 0);
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        const auto slot = kFleet + kSlotStride * s;
        if (s >= ships) {
            image.putU8(slot + kSlotTableIndex, kEmptySlot);
            continue;
        }
        const auto pick = s + rng.below(static_cast<std::uint32_t>(entries.size() - s));
        std::swap(entries[s], entries[pick]);
        const auto entry = kShipTable + kEntryStride * static_cast<std::size_t>(entries[s]);
        image.putU16(slot + kSlotCrew, rng.below(1000));
        image.putU8(slot + kSlotDurability, rng.below(101));
        image.putU8(slot + kSlotMaxDurability, rng.below(101));
        image.putU8(slot + kSlotTurning, rng.below(50));
        image.putU8(slot + kSlotPropulsion, rng.below(50));
        image.putU8(slot + kSlotCannons, rng.below(50));
        image.putU8(slot + kSlotTableIndex, static_cast<std::uint32_t>(entries[s]));
        image.putU8(slot + kSlotCannonCode, rng.chance(20) ? 0 : rng.between(17, 24));
        putName(image, entry + kEntryName, kEntryNameWidth, randomName(rng, kEntryNameWidth));
        image.putU8(entry + kEntryType, rng.chance(10) ? rng.between(25, 255) : rng.below(25));
        image.putU8(entry + kEntryMaxCannons, rng.below(100));
        image.putU16(entry + kEntryMaxCrew, rng.below(1000));
        image.putU16(entry + kEntryMaxCargo, rng.below(10000));
    }
    for (std::size_t t = 0; t < kShipTypeCount; ++t) {
        const auto base = kShipTypes + kTypeStride * t;
        image.putU8(base + kTypeMaxTurning, rng.below(100));
        image.putU8(base + kTypeMaxPropulsion, rng.below(100));
        image.putU8(base + kTypeRequiredCrew, rng.below(100));
        image.putU16(base + kTypeMaxCapacity, rng.below(10000));
    }
    return image.bytes();
}

} // namespace

std::string randomName(Rng& rng, std::size_t maxBytes)
{
    const std::size_t target = rng.chance(25) ? maxBytes : rng.below(maxBytes + 1);
    const int kind = rng.between(0, 2); // 0 Hangul, 1 ASCII, 2 mixed
    std::string name;
    while (name.size() < target) {
        const bool room = name.size() + 2 <= target;
        const bool twoBytes = room && (kind == 0 || (kind == 2 && rng.chance(50)));
        name += randomCharacter(rng, twoBytes);
    }
    return name;
}

Bytes generateSave(SaveFormat format, Rng& rng)
{
    switch (format) {
    case SaveFormat::Tallomar4:
        return generateTm4(rng);
    case SaveFormat::Tallomar3:
        return generateTm3(rng);
    case SaveFormat::SideStory:
        return generateLateral(rng);
    }
    return {};
}

} // namespace navlore::reliability
