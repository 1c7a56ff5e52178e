#pragma once

// The Tallomar 4 save (savedat?.tm4) as the tests know it: every offset written out from the file
// layout, independent of the editor's own tables, and a builder for images of it.

#include "tests/support/ImageBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace navlore::test {

namespace tm4file {

// The last ship slot's durability ends at 33036.
constexpr std::size_t kMinFileSize = 33037;

// Header: signature (2 bytes, never written), pair flag, header copies of the three names.
constexpr std::size_t kSignature = 20, kPairFlag = 28;
constexpr std::size_t kHeaderFirstName = 48, kHeaderMiddleName = 68, kHeaderFamilyName = 88;
// Protagonist block: own character record, names (stride 17: first, family, middle), faction.
constexpr std::size_t kOwnRecord = 13846;
constexpr std::size_t kFirstName = 13871, kFamilyName = 13888, kMiddleName = 13905;
constexpr std::size_t kFactionName = 13924;
constexpr std::size_t kNameWidth = 16, kFactionNameWidth = 18;

constexpr int kCharacters = 73, kShipSlots = 100, kCities = 97, kItems = 208, kShipTypes = 39;

// Item i's state byte (the second byte of an entry is not used).
constexpr std::size_t item(int i)
{
    return 10937 + 2 * static_cast<std::size_t>(i);
}
// Record k of the character table (25 bytes: master +0, recruit +1, abilities +2..+7, level
// points +8..+15, mood +19, equipment +20..+24).
constexpr std::size_t tableRecord(int k)
{
    return 11359 + 25 * static_cast<std::size_t>(k);
}
// City i (its first 18 bytes: commerce u16, investment u32, armament u16, investment u32, three
// (owner, percent) pairs at +12).
constexpr std::size_t city(int i)
{
    return 13955 + 93 * static_cast<std::size_t>(i);
}
// Ship slot h (88 bytes: name +0, type +20, sails +21..+23, cannon +57, durability u16 +59).
constexpr std::size_t shipSlot(int h)
{
    return 24264 + 88 * static_cast<std::size_t>(h);
}

// The seven protagonists: signature bytes 20 and 21, money offset, own character index, own
// faction id.
struct Variant {
    int number;
    std::uint8_t b20, b21;
    std::size_t money;
    int ownIndex;
    int ownFaction;
};
inline constexpr std::array<Variant, 7> kVariants{{
    {1, 0xCE, 0x9B, 22998, 0, 0},
    {2, 0xB2, 0x9B, 23069, 1, 1},
    {3, 0x86, 0x9B, 23138, 2, 2},
    {4, 0x2E, 0x9B, 23205, 3, 3},
    {5, 0x5A, 0x9A, 24069, 6, 21},
    {6, 0x12, 0x9B, 23765, 5, 13},
    {7, 0x4E, 0x9A, 24038, 4, 20},
}};
constexpr const Variant& variant(int number)
{
    return kVariants[static_cast<std::size_t>(number - 1)];
}
// Where character k of a save of `number` lies: the protagonist block for the own character.
constexpr std::size_t characterRecord(int number, int k)
{
    return k == variant(number).ownIndex ? kOwnRecord : tableRecord(k);
}

// The mast class of each ship type the game has (0..38): 1, 2 or 3; 0 for any other number.
constexpr int mastClass(int type)
{
    constexpr int kClassOne[] = {0, 1, 2, 9, 13, 20, 24, 27, 30};
    constexpr int kClassTwo[] = {3, 5, 7, 10, 11, 12, 14, 25, 28};
    if (type < 0 || type > 38)
        return 0;
    for (const int t : kClassOne) {
        if (t == type)
            return 1;
    }
    for (const int t : kClassTwo) {
        if (t == type)
            return 2;
    }
    return 3;
}

// Rig bytes (offset in the slot, value) of a mast class rise from class 1 to 2 and from 2 to 3.
inline constexpr std::pair<std::size_t, std::uint8_t> kRigOneToTwo[] = {
    {30, 2}, {37, 9}, {43, 9}, {45, 20}, {46, 14}, {47, 15}, {48, 9}, {49, 9}, {50, 9}};
inline constexpr std::pair<std::size_t, std::uint8_t> kRigTwoToThree[] = {
    {44, 9}, {51, 9}, {52, 9}, {53, 9}, {54, 12}, {55, 17}, {56, 9}};

} // namespace tm4file

// A Tallomar 4 save image in memory with just the bytes a test needs. Every other byte holds the
// filler, whose value (0xA5, -91 as a signed byte) leaves every ship slot empty and every text
// field without a terminator.
class Tm4Image final : public ImageBuilder<Tm4Image> {
public:
    static constexpr std::uint8_t kFiller = 0xA5;

    // A save of protagonist `variant` (1..7; any other number leaves the signature as filler).
    explicit Tm4Image(int variant, std::size_t size = tm4file::kMinFileSize)
        : ImageBuilder(Bytes(size, kFiller))
    {
        if (variant >= 1 && variant <= 7)
            signature(tm4file::variant(variant).b20, tm4file::variant(variant).b21);
    }

    Tm4Image& signature(std::uint8_t b20, std::uint8_t b21) { return u8(20, b20).u8(21, b21); }

    // Fills the whole image with deterministic pseudo-random bytes, keeping the signature.
    Tm4Image& scramble(std::uint32_t seed)
    {
        const auto b20 = m_image.u8(20);
        const auto b21 = m_image.u8(21);
        for (std::size_t i = 0; i < m_image.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            m_image.putU8(i, seed >> 24);
        }
        return signature(static_cast<std::uint8_t>(b20), static_cast<std::uint8_t>(b21));
    }

    // A ship in slot h (0..99): type at +20, sails at +21..+23, cannon at +57, durability at +59
    // and the name at +0 (raw bytes, not terminated unless name holds a zero).
    Tm4Image& ship(int h, int type, std::array<int, 3> sails = {1, 2, 3}, int cannon = 4,
                   int durability = 500, std::string_view name = "Ship")
    {
        const auto slot = tm4file::shipSlot(h);
        bytes(slot, name).u8(slot + 20, static_cast<std::uint32_t>(type));
        for (std::size_t s = 0; s < 3; ++s)
            u8(slot + 21 + s, static_cast<std::uint32_t>(sails[s]));
        return u8(slot + 57, static_cast<std::uint32_t>(cannon))
            .u16(slot + 59, static_cast<std::uint32_t>(durability));
    }

    // Marks slot h empty with the given type byte (0xFF, 39, ...).
    Tm4Image& emptySlot(int h, std::uint8_t typeByte = 0xFF)
    {
        return u8(tm4file::shipSlot(h) + 20, typeByte);
    }
};

} // namespace navlore::test
