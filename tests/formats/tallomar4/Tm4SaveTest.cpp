/*
 * Tests the Tm4 save codec. tm4::decode reads a SaveImage into a Tm4WorkingCopy, tm4::encode
 * writes the copy back over an image, and tm4::load and tm4::save do the same with files. It also
 * tests the variant and slot lookups. Images come from Tm4Image, whose number picks one of seven
 * protagonist variants. Most tests copy the original bytes, patch exactly the bytes an edit should
 * touch and compare the whole encoded image with sameBytes, so any stray write fails. The rules
 * checked are that names, level points, items and rig bytes are written only when changed,
 * pending, dirty or due, and that a save is refused if the file no longer matches what was loaded.
 */
#include "formats/tallomar4/Tm4Save.h"

#include "tests/support/ByteAssertions.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace navlore {
namespace {

using test::sameBytes;
using test::Tm4Image;
using test::tm4file::tableRecord;
namespace tm4file = test::tm4file;
constexpr std::uint8_t kFill = Tm4Image::kFiller;

Tm4WorkingCopy decoded(const SaveImage& image)
{
    Tm4WorkingCopy wc;
    // EXPECT, because an ASSERT cannot be used in a helper that returns a value.
    EXPECT_EQ(tm4::decode(image, wc), FileError::None);
    return wc;
}

Bytes encoded(const Tm4WorkingCopy& wc, const SaveImage& image)
{
    // Encoding a copy leaves the caller's image intact, so its bytes can serve as the expected
    // baseline.
    SaveImage copy = image;
    EXPECT_EQ(tm4::encode(wc, copy), FileError::None);
    return copy.bytes();
}

// --- Protagonist variants -------------------------------------------------------------------

TEST(Tm4Variants, EachVariantReadsAndWritesItsMoneyAndOwnRecord)
{
    for (const auto& c : tm4file::kVariants) {
        SCOPED_TRACE("variant " + std::to_string(c.number));
        // Maps the two signature bytes of a variant back to its entry.
        const auto* found = findVariant(c.b20, c.b21);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->number, c.number);
        EXPECT_EQ(ownFactionId(c.number), c.ownFaction);

        // The own character's slot in the shared character table, which encode must ignore for
        // this variant.
        const auto table = tableRecord(c.ownIndex);
        // 13846 holds the own record in the protagonist block: master 0x1A (26), recruit 1 and
        // abilities 11 to 16. The table slot gets 7, 7, 0x55 so that reading it instead would
        // show.
        const Tm4Image b = Tm4Image(c.number)
                               .u32(c.money, 0x01020304u + c.number)
                               .bytes(13846, "\x1A\x01\x0B\x0C\x0D\x0E\x0F\x10")
                               .bytes(table, "\x07\x07\x55\x55\x55\x55\x55\x55");
        auto wc = decoded(b.image());
        EXPECT_EQ(wc.m_nVariant, c.number);
        EXPECT_EQ(wc.m_nMoneyOffset, static_cast<int>(c.money));
        EXPECT_EQ(wc.m_lMoney, static_cast<std::int32_t>(0x01020304u + c.number));
        const auto& own = wc.m_characters[c.ownIndex];
        // 26 comes from the protagonist block, not from the 7 in the table slot.
        EXPECT_EQ(own.masterId, 26);
        EXPECT_EQ(own.recruitState, 1);
        EXPECT_EQ(own.abilities, (std::array<int, 6>{11, 12, 13, 14, 15, 16}));

        wc.m_lMoney = 0x0BADF00D;
        wc.m_characters[c.ownIndex].abilities[0] = 77;
        wc.m_characters[c.ownIndex].masterId = c.ownFaction;
        wc.m_characters[c.ownIndex].recruitState = 2;
        const auto out = encoded(wc, b.image());

        SaveImage after(out);
        EXPECT_EQ(after.u32(c.money), 0x0BADF00Du);
        // Ability 0 sits two bytes into the own record, after master and recruit.
        EXPECT_EQ(after.u8(13846 + 2), 77u);
        EXPECT_EQ(after.u8(13846), static_cast<std::uint32_t>(c.ownFaction));
        EXPECT_EQ(after.u8(13847), 2u);
        // The table slot of the own character is neither read nor written.
        EXPECT_TRUE(sameBytes(Bytes(b.bytes().begin() + table, b.bytes().begin() + table + 25),
                              Bytes(out.begin() + table, out.begin() + table + 25)));
        // Between the city table and the ship table only the variant's own money changes.
        const auto ranges = changedRanges(b.bytes(), out);
        std::vector<ByteRange> moneyArea;
        for (const auto& r : ranges) {
            if (r.offset >= 22976 && r.offset < 24264)
                moneyArea.push_back(r);
        }
        EXPECT_EQ(moneyArea, (std::vector<ByteRange>{{c.money, 4}}));
    }
}

TEST(Tm4Variants, LookupsOutsideTheSevenGiveNothing)
{
    EXPECT_EQ(findVariant(0x00, 0x00), nullptr);
    // findVariant needs both signature bytes in their right places.
    EXPECT_EQ(findVariant(0x9B, 0xCE), nullptr); // bytes swapped
    EXPECT_EQ(findVariant(0x5A, 0x9B), nullptr); // variant 5's byte 20 with the others' byte 21
    EXPECT_EQ(variantByNumber(0), nullptr);
    // Only variants 1 to 7 exist.
    EXPECT_EQ(variantByNumber(8), nullptr);
    ASSERT_NE(variantByNumber(7), nullptr);
    EXPECT_EQ(variantByNumber(7)->moneyOffset, 24038);
    EXPECT_EQ(ownFactionId(0), -1);
    EXPECT_EQ(ownFactionId(8), -1);
}

TEST(Tm4Variants, MastClassOfEveryType)
{
    // The range goes past both ends of the real types, so the out-of-range answers are checked
    // too.
    for (int type = -3; type <= 42; ++type)
        EXPECT_EQ(mastClassOf(type), tm4file::mastClass(type)) << "type " << type;
}

// --- Header and protagonist block -----------------------------------------------------------

TEST(Tm4Header, PairFlagIsSignedAndWrittenBack)
{
    // Pairs of (file byte at 28, decoded value). The byte is signed, so 0xFF decodes to -1 and
    // 0x7F to 127.
    const std::pair<std::uint32_t, int> cases[] = {{1, 1}, {0, 0}, {0xFF, -1}, {0x7F, 127}};
    for (const auto& [fileByte, read] : cases) {
        const Tm4Image b = Tm4Image(1).u8(28, fileByte);
        auto wc = decoded(b.image());
        EXPECT_EQ(wc.m_nPairFlag, read);
        wc.m_nPairFlag = 1;
        // Whatever the file held, the edited flag is written back as 1.
        EXPECT_EQ(encoded(wc, b.image())[28], 1);
    }
}

struct TextCase {
    const char* what;
    // A member pointer lets one loop cover all four name strings.
    std::string Tm4WorkingCopy::*member;
    std::size_t field;
    // The header copies of first, middle and family name sit at 48, 68 and 88. The faction name
    // has none.
    std::size_t header; // 0 when the field has no header copy
    std::size_t width;
    std::string value;
};

// Exactly as wide as the 16-byte name fields; k18 fills the 18-byte faction field.
const std::string k16 = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7\xBE\xC6";
const std::string k18 = k16 + "\xC0\xDA";

const TextCase kTextCases[] = {
    {"first, 5 bytes", &Tm4WorkingCopy::m_strFirstName, 13871, 48, 16, "abcde"},
    {"first, 16 bytes", &Tm4WorkingCopy::m_strFirstName, 13871, 48, 16, k16},
    {"middle, 1 byte", &Tm4WorkingCopy::m_strMiddleName, 13905, 68, 16, "m"},
    {"family, 16 bytes", &Tm4WorkingCopy::m_strFamilyName, 13888, 88, 16, k16},
    {"family, empty", &Tm4WorkingCopy::m_strFamilyName, 13888, 88, 16, ""},
    {"faction, 18 bytes", &Tm4WorkingCopy::m_strFactionName, 13924, 0, 18, k18},
    {"faction, empty", &Tm4WorkingCopy::m_strFactionName, 13924, 0, 18, ""},
};

TEST(Tm4Header, TextFieldsFillToTheirTerminatorOnlyWhenShort)
{
    const Tm4Image b(2);
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.what);
        auto wc = decoded(b.image());
        wc.*c.member = c.value;

        Bytes expected = b.bytes();
        // The same bytes go to the protagonist-block field and to its header copy, if it has one.
        for (const auto at : {c.field, c.header}) {
            if (at == 0)
                continue;
            for (std::size_t i = 0; i < c.value.size(); ++i)
                expected[at + i] = static_cast<std::uint8_t>(c.value[i]);
            // Only a short text is zero-filled, from its end through at + width inclusive, which
            // covers the terminator byte too. "abcde" at 13871 zeroes 13876 to 13887. A full-width
            // text leaves the byte at at + width as the file had it.
            if (c.value.size() < c.width) {
                for (std::size_t i = at + c.value.size(); i <= at + c.width; ++i)
                    expected[i] = 0;
            }
        }
        const auto out = encoded(wc, b.image());
        EXPECT_TRUE(sameBytes(expected, out));
        // Decoding the output must give the same text back.
        EXPECT_EQ(decoded(SaveImage(out)).*c.member, c.value);
    }
}

// --- Characters -----------------------------------------------------------------------------

TEST(Tm4Characters, FieldsLandAtTheirOffsetsAsLowBytes)
{
    // A character record is 25 bytes: master and recruit at 0 and 1, abilities at 2 to 7, level
    // points at 8 to 15, mood at 19 and equipment at 20 to 24.
    const Tm4Image b = Tm4Image(3).bytes(tableRecord(40), std::string(25, '\x01'));
    auto wc = decoded(b.image());
    const auto& read = wc.m_characters[40];
    EXPECT_EQ(read.abilities, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(read.equipment, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(read.mood, 1);
    // Record 41 was not set, so it holds the filler, read as an unsigned byte.
    EXPECT_EQ(wc.m_characters[41].abilities[0], kFill); // unsigned bytes

    auto& c = wc.m_characters[40];
    // 256 + 7 is written as its low byte 7, and 200 is kept as 200.
    c.abilities = {100, 0, 50, 99, 256 + 7, 200};
    c.equipment = {209, 0, 15, 207, 3};
    c.mood = 4;
    Bytes expected = b.bytes();
    const auto at = tableRecord(40);
    for (std::size_t i = 0; i < 6; ++i)
        expected[at + 2 + i] = static_cast<std::uint8_t>(c.abilities[i] & 0xFF);
    for (std::size_t i = 0; i < 5; ++i)
        expected[at + 20 + i] = static_cast<std::uint8_t>(c.equipment[i]);
    expected[at + 19] = 4;
    EXPECT_TRUE(sameBytes(expected, encoded(wc, b.image())));
}

struct PairCase {
    int variant;
    int k;
    int master, recruit;                  // in the working copy
    // A pair is written only if it is (the variant's own faction, 2) or (26, 0). Every other pair
    // leaves the file's (7, 7).
    std::uint8_t wantMaster, wantRecruit; // in the file afterwards; the file starts with (7, 7)
};

const PairCase kPairCases[] = {
    {1, 20, 0, 2, 0, 2},   // serves the protagonist of variant 1
    {6, 20, 13, 2, 13, 2}, // serves the protagonist of variant 6
    {5, 6, 21, 2, 21, 2},  // variant 5's own record in the protagonist block
    {1, 20, 26, 0, 26, 0}, // free
    {6, 20, 0, 2, 7, 7},   // faction 0 is not variant 6's own
    {1, 20, 5, 1, 7, 7},   // any other pair stays as the file has it
    {1, 20, 26, 2, 7, 7},  {1, 20, 0, 0, 7, 7},
};

TEST(Tm4Characters, MasterPairIsWrittenOnlyAsOneOfTheTwoPairs)
{
    for (const auto& c : kPairCases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant) + " pair " + std::to_string(c.master) +
                     "," + std::to_string(c.recruit));
        // Resolves to the protagonist block for the variant's own index and to the table
        // otherwise.
        const auto at = test::tm4file::characterRecord(c.variant, c.k);
        const Tm4Image b = Tm4Image(c.variant).u8(at, 7).u8(at + 1, 7);
        auto wc = decoded(b.image());
        wc.m_characters[c.k].masterId = c.master;
        wc.m_characters[c.k].recruitState = c.recruit;
        const auto out = encoded(wc, b.image());
        EXPECT_EQ(out[at], c.wantMaster);
        EXPECT_EQ(out[at + 1], c.wantRecruit);
    }
}

TEST(Tm4Characters, ReadPairThatIsNeitherIsKeptOnSave)
{
    const Tm4Image b = Tm4Image(1).u8(tableRecord(9), 5).u8(tableRecord(9) + 1, 1);
    const auto wc = decoded(b.image());
    EXPECT_EQ(wc.m_characters[9].masterId, 5);
    EXPECT_EQ(wc.m_characters[9].recruitState, 1);
    // A read pair that is neither allowed form decodes as it stands and encodes back unchanged.
    EXPECT_TRUE(sameBytes(b.bytes(), encoded(wc, b.image())));
}

TEST(Tm4Characters, LevelPointsOnlyWhenPending)
{
    struct Case {
        int variant, k;
        bool pending;
    };
    for (const auto& c : {Case{1, 12, false}, Case{1, 12, true}, Case{2, 1, true}}) {
        SCOPED_TRACE("k " + std::to_string(c.k) + (c.pending ? " pending" : " not pending"));
        const Tm4Image b(c.variant);
        auto wc = decoded(b.image());
        // Decode never marks a level as pending.
        EXPECT_FALSE(wc.m_characters[c.k].levelPending);
        wc.m_characters[c.k].levelPoints = {0x11223344u, 0x55667788u};
        wc.m_characters[c.k].levelPending = c.pending;

        Bytes expected = b.bytes();
        // The two 32-bit level points sit at +8 in the record, low byte first.
        const auto at = test::tm4file::characterRecord(c.variant, c.k) + 8;
        if (c.pending) {
            // 0x11223344 and 0x55667788 stored little-endian.
            const std::uint8_t points[] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
            std::copy(std::begin(points), std::end(points), expected.begin() + at);
        }
        EXPECT_TRUE(sameBytes(expected, encoded(wc, b.image())));
    }
}

// --- Ships ----------------------------------------------------------------------------------

TEST(Tm4Ships, OccupiedSlotsArePackedAndEmptySlotsLeftAlone)
{
    const std::string name18 = "EighteenByteName!!";
    // ship(slot, type, sails, cannon, durability, name) and emptySlot(slot, byte). Slots 0, 5 and
    // 99 are occupied; the empty slots carry various type bytes.
    const Tm4Image b = Tm4Image(4)
                           .ship(0, 0, {1, -2, 127}, -3, 999, std::string("Alpha\0", 6))
                           .emptySlot(1, 0xFF)
                           .emptySlot(2, 39)
                           .emptySlot(3, 0x80)
                           .ship(5, 3, {0, 0, 0}, 12, 0, std::string("\0", 1))
                           .ship(99, 38, {-1, 5, 6}, 127, 0xBEEF, name18);
    auto wc = decoded(b.image());
    ASSERT_EQ(wc.m_nShipCount, 3);
    struct Expect {
        int fileOffset, type, mastClass;
        std::array<int, 3> sails;
        int cannon, durability;
        std::string name;
    };
    const Expect expect[] = {
        {24264, 0, 1, {1, -2, 127}, -3, 999, "Alpha"},
        {24704, 3, 2, {0, 0, 0}, 12, 0, ""},
        {32976, 38, 3, {-1, 5, 6}, 127, 0xBEEF, name18},
    };
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("entry " + std::to_string(s));
        const auto& ship = wc.m_ships[s];
        EXPECT_EQ(ship.fileOffset, expect[s].fileOffset);
        EXPECT_EQ(ship.type, expect[s].type);
        EXPECT_EQ(ship.mastClass, expect[s].mastClass);
        // newMastClass starts equal to mastClass, so without an edit no rig change is due.
        EXPECT_EQ(ship.newMastClass, expect[s].mastClass);
        EXPECT_EQ(ship.sails, expect[s].sails);
        EXPECT_EQ(ship.cannon, expect[s].cannon);
        EXPECT_EQ(ship.durability, expect[s].durability);
        EXPECT_EQ(ship.name, expect[s].name);
    }

    // Edit every entry within its class, so no rig byte is due.
    Bytes expected = b.bytes();
    // Types 2, 5 and 37 keep the classes 1, 2 and 3 of the old types 0, 3 and 38.
    const int newType[] = {2, 5, 37};
    for (int s = 0; s < 3; ++s) {
        auto& ship = wc.m_ships[s];
        ship.type = newType[s];
        ship.sails = {s + 1, -(s + 1), 100};
        ship.cannon = -10 - s;
        ship.durability = 990 + s;
        ship.name = "renamed"; // the ship name is never written
        const auto at = static_cast<std::size_t>(ship.fileOffset);
        // Type is at +20, the three signed sails at +21 to +23, cannon at +57, and durability at
        // +59 and +60, low byte first.
        expected[at + 20] = static_cast<std::uint8_t>(newType[s]);
        expected[at + 21] = static_cast<std::uint8_t>(s + 1);
        expected[at + 22] = static_cast<std::uint8_t>(-(s + 1));
        expected[at + 23] = 100;
        expected[at + 57] = static_cast<std::uint8_t>(-10 - s);
        // 990 is 0x03DE, so it is stored as DE 03.
        expected[at + 59] = static_cast<std::uint8_t>((990 + s) & 0xFF);
        expected[at + 60] = static_cast<std::uint8_t>((990 + s) >> 8);
    }
    EXPECT_TRUE(sameBytes(expected, encoded(wc, b.image())));
}

struct RigCase {
    int from, to;
    // Which of the two rig tables encode must apply for this change of type.
    bool oneToTwo, twoToThree;
};

const RigCase kRigCases[] = {
    {0, 3, true, false},  // class 1 -> 2
    {3, 4, false, true},  // class 2 -> 3
    {0, 4, true, true},   // class 1 -> 3
    {4, 0, false, false}, // class 3 -> 1
    {3, 9, false, false}, // class 2 -> 1
    {6, 5, false, false}, // class 3 -> 2
    {0, 1, false, false}, // same class
};

TEST(Tm4Ships, RigBytesOnlyOnAClassRise)
{
    for (const auto& c : kRigCases) {
        SCOPED_TRACE("type " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        const Tm4Image b = Tm4Image(1).ship(7, c.from);
        auto wc = decoded(b.image());
        ASSERT_EQ(wc.m_nShipCount, 1);
        wc.m_ships[0].type = c.to;
        // newMastClass is set to the class of the new type, as a caller does for the rise to be
        // seen.
        wc.m_ships[0].newMastClass = tm4file::mastClass(c.to);

        Bytes expected = b.bytes();
        const auto slot = tm4file::shipSlot(7);
        expected[slot + 20] = static_cast<std::uint8_t>(c.to);
        if (c.oneToTwo) {
            // On a rise from 1 to 3, both tables apply, with the second table's bytes laid over
            // the first.
            for (const auto& [offset, value] : tm4file::kRigOneToTwo)
                expected[slot + offset] = value;
        }
        if (c.twoToThree) {
            for (const auto& [offset, value] : tm4file::kRigTwoToThree)
                expected[slot + offset] = value;
        }
        EXPECT_TRUE(sameBytes(expected, encoded(wc, b.image())));
    }
}

// --- Cities and items -----------------------------------------------------------------------

TEST(Tm4Cities, EighteenBytesWithFullInvestments)
{
    const auto first = tm4file::city(0);
    const auto last = tm4file::city(96);
    // A city is 18 bytes: commerce at 0 (0x270F = 9999), commerce investment at 2, armament at 6,
    // armament investment at 8, then three signed (owner, percent) pairs from 12. City 96 is the
    // last one.
    const Tm4Image b = Tm4Image(7)
                           .bytes(first, std::string("\x0F\x27\x01\x00\x00\x07\x02\x00\x78"
                                                     "\x56\x34\x12\x05\x1E\xFF\xFE\x00\x46",
                                                     18))
                           .u32(last + 2, 0x12345678u)
                           .u32(last + 8, 0x9ABCDEF0u);
    auto wc = decoded(b.image());
    const auto& read = wc.m_cities[0];
    EXPECT_EQ(read.commerce, 9999);
    // The bytes 01 00 00 07 read as all four bytes, giving 0x07000001.
    EXPECT_EQ(read.commerceInvest, 0x07000001);
    EXPECT_EQ(read.armament, 2);
    EXPECT_EQ(read.armamentInvest, 0x12345678);
    EXPECT_EQ(read.shares[0].owner, 5);
    EXPECT_EQ(read.shares[0].percent, 30);
    EXPECT_EQ(read.shares[1].owner, -1);
    EXPECT_EQ(read.shares[1].percent, -2);
    EXPECT_EQ(read.shares[2].owner, 0);
    EXPECT_EQ(read.shares[2].percent, 70);

    auto& city = wc.m_cities[0];
    city.commerceInvest = 999999;
    city.armament = 0x1234;
    city.shares[1] = {20, 100};
    Bytes expected = b.bytes();
    // 999999 is 0x0F423F, stored as 3F 42 0F 00.
    const std::uint8_t invest[] = {0x3F, 0x42, 0x0F, 0x00};
    std::copy(std::begin(invest), std::end(invest), expected.begin() + first + 2);
    expected[first + 6] = 0x34;
    expected[first + 7] = 0x12;
    // shares[1] is the owner and percent bytes at 14 and 15.
    expected[first + 14] = 20;
    expected[first + 15] = 100;
    const auto out = encoded(wc, b.image());
    // The last city's investments keep all four bytes; the edited one gets a zero top byte.
    EXPECT_TRUE(sameBytes(expected, out));
    EXPECT_EQ(decoded(SaveImage(out)).m_cities[0].commerceInvest, 999999);
}

TEST(Tm4Items, OnlyDirtyItemsAreWritten)
{
    const Tm4Image b = Tm4Image(1).u8(tm4file::item(3), 0xFE).u8(tm4file::item(5), 7);
    auto wc = decoded(b.image());
    // Item states are signed bytes, so 0xFE decodes to -2.
    EXPECT_EQ(wc.m_items[3].state, -2);
    EXPECT_EQ(wc.m_items[5].state, 7);
    EXPECT_EQ(wc.m_items[0].state, static_cast<std::int8_t>(kFill));
    for (const auto& item : wc.m_items)
        EXPECT_FALSE(item.dirty);

    wc.m_items[3] = {4, true};
    // Only items marked dirty are written; index 207 must exist in m_items.
    wc.m_items[207] = {0, true};
    wc.m_items[5].state = 4; // changed but not marked: keeps its 7
    Bytes expected = b.bytes();
    expected[tm4file::item(3)] = 4;
    expected[tm4file::item(207)] = 0;
    EXPECT_TRUE(sameBytes(expected, encoded(wc, b.image())));
}

// --- Files ----------------------------------------------------------------------------------

// Names nobody changed go back with the bytes they were read with: the garbage a game leaves
// after a terminator, a full-width name's terminator byte and header copies that do not match
// the protagonist block. A changed name rewrites its header copy and its block, zero-filled.
TEST(Tm4Files, NamesAreWrittenOnlyWhenTheirTextChanged)
{
    test::TempDir dir;
    Tm4Image b(3);
    b.scramble(12345)
        .bytes(13871, std::string("abc\0", 4)) // first name, garbage after
        .bytes(13888, "\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xF1\xF2") // full
        .bytes(13905, std::string("\0", 1))    // empty middle name
        .bytes(13924, std::string("xy\0", 3)); // faction name
    // The header copies hold other bytes than the names.
    ASSERT_NE(SaveImage(b.bytes()).text(48, 16), "abc");
    const auto path = dir.write("savedat3.tm4", b.bytes());

    Tm4WorkingCopy wc;
    ASSERT_EQ(tm4::load(path, wc), FileError::None);
    EXPECT_EQ(wc.m_strFirstName, "abc");
    // The full 16-byte family name has no terminator and is read whole.
    EXPECT_EQ(wc.m_strFamilyName.size(), 16u);
    EXPECT_EQ(wc.m_strMiddleName, "");
    EXPECT_EQ(wc.m_strFactionName, "xy");
    ASSERT_EQ(tm4::save(path, wc, SaveSession{}), FileError::None);
    // A save with nothing changed reproduces the file byte for byte.
    EXPECT_TRUE(sameBytes(b.bytes(), test::readFile(path)));

    // Typed again as it was: the same text, nothing written.
    wc.m_strFirstName = std::string("abc");
    ASSERT_EQ(tm4::save(path, wc, SaveSession{}), FileError::None);
    EXPECT_TRUE(sameBytes(b.bytes(), test::readFile(path)));

    wc.m_strFirstName = "ab";
    wc.m_strFactionName = "xyz";
    ASSERT_EQ(tm4::save(path, wc, SaveSession{}), FileError::None);
    Bytes expected = b.bytes();
    // A changed first name zeroes 17 bytes (16 plus the terminator) in both the header copy at 48
    // and the block at 13871, then writes "ab".
    for (const std::size_t at : {48u, 13871u}) {
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(at), 17, 0);
        expected[at] = 'a';
        expected[at + 1] = 'b';
    }
    // The faction name has no header copy, and its 18 bytes plus terminator are zeroed.
    std::fill_n(expected.begin() + 13924, 19, 0);
    expected[13924] = 'x';
    expected[13925] = 'y';
    expected[13926] = 'z';
    EXPECT_TRUE(sameBytes(expected, test::readFile(path)));
}

TEST(Tm4Files, SecondSaveWritesTheSameBytes)
{
    test::TempDir dir;
    // Variant 5, whose money is at 24069, with ships in slots 2 and 40.
    const auto path = dir.write("savedat1.tm4", Tm4Image(5).ship(2, 0).ship(40, 3).bytes());
    Tm4WorkingCopy wc;
    ASSERT_EQ(tm4::load(path, wc), FileError::None);
    ASSERT_EQ(wc.m_nShipCount, 2);
    wc.m_lMoney = 99999999;
    wc.m_ships[0].type = 4;
    wc.m_ships[0].newMastClass = 3;
    wc.m_characters[30].levelPoints = {1000, 2000};
    wc.m_characters[30].levelPending = true;
    wc.m_items[100] = {4, true};
    wc.m_cities[50].armamentInvest = 999999;

    ASSERT_EQ(tm4::save(path, wc, SaveSession{}), FileError::None);
    const auto first = test::readFile(path);
    EXPECT_EQ(SaveImage(first).u32(24069), 99999999u);
    // Byte 54 of the slot is set by the rig writes for the rise from class 1 to 3.
    EXPECT_EQ(first[tm4file::shipSlot(2) + 54], 12);
    ASSERT_EQ(tm4::save(path, wc, SaveSession{}), FileError::None);
    // Saving the same working copy again must give the same bytes.
    EXPECT_TRUE(sameBytes(first, test::readFile(path)));

    Tm4WorkingCopy again;
    ASSERT_EQ(tm4::load(path, again), FileError::None);
    EXPECT_EQ(again.m_lMoney, 99999999);
    // On reload, the class follows the new type.
    EXPECT_EQ(again.m_ships[0].mastClass, 3);
    EXPECT_EQ(again.m_items[100].state, 4);
}

TEST(Tm4Files, SaveWritesNothingWhenTheFileChangedUnderneath)
{
    struct Case {
        const char* what;
        Bytes replacement; // what the file holds at save time; empty = the file is gone
        FileError error;
    };
    const Case cases[] = {
        {"now too short", Tm4Image(1, 33036).bytes(), FileError::Changed},
        {"another protagonist", Tm4Image(2).bytes(), FileError::Changed},
        {"no protagonist", Tm4Image(0).signature(0x12, 0x9A).bytes(), FileError::Changed},
        {"removed", {}, FileError::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto path = dir.write("savedat0.tm4", Tm4Image(1).bytes());
        Tm4WorkingCopy wc;
        ASSERT_EQ(tm4::load(path, wc), FileError::None);
        wc.m_lMoney = 1;
        wc.m_strFirstName = "x";
        if (c.replacement.empty())
            std::filesystem::remove(path);
        else
            dir.write("savedat0.tm4", c.replacement);

        // save checks the file as it is now before writing anything.
        EXPECT_EQ(tm4::save(path, wc, SaveSession{}), c.error);
        if (c.replacement.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            // A refused save leaves the replacement exactly as it was; a removed file is not
            // recreated.
            EXPECT_TRUE(sameBytes(c.replacement, test::readFile(path)));
        }
    }
}

TEST(Tm4Files, EncodeChecksBeforeWritingAnything)
{
    const Tm4Image b(2);
    auto wc = decoded(b.image());
    wc.m_lMoney = 5;
    // 0 and 8 are no variant at all. 1 is a real variant but not the one this image was built as.
    for (const int variant : {0, 1, 8}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        wc.m_nVariant = variant;
        SaveImage image = b.image();
        EXPECT_EQ(tm4::encode(wc, image), FileError::UnknownVariant);
        // The image is compared after each refusal to show that nothing was written.
        EXPECT_TRUE(sameBytes(b.bytes(), image.bytes()));
    }
    wc.m_nVariant = 2;
    // One byte short of the full length.
    SaveImage shortImage(Bytes(b.bytes().begin(), b.bytes().end() - 1));
    EXPECT_EQ(tm4::encode(wc, shortImage), FileError::TooShort);
    EXPECT_TRUE(sameBytes(Bytes(b.bytes().begin(), b.bytes().end() - 1), shortImage.bytes()));
}

// The form decodes each Open into the working copy it already has: what the last save left in it
// (more ships, pending levels, dirty items, its snapshot) must not outlive the decode.
TEST(Tm4Files, DecodeOverAWorkingCopyInUseKeepsNothingOfIt)
{
    const auto first = Tm4Image(4).scramble(7).image();
    const auto second = Tm4Image(2).ship(3, 5).image();
    auto wc = decoded(first);
    // The scrambled variant-4 image must give more than one ship, so a stale count would show.
    ASSERT_GT(wc.m_nShipCount, 1);
    wc.m_characters[0].levelPending = true;
    wc.m_characters[0].levelPoints = {7, 8};
    wc.m_items[0].dirty = true;
    wc.m_snapshot.bytes = first.bytes();
    wc.m_snapshot.backedUp = true;

    ASSERT_EQ(tm4::decode(second, wc), FileError::None);
    EXPECT_EQ(wc.m_nShipCount, 1);
    // Reusing the copy must give exactly what a fresh decode gives, snapshot and flags included.
    EXPECT_TRUE(wc == decoded(second));
}

TEST(Tm4Files, SaveSlotFromTheEighthCharacter)
{
    // The slot is the eighth character of the file name minus '0' plus one, taken from the name
    // and not the full path. Names too short give 0. 'A' gives 65 - 48 + 1 = 18.
    const std::pair<const char*, int> cases[] = {
        {"savedat0.tm4", 1},  {"savedat9.tm4", 10}, {"/games/tm4/savedat3.tm4", 4},
        {"savedat", 0},       {"a.tm4", 0},         {"", 0},
        {"savedatA.tm4", 18},
    };
    for (const auto& [name, slot] : cases)
        EXPECT_EQ(saveSlotFromFileName(name), slot) << name;
}

} // namespace
} // namespace navlore
