/*
 * Builds random Tallomar 4, Tallomar 3 and Side Story save images. Each generator starts from a
 * buffer of random bytes, so every byte it does not set is noise, and then writes plausible values
 * at the layout offsets through SaveImage's put calls. Every choice is drawn from the one Rng
 * passed in, so the file depends only on that generator's state. randomName supplies the name
 * fields, mixing one-byte ASCII with two-byte code page 949 characters, and generateSave picks the
 * generator by comparing the format with each kFormat.
 */
#include "tests/reliability/SaveGenerators.h"

#include "tests/support/SideStoryFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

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
        // sizeof counts the literal's trailing zero, so subtracting 1 keeps the pick among the 64
        // visible characters.
        return std::string(1, kAscii[rng.below(sizeof kAscii - 1)]);
    }
    std::string c(2, '\0');
    // Three in four two-byte characters use the B0..C8 lead range. The rest use a lead byte in
    // 81..A0 with an ASCII capital as the trail byte.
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
    using namespace test::tm4file;
    SaveImage image(randomBytes(rng, 33064 + rng.below(64)));
    // The chosen variant sets bytes 20 and 21 and fixes the money offset, the own faction and the
    // character record positions used below.
    const auto& variant = kVariants[rng.below(kVariants.size())];
    image.putU8(20, variant.b20);
    image.putU8(21, variant.b21);
    // Half the files get 1; the rest get any byte, which can also be 1.
    image.putU8(kPairFlag, rng.chance(50) ? 1 : rng.below(256));
    for (const auto offset : {kFirstName, kFamilyName, kMiddleName})
        putName(image, offset, kNameWidth, randomName(rng, kNameWidth));
    putName(image, kFactionName, kFactionNameWidth, randomName(rng, kFactionNameWidth));
    image.putU32(variant.money, rng.below(100000000));

    for (int k = 0; k < kCharacters; ++k) {
        const auto at = characterRecord(variant.number, k);
        const int pair = rng.between(0, 2);
        // Each character gets one of three master pairs with equal odds: the variant's own faction
        // with 2, the pair 26 and 0, or random values below 24 and below 3.
        image.putU8(at + 0, pair == 0 ? variant.ownFaction : pair == 1 ? 26 : rng.below(24));
        image.putU8(at + 1, pair == 0 ? 2 : pair == 1 ? 0 : rng.below(3));
        for (int a = 0; a < 6; ++a)
            image.putU8(at + 2 + a, rng.below(101));
        image.putU8(at + 19, rng.below(5));
        for (int e = 0; e < 5; ++e)
            image.putU8(at + 20 + e, rng.chance(30) ? 209 : rng.below(208));
    }
    for (int h = 0; h < kShipSlots; ++h) {
        const auto slot = shipSlot(h);
        // One slot in four holds a ship: a name, a type below kShipTypes, three sail bytes, a
        // cannon byte at +57 and a 16-bit durability at +59.
        if (rng.chance(25)) {
            putName(image, slot, 18, randomName(rng, 18));
            image.putU8(slot + 20, rng.below(kShipTypes));
            for (int s = 0; s < 3; ++s)
                image.putU8(slot + 21 + s, rng.below(8));
            image.putU8(slot + 57, rng.below(10));
            image.putU16(slot + 59, rng.below(1000));
        } else {
            // Empty: -1, or a type byte beyond the table.
            image.putU8(slot + 20, rng.chance(50) ? 0xFF : rng.between(39, 254));
        }
    }
    // Writes all 18 bytes that the city span covers: two 16-bit and two 32-bit values, then three
    // pairs, each a byte (26 one time in five, below 24 otherwise) and a share below 101.
    for (int i = 0; i < kCities; ++i) {
        const auto at = city(i);
        image.putU16(at + 0, rng.below(10000));
        image.putU32(at + 2, rng.below(1000000));
        image.putU16(at + 6, rng.below(10000));
        image.putU32(at + 8, rng.below(1000000));
        for (int s = 0; s < 3; ++s) {
            image.putU8(at + 12 + 2 * s, rng.chance(20) ? 26 : rng.below(24));
            image.putU8(at + 13 + 2 * s, rng.below(101));
        }
    }
    for (int i = 0; i < kItems; ++i)
        image.putU8(item(i), rng.chance(10) ? rng.below(256) : rng.chance(50) ? 4 : 0);
    return image.bytes();
}

Bytes generateTm3(Rng& rng)
{
    using namespace test::tm3file;
    SaveImage image(randomBytes(rng, kMinFileSize + rng.below(64)));
    image.putU16(kCurYear, rng.between(1470, 1700));
    image.putU8(kCurMonth, rng.between(1, 12));
    image.putU8(kCurDay, rng.between(1, 31));
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        image.putU8(kAbility + i, rng.below(256));
    for (std::size_t i = 0; i < kSkillCount; ++i)
        image.putU8(kSkillLevel + i, rng.below(4));
    image.putU24(kFame, rng.below(100000));
    image.putU24(kNotoriety, rng.below(100000));
    putName(image, kName1, kNameWidth, randomName(rng, kNameWidth));
    putName(image, kName2, kNameWidth, randomName(rng, kNameWidth));
    image.putU8(kNation, rng.below(2));
    image.putU8(kBloodType, rng.below(4));
    image.putU8(kJob, rng.below(4));
    image.putU16(kBirthYear, rng.between(1400, 1700));
    image.putU8(kBirthMonth, rng.between(1, 12));
    image.putU8(kBirthDay, rng.between(1, 31));
    // Three 24-bit money values, four bytes apart, each from 0 to 1000000.
    for (std::size_t m = 0; m < 3; ++m)
        image.putU24(kMoney + 4 * m, rng.below(1000001));
    for (int i = 0; i < kFleetEntries; ++i) {
        const auto base = entry(i);
        // Half the entries are left empty, with a type byte from 8 to 255. The other half get a
        // type from 0 to 7 and the class code that kClassCode gives for that type.
        if (!rng.chance(50)) {
            image.putU8(base + kShipType, rng.between(8, 255));
            continue;
        }
        const int type = rng.between(0, 7);
        putName(image, base + kShipName, kNameWidth, randomName(rng, kNameWidth));
        image.putU8(base + kShipType, type);
        image.putU8(base + kShipClass, kClassCode[type]);
        image.putU16(base + kShipCrew, rng.below(1001));
        image.putU8(base + kShipPropulsion, rng.below(256));
        image.putU8(base + kShipMaxPropulsion, rng.below(256));
        image.putU16(base + kShipMaxWeight, rng.below(64001));
        image.putU16(base + kShipMaxCapacity, rng.below(64001));
        image.putU8(base + kShipDurability, rng.below(256));
        image.putU8(base + kShipMaxDurability, rng.below(256));
        image.putU8(base + kShipTurrets, rng.below(256));
        image.putU8(base + kShipMaxTurrets, rng.below(256));
        image.putU8(base + kShipCannon, rng.below(4));
        image.putU8(base + kShipFigurehead, rng.below(36));
    }
    return image.bytes();
}

Bytes generateSideStory(Rng& rng)
{
    using namespace test::latfile;
    SaveImage image(randomBytes(rng, kMinFileSize + rng.below(64)));
    const bool second = rng.chance(50);
    const auto record = second ? kRecordSecond : kRecordFirst;
    // The played protagonist is told by its fame block, or with no fame yet by the start marker.
    for (std::size_t i = 0; i < 6; ++i) {
        // Both six-byte fame blocks are cleared first, so only the chosen protagonist's block can
        // be non-zero.
        image.putU8(kFameFirst + i, 0);
        image.putU8(kFameSecond + i, 0);
    }
    if (rng.chance(80)) {
        const auto fame = second ? kFameSecond : kFameFirst;
        image.putU16(fame + kTradeFame, rng.below(10000));
        image.putU16(fame + kPirateFame, rng.below(10000));
        // Adventure fame is at least 1, so a block written here is never all zero.
        image.putU16(fame + kAdventureFame, 1 + rng.below(9999));
    } else {
        // With no fame, both blocks stay zero, and the start marker (4 or 8, by protagonist) is
        // the only thing that tells the two protagonists apart.
        image.putU8(kStartMarker, second ? 4 : 8);
    }
    // Seven ability bytes, each below 101, at the start of the chosen record.
    for (std::size_t i = 0; i < 7; ++i)
        image.putU8(record + i, rng.below(101));
    image.putU8(record + kSailLevel, rng.below(100));
    image.putU8(record + kBattleLevel, rng.below(100));
    image.putU16(record + kSailExp, rng.below(10000));
    image.putU16(record + kBattleExp, rng.below(10000));
    image.putU8(record + kAge, rng.between(15, 70));
    image.putU32(kMoney, rng.below(100000001));
    putName(image, kName1, kNameWidth, randomName(rng, kNameWidth));
    putName(image, kName2, kNameWidth, randomName(rng, kNameWidth));

    // The first `ships` slots hold ships in distinct table entries; the rest are empty.
    const auto ships = rng.below(kSlots + 1);
    // entries starts as 0..kEntries-1. For each occupied slot s, a partial Fisher–Yates shuffle
    // swaps a random remaining entry into position s, so no two slots share a table entry. This
    // needs kEntries to be at least the number of occupied slots.
    std::vector<int> entries(kEntries);
    std::iota(entries.begin(), entries.end(), 0);
    for (std::size_t s = 0; s < kSlots; ++s) {
        const auto at = slot(s);
        // Slots from index ships onwards are empty, marked by table index 255.
        if (s >= ships) {
            image.putU8(at + kSlotTableIndex, 255);
            continue;
        }
        const auto pick = s + rng.below(static_cast<std::uint32_t>(entries.size() - s));
        std::swap(entries[s], entries[pick]);
        const auto tableEntry = entry(static_cast<std::size_t>(entries[s]));
        image.putU16(at + kSlotCrew, rng.below(1000));
        image.putU8(at + kSlotDurability, rng.below(101));
        image.putU8(at + 3, rng.below(101));
        image.putU8(at + 4, rng.below(50));
        image.putU8(at + 5, rng.below(50));
        image.putU8(at + kSlotCannons, rng.below(50));
        // The slot stores the index of the table entry it uses; that entry's name, type and maxima
        // are then written through tableEntry.
        image.putU8(at + kSlotTableIndex, static_cast<std::uint32_t>(entries[s]));
        image.putU8(at + kSlotCannonCode, rng.chance(20) ? 0 : rng.between(17, 24));
        putName(image, tableEntry + kEntryName, 14, randomName(rng, 14));
        // One entry in ten gets a type byte from 25 to 255; the rest get a type below 25.
        image.putU8(tableEntry + kEntryType, rng.chance(10) ? rng.between(25, 255) : rng.below(25));
        image.putU8(tableEntry + kEntryMaxCannons, rng.below(100));
        image.putU16(tableEntry + kEntryMaxCrew, rng.below(1000));
        image.putU16(tableEntry + kEntryMaxCargo, rng.below(10000));
    }
    // Every ship type record is filled, whether or not a slot uses it.
    for (std::size_t t = 0; t < kTypes; ++t) {
        const auto base = type(t);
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
    // A quarter of names use the full width, in which case putName writes no terminator; otherwise
    // the length is anywhere from 0 to maxBytes.
    const std::size_t target = rng.chance(25) ? maxBytes : rng.below(maxBytes + 1);
    const int kind = rng.between(0, 2); // 0 Hangul, 1 ASCII, 2 mixed
    std::string name;
    while (name.size() < target) {
        // A two-byte character is drawn only when it still fits, so the name ends exactly at
        // target. For example, target 5 with kind 0 gives two Hangul characters and then one ASCII
        // byte.
        const bool room = name.size() + 2 <= target;
        const bool twoBytes = room && (kind == 0 || (kind == 2 && rng.chance(50)));
        name += randomCharacter(rng, twoBytes);
    }
    return name;
}

Bytes generateSave(const SaveFormat& format, Rng& rng)
{
    // Each format is matched against a module's kFormat; any other format gives an empty file.
    if (format == tm4::kFormat)
        return generateTm4(rng);
    if (format == tm3::kFormat)
        return generateTm3(rng);
    if (format == sidestory::kFormat)
        return generateSideStory(rng);
    return {};
}

} // namespace navlore::reliability
