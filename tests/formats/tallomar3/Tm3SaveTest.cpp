/*
 * Tests Tm3SaveData against synthetic save images built with Tm3Image. Each test writes an image
 * through the fixture, loads it, edits the decoded fields, calls Store and reads the file back to
 * compare bytes. The first argument of Store decides whether the fleet table is written at all;
 * the protagonist block is always written. The checks cover sign extension on load, packing of
 * occupied fleet slots, clamping of values too wide for their field, name truncation and
 * zero-filling, and bytes that a load-then-store must leave exactly as they were.
 */
#include "formats/tallomar3/Tm3Save.h"

#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace navlore {
namespace {

using namespace test::tm3file;
using test::readFile;
using test::slice;
using test::TempDir;
using test::Tm3Image;

// Each test gets its own TempDir, and every write goes to the same file name, so a second write in
// a test replaces the first.
class Tm3SaveTest : public ::testing::Test {
protected:
    std::string write(const Tm3Image& image)
    {
        return m_dir.write(test::kTm3.fileName, image.bytes());
    }

    Tm3SaveData load(const std::string& path)
    {
        Tm3SaveData data;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed load is recorded, and the test goes on with whatever the
        // default-constructed data holds.
        EXPECT_EQ(data.Load(path), FileError::None);
        return data;
    }

    TempDir m_dir;
};

// The changed runs inside the fleet table.
std::vector<ByteRange> fleetChanges(const Bytes& before, const Bytes& after)
{
    // Keeps only the runs that start at or after kFleet, so changes in the protagonist block are
    // ignored. A run that begins before kFleet is dropped whole, even if it reaches into the
    // table.
    std::vector<ByteRange> out;
    for (const auto& range : changedRanges(before, after)) {
        if (range.offset >= kFleet)
            out.push_back(range);
    }
    return out;
}

TEST_F(Tm3SaveTest, LoadDecodesTheProtagonist)
{
    Tm3Image image;
    // The i8 bytes load sign-extended.
    image.protagonist().u16(kCurYear, 0x05C8).u8(kCurDay, 0x9C).u8(kBirthDay, 0xFF);
    // No zero byte in the whole 19-byte field: only 18 bytes are taken.
    for (std::size_t i = 0; i < 19; ++i)
        image.u8(kName1 + i, static_cast<std::uint8_t>('A' + i));
    // Fields not set above come from what protagonist() writes into the image.
    const auto data = load(write(image));

    // 0x05C8 is 1480. The day byte 0x9C (156) sign-extends to -100, and the birth day byte 0xFF to
    // -1.
    EXPECT_EQ(data.curYear, 1480);
    EXPECT_EQ(data.curMonth, 7);
    EXPECT_EQ(data.curDay, -100);
    EXPECT_EQ(data.birthYear, 1460);
    EXPECT_EQ(data.birthMonth, 12);
    EXPECT_EQ(data.birthDay, -1);
    EXPECT_EQ(data.ability, (std::array<int, 5>{50, 51, 52, 53, 54}));
    EXPECT_EQ(data.skillLevel[0], 0);
    EXPECT_EQ(data.skillLevel[26], 2);
    EXPECT_EQ(data.fame, 99999);
    EXPECT_EQ(data.notoriety, 1234);
    EXPECT_EQ(data.money, 1000000);
    EXPECT_EQ(data.savings, 5000);
    EXPECT_EQ(data.debt, 70);
    EXPECT_EQ(data.nation, 1);
    EXPECT_EQ(data.bloodType, 3);
    EXPECT_EQ(data.job, 2);
    // The bytes 'A' to 'S' were written; the 19th byte, 'S', is dropped because only 18 bytes are
    // taken when no terminator is found.
    EXPECT_EQ(data.name1, "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(data.name2, "Joao");
    // No ship() calls were made, so the fleet is empty.
    EXPECT_EQ(data.shipCount, 0);
}

TEST_F(Tm3SaveTest, FleetIsPackedAndWrittenBackToItsSlots)
{
    Tm3Image image;
    // ship(slot, type, name, crew). Slots 0, 2 and 5 are occupied and slots 1, 3 and 4 are left
    // empty, so the load has to pack the fleet.
    image.protagonist().ship(0, 0, "Santa Maria", 101).ship(2, 7, "Pinta", 102);
    image.ship(5, 3, "\xB9\xE8\xC0\xCC\xB8\xA7", 103);    // a code page 949 name
    image.u8(Tm3Image::entry(5) + kShipFigurehead, 0xFE); // i8: loads as -2
    const auto path = write(image);

    auto data = load(path);
    ASSERT_EQ(data.shipCount, 3);
    // The packed records remember their slot, which Store uses to find the entry to write back.
    EXPECT_EQ(data.ships[0].slot, 0);
    EXPECT_EQ(data.ships[1].slot, 2);
    EXPECT_EQ(data.ships[2].slot, 5);
    EXPECT_EQ(data.ships[0].name, "Santa Maria");
    EXPECT_EQ(data.ships[2].name, "\xB9\xE8\xC0\xCC\xB8\xA7");
    EXPECT_EQ(data.ships[1].type, 7);
    EXPECT_EQ(data.ships[2].crew, 103);
    // maxWeight and maxCapacity were not set here; these are the values the image gives a ship.
    EXPECT_EQ(data.ships[2].maxWeight, 3000);
    EXPECT_EQ(data.ships[2].maxCapacity, 2500);
    EXPECT_EQ(data.ships[2].figurehead, -2);
    // A fresh load always starts with typeChanged cleared.
    EXPECT_EQ(data.ships[1].typeChanged, 0);

    const auto before = readFile(path);
    // The low and high bytes differ, so the byte order shows in the file: 0x0403 lands as 03 04.
    data.ships[0].crew = 0x0201;
    data.ships[1].crew = 0x0403;
    data.ships[2].crew = 0x0605;
    data.ships[2].figurehead = 9;
    ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
    const auto after = readFile(path);

    // Entries are 93 bytes long from 18850, so slot 2 starts at 18850 + 186 = 19036 and slot 5 at
    // 18850 + 465 = 19315. Crew sits at +45 and figurehead at +83. Exactly these four runs may
    // change.
    EXPECT_EQ(fleetChanges(before, after),
              (std::vector<ByteRange>{
                  {18850 + 45, 2}, {19036 + 45, 2}, {19315 + 45, 2}, {19315 + 83, 1}}));
    EXPECT_EQ(slice(after, 19036 + 45, 2), (std::vector<std::uint8_t>{0x03, 0x04}));
    EXPECT_EQ(after[19315 + 83], 9);
}

TEST_F(Tm3SaveTest, TypeAndClassCodeAreWrittenOnlyAfterATypeChange)
{
    Tm3Image image;
    image.protagonist().ship(1, 1, "Caravel");
    const auto path = write(image);
    const auto base = Tm3Image::entry(1);

    auto data = load(path);
    // The type is edited without setting typeChanged, so Store should leave the type and class
    // bytes alone.
    data.ships[0].type = 6; // changed in memory, but not marked
    data.ships[0].name = "Renamed";
    ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
    auto bytes = readFile(path);
    EXPECT_EQ(bytes[base + kShipType], 1);
    // 0x77 is the class byte the image wrote, kept because the change was not marked.
    EXPECT_EQ(bytes[base + kShipClass], 0x77);
    EXPECT_EQ(slice(bytes, base, 18), slice(image.bytes(), base, 18))
        << "ship names are not stored";

    // Marking the change makes Store write type 6 and the class code for type 6, which is 30 in
    // the table of the next test.
    data.ships[0].typeChanged = 1;
    ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
    bytes = readFile(path);
    EXPECT_EQ(bytes[base + kShipType], 6);
    EXPECT_EQ(bytes[base + kShipClass], 30);
    EXPECT_EQ(slice(bytes, base, 18), slice(image.bytes(), base, 18));

    // Without writeFleet nothing of the fleet table is touched, whatever the records hold.
    data.ships[0].type = 4;
    data.ships[0].crew = 999;
    ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
    // 930 bytes is the whole table: 10 entries of 93 bytes.
    EXPECT_EQ(slice(readFile(path), kFleet, 930), slice(bytes, kFleet, 930));
}

TEST_F(Tm3SaveTest, EveryClassCodeFollowsItsType)
{
    // The class code Store derives from each type, indexed by type 0 to 7.
    const int expected[8] = {0, 5, 20, 10, 25, 35, 30, 15};
    Tm3Image image;
    image.ship(0, 0, "A");
    const auto path = write(image);
    auto data = load(path);
    for (int type = 0; type < 8; ++type) {
        data.ships[0].type = type;
        // The flag is set on every pass, so each Store writes the type whatever an earlier Store
        // did to it.
        data.ships[0].typeChanged = 1;
        ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
        const auto bytes = readFile(path);
        EXPECT_EQ(bytes[kFleet + kShipType], type);
        EXPECT_EQ(bytes[kFleet + kShipClass], expected[type]) << "type " << type;
    }
}

TEST_F(Tm3SaveTest, AllTenShipsCanBeStored)
{
    Tm3Image image;
    for (int i = 0; i < kFleetEntries; ++i)
        image.ship(i, i % 8, "S", 10);
    const auto path = write(image);
    auto data = load(path);
    ASSERT_EQ(data.shipCount, 10);
    data.ships[9].crew = 0x0A0B;
    ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
    // The last entry starts at 18850 + 93 * 9 = 19687, so its crew is at 19732. 0x0A0B is stored
    // low byte first, as 0B 0A.
    EXPECT_EQ(slice(readFile(path), 18850 + 93 * 9 + 45, 2),
              (std::vector<std::uint8_t>{0x0B, 0x0A}));
}

TEST_F(Tm3SaveTest, NameFieldsAreZeroFilledAndNeverOverrun)
{
    struct Case {
        const char* what;
        std::string name;
        // Both name fields are 19 bytes wide: up to 18 bytes of text plus a terminator byte.
        std::vector<std::uint8_t> field; // the 19 bytes of the field after the store
    };
    const std::vector<Case> cases = {
        {"short name",
         "Hello",
         {'H', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty name", "", std::vector<std::uint8_t>(19, 0)},
        {"name of 17 bytes",
         "ABCDEFGHIJKLMNOPQ",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 0,
          0}},
    };
    for (const auto& c : cases) {
        // Each case is run on both name fields, each on a fresh image.
        for (const auto offset : {kName1, kName2}) {
            Tm3Image image;
            image.protagonist();
            const auto path = write(image);
            auto data = load(path);
            (offset == kName1 ? data.name1 : data.name2) = c.name;
            // Store(false) leaves the fleet alone; the names live in the protagonist block.
            ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
            const auto bytes = readFile(path);
            // A name shorter than 18 bytes is followed by zeros through all 19 bytes. The 17-byte
            // name therefore gets zeros at bytes 17 and 18.
            EXPECT_EQ(slice(bytes, offset, 19), c.field) << c.what << " at " << offset;
            // The byte after the field must keep its image value. For kName1 this is the first
            // byte of kName2.
            EXPECT_EQ(bytes[offset + 19], image.bytes()[offset + 19]) << c.what << " overran";
        }
    }
}

TEST_F(Tm3SaveTest, LongNamesKeepTheFieldsLastByteOrAreCut)
{
    Tm3Image image;
    image.protagonist();
    const auto path = write(image);
    const auto original = image.bytes();

    auto data = load(path);
    // name1 occupies bytes 95 to 113 and name2 bytes 114 to 132.
    data.name1 = "ABCDEFGHIJKLMNOPQR";         // exactly 18: no terminator written
    data.name2 = "abcdefghijklmnopqrstuvwxyz"; // too long: cut to 18
    ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
    auto bytes = readFile(path);
    EXPECT_EQ(std::string(bytes.begin() + 95, bytes.begin() + 113), "ABCDEFGHIJKLMNOPQR");
    // A name of exactly 18 bytes fills the text part, and its 19th byte (113) keeps whatever the
    // file had.
    EXPECT_EQ(bytes[113], original[113]);
    EXPECT_EQ(std::string(bytes.begin() + 114, bytes.begin() + 132), "abcdefghijklmnopqr");
    EXPECT_EQ(bytes[132], original[132]);
    // The cut name writes nothing past its 18th byte, and the byte after the field (133) is
    // untouched.
    EXPECT_EQ(bytes[133], original[133]);

    // A two-byte character that would straddle the 18th byte is left out whole.
    data.name1 = "ABCDEFGHIJKLMNOPQ\xB1\xE8";
    ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
    bytes = readFile(path);
    // Left without its two-byte character, the name is 17 bytes, so as a short name it is
    // zero-filled through bytes 112 and 113.
    EXPECT_EQ(std::string(bytes.begin() + 95, bytes.begin() + 112), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(bytes[112], 0);
    EXPECT_EQ(bytes[113], 0);
}

TEST_F(Tm3SaveTest, MoneyIsThreeBytesAndTheFourthIsKept)
{
    Tm3Image image;
    // These are the fourth bytes after money (153), savings (157), debt (161), fame (83) and
    // notoriety (87). Each value field is 3 bytes followed by one byte Store must keep.
    image.protagonist().u8(156, 0xAB).u8(160, 0xCD).u8(164, 0xEF).u8(86, 0x11).u8(90, 0x22);
    const auto path = write(image);
    auto data = load(path);
    data.money = 1000000;
    data.savings = 0x030201;
    data.debt = 0;
    data.fame = 0x0F0E0D;
    ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);
    // 1000000 is 0x0F4240, so it is stored as 40 42 0F, then the kept 0xAB. 0x030201 is stored as
    // 01 02 03, then 0xCD. The zero debt is stored as 00 00 00, then 0xEF.
    EXPECT_EQ(slice(bytes, 153, 12), (std::vector<std::uint8_t>{0x40, 0x42, 0x0F, 0xAB, 0x01, 0x02,
                                                                0x03, 0xCD, 0, 0, 0, 0xEF}));
    // fame 0x0F0E0D is stored as 0D 0E 0F, then 0x11. The unedited notoriety 1234 (0x04D2) is
    // stored as D2 04 00, then 0x22.
    EXPECT_EQ(slice(bytes, 83, 8),
              (std::vector<std::uint8_t>{0x0D, 0x0E, 0x0F, 0x11, 0xD2, 0x04, 0x00, 0x22}));
}

TEST_F(Tm3SaveTest, LoadThenStoreChangesNoByte)
{
    Tm3Image image;
    image.protagonist().ship(0, 2, "Alpha").ship(4, 5, "Beta");
    const auto path = write(image);
    const auto original = image.bytes();
    // The names "\xB1\xE8" and "Joao" have filler bytes after their terminators.
    ASSERT_NE(original[95 + 3], 0);
    ASSERT_NE(original[114 + 5], 0);

    auto data = load(path);
    ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
    // Even with the fleet written, not one byte may differ from the image.
    EXPECT_EQ(changedRanges(original, readFile(path)), std::vector<ByteRange>{});
}

TEST_F(Tm3SaveTest, UnknownSkillLevelIsStoredBack)
{
    Tm3Image image;
    // The test treats 7 as a level without a known meaning; it must survive a load and a store.
    image.protagonist().u8(kSkillLevel + 3, 7);
    const auto path = write(image);
    auto data = load(path);
    EXPECT_EQ(data.skillLevel[3], 7);
    data.skillLevel[4] = 3;
    ASSERT_EQ(data.Store(false, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[kSkillLevel + 3], 7);
    EXPECT_EQ(bytes[kSkillLevel + 4], 3);
}

TEST_F(Tm3SaveTest, ValuesOutsideTheirFieldAreClamped)
{
    struct Case {
        const char* what;
        void (*set)(Tm3SaveData&);
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // The first fleet entry, where slot 0's ship lies.
    const std::size_t ship = kFleet;
    const std::vector<Case> cases = {
        {"year inside its field", [](Tm3SaveData& d) { d.curYear = 1800; }, 21, {0x08, 0x07}},
        {"year too large", [](Tm3SaveData& d) { d.curYear = 70000; }, 21, {0xFF, 0xFF}},
        {"year negative", [](Tm3SaveData& d) { d.curYear = -1; }, 21, {0x00, 0x00}},
        {"month too large", [](Tm3SaveData& d) { d.curMonth = 256; }, 25, {0xFF}},
        {"day negative: a signed byte keeps it", [](Tm3SaveData& d) { d.curDay = -7; }, 26, {0xF9}},
        {"day below a signed byte", [](Tm3SaveData& d) { d.curDay = -200; }, 26, {0x80}},
        {"ability too large", [](Tm3SaveData& d) { d.ability[4] = 300; }, 49, {0xFF}},
        {"fame too large", [](Tm3SaveData& d) { d.fame = 0x1000000; }, 83, {0xFF, 0xFF, 0xFF}},
        {"debt negative", [](Tm3SaveData& d) { d.debt = -1; }, 161, {0x00, 0x00, 0x00}},
        {"birth year", [](Tm3SaveData& d) { d.birthYear = 65536; }, 149, {0xFF, 0xFF}},
        {"nation 0xFF as read", [](Tm3SaveData& d) { d.nation = -1; }, 139, {0xFF}},
        {"skill level", [](Tm3SaveData& d) { d.skillLevel[26] = 1000; }, 82, {0xFF}},
        {"crew too large",
         [](Tm3SaveData& d) { d.ships[0].crew = 100000; },
         ship + 45,
         {0xFF, 0xFF}},
        {"capacity", [](Tm3SaveData& d) { d.ships[0].maxCapacity = -2; }, ship + 61, {0, 0}},
        {"turrets", [](Tm3SaveData& d) { d.ships[0].turrets = 256; }, ship + 73, {0xFF}},
        {"figurehead 0xFF as read",
         [](Tm3SaveData& d) { d.ships[0].figurehead = -1; },
         ship + 83,
         {0xFF}},
    };
    // Each case uses a fresh image, so earlier stores cannot leak into later checks.
    for (const auto& c : cases) {
        Tm3Image image;
        image.protagonist().ship(0, 1, "A");
        const auto path = write(image);
        auto data = load(path);
        c.set(data);
        // Store(true) is needed because some cases edit ship fields.
        ASSERT_EQ(data.Store(true, SaveSession{}), FileError::None);
        const auto bytes = readFile(path);
        EXPECT_EQ(slice(bytes, c.offset, c.bytes.size()), c.bytes) << c.what;
        // The byte after each field must be unchanged, which shows the clamped value did not spill
        // over.
        EXPECT_EQ(bytes[c.offset + c.bytes.size()], image.bytes()[c.offset + c.bytes.size()])
            << c.what << " overran its field";
    }
}

} // namespace
} // namespace navlore
