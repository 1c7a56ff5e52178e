/*
 * Tests how Side Story saves are read and written. Each test builds a byte image with
 * SideStoryImage, writes it to a temporary folder and reads it with ReadSideStorySave. Most tests
 * then edit the fields of the SideStorySave, write them back with WriteSideStorySave and check
 * exact bytes of the file. Reading picks one of two protagonist records by the fame blocks,
 * falling back to the start marker, and writing keeps the protagonist chosen at read time. Ships
 * are written only when marked touched, and values too large or too small for a field are clamped.
 */
#include "formats/sidestory/SideStorySave.h"

#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace navlore {

namespace {

using namespace test::latfile;
using test::SideStoryImage;
using test::readFile;
using test::slice;
using test::TempDir;

// The fixture's helpers write an image under the format's file name in a temporary folder and read
// it back, so each test goes from bytes to fields and back again.
class SideStorySaveTest : public ::testing::Test {
protected:
    std::string write(const SideStoryImage& image)
    {
        return m_dir.write(test::kSideStory.fileName, image.bytes());
    }

    SideStorySave read(const std::string& path)
    {
        SideStorySave save;
        // This is EXPECT, not ASSERT, so a failed read is reported but the test goes on with
        // whatever was left in save.
        EXPECT_EQ(ReadSideStorySave(path, save), FileError::None);
        return save;
    }

    TempDir m_dir;
};

// With any nonzero byte in exactly one fame block, that block decides the protagonist. With no
// fame in use, marker 8 gives First, marker 4 gives Second and any other marker gives
// Undetermined. When both blocks are in use the result is Undetermined, whatever the marker.
TEST(DetectProtagonistTest, FameBlocksFirstThenTheStartMarker)
{
    struct Case {
        const char* what;
        std::size_t fameByte; // 0 = none
        std::size_t otherFameByte;
        std::uint8_t marker;
        Protagonist expected;
    };
    const Case cases[] = {
        {"first block only", kFameFirst, 0, 4, Protagonist::First},
        {"first block, last byte only", kFameFirst + 5, 0, 0, Protagonist::First},
        {"second block only", kFameSecond + 2, 0, 8, Protagonist::Second},
        {"second block, first byte only", kFameSecond, 0, 0, Protagonist::Second},
        {"neither, marker 8", 0, 0, 8, Protagonist::First},
        {"neither, marker 4", 0, 0, 4, Protagonist::Second},
        {"neither, marker 0", 0, 0, 0, Protagonist::Undetermined},
        {"neither, marker 12", 0, 0, 12, Protagonist::Undetermined},
        {"both blocks", kFameFirst + 1, kFameSecond + 4, 8, Protagonist::Undetermined},
    };
    // Each case starts from a fresh image and always writes the marker, so the cases where the
    // marker is 0 set it explicitly.
    for (const auto& c : cases) {
        SideStoryImage image;
        image.u8(kStartMarker, c.marker);
        if (c.fameByte)
            image.u8(c.fameByte, 1);
        if (c.otherFameByte)
            image.u8(c.otherFameByte, 0x80);
        EXPECT_EQ(DetectProtagonist(SaveImage(image.bytes())), c.expected) << c.what;
    }
}

TEST(CannonCodeTest, CodesAndIndexes)
{
    // Codes 17..24 map to cannon types 0..7, and every other code, below or above that range, maps
    // to 8, which means no cannon.
    EXPECT_EQ(cannonTypeFromCode(17), 0);
    EXPECT_EQ(cannonTypeFromCode(24), 7);
    EXPECT_EQ(cannonTypeFromCode(16), 8);
    EXPECT_EQ(cannonTypeFromCode(25), 8);
    EXPECT_EQ(cannonTypeFromCode(0), 8);
    // The reverse mapping turns 8 and any type outside 0..7, such as -1, into code 25.
    EXPECT_EQ(cannonCodeFromType(0), 17);
    EXPECT_EQ(cannonCodeFromType(7), 24);
    EXPECT_EQ(cannonCodeFromType(8), 25);
    EXPECT_EQ(cannonCodeFromType(-1), 25);
}

class ProtagonistRecordTest : public SideStorySaveTest,
                              public ::testing::WithParamInterface<Protagonist> {
protected:
    // The two records sit 27 bytes apart. Each protagonist's fames are three little-endian u16
    // values (trade, pirate, adventure) in a six-byte block.
    std::size_t record() const { return GetParam() == Protagonist::First ? 3201 : 3228; }
    std::size_t otherRecord() const { return GetParam() == Protagonist::First ? 3228 : 3201; }
    std::size_t fame() const { return GetParam() == Protagonist::First ? 6471 : 6485; }
};

TEST_P(ProtagonistRecordTest, ReadsThePlayedRecord)
{
    auto image = SideStoryImage::playing(GetParam());
    const auto p = record();
    // Record layout: seven ability bytes in the order leadership to swordsmanship, p+8 sail level,
    // p+9 battle level, p+10 and p+12 sail and battle experience as u16, p+14 age.
    for (std::size_t i = 0; i < 7; ++i)
        image.u8(p + i, static_cast<std::uint8_t>(10 + i));
    image.u8(p + 8, 21).u8(p + 9, 22).u16(p + 10, 9999).u16(p + 12, 300).u8(p + 14, 33);
    image.u16(fame(), 50000).u16(fame() + 2, 1).u16(fame() + 4, 0x0102);
    // Money is a four-byte little-endian value at 6463, shared by both records. Four 0xFF bytes
    // read as 4294967295, so the value is read unsigned.
    image.u8(6463, 0xFF).u8(6464, 0xFF).u8(6465, 0xFF).u8(6466, 0xFF);
    // The names are compared as raw bytes, so they come back with no conversion of encoding.
    image.text(6437, "\xC8\xAB\xB1\xE6\xB5\xBF").text(6450, "Ab");
    const auto save = read(write(image));

    EXPECT_EQ(save.protagonist, GetParam());
    EXPECT_EQ(save.leadership, 10);
    EXPECT_EQ(save.seamanship, 11);
    EXPECT_EQ(save.knowledge, 12);
    EXPECT_EQ(save.charm, 13);
    EXPECT_EQ(save.intuition, 14);
    EXPECT_EQ(save.courage, 15);
    EXPECT_EQ(save.swordsmanship, 16);
    EXPECT_EQ(save.sailLevel, 21);
    EXPECT_EQ(save.battleLevel, 22);
    EXPECT_EQ(save.sailExp, 9999);
    EXPECT_EQ(save.battleExp, 300);
    EXPECT_EQ(save.age, 33);
    EXPECT_EQ(save.money, 4294967295LL);
    EXPECT_EQ(save.tradeFame, 50000);
    EXPECT_EQ(save.pirateFame, 1);
    EXPECT_EQ(save.adventureFame, 0x0102);
    EXPECT_EQ(save.name1, "\xC8\xAB\xB1\xE6\xB5\xBF");
    EXPECT_EQ(save.name2, "Ab");
    // A learnAll of -1 after reading means "not chosen". The learn-all byte is written only once
    // the field is set to 0 (see LearnAllIsWrittenOnlyWhenChosen).
    EXPECT_EQ(save.learnAll, -1);
}

TEST_P(ProtagonistRecordTest, WritesThePlayedRecordOnly)
{
    const auto image = SideStoryImage::playing(GetParam());
    const auto path = write(image);
    auto save = read(path);
    save.leadership = 1;
    save.swordsmanship = 7;
    save.sailLevel = 8;
    save.battleLevel = 9;
    save.sailExp = 9999;
    save.battleExp = 12000;
    save.age = 40;
    save.money = 65537;
    save.tradeFame = 0x0201;
    save.pirateFame = 0x0403;
    save.adventureFame = 0x0605;
    save.learnAll = 0;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);

    const auto p = record();
    EXPECT_EQ(bytes[p], 1);
    EXPECT_EQ(bytes[p + 6], 7);
    // Worked values: 9999 is 0x270F and is written as 0F 27; 12000 is 0x2EE0 and is written as E0
    // 2E.
    EXPECT_EQ(slice(bytes, p + 8, 6), (std::vector<std::uint8_t>{8, 9, 0x0F, 0x27, 0xE0, 0x2E}));
    EXPECT_EQ(bytes[p + 14], 40);
    // Setting learnAll to 0 writes 0x1F at the record's offset 20.
    EXPECT_EQ(bytes[p + 20], 0x1F);
    // 65537 is 0x00010001, so it is written as 01 00 01 00.
    EXPECT_EQ(slice(bytes, 6463, 4), (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x00}));
    EXPECT_EQ(slice(bytes, fame(), 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));

    // Nothing else of the protagonist block moved: not the other record, not the bytes between.
    for (const auto& range : changedRanges(image.bytes(), bytes)) {
        // Every changed range must fit wholly inside the played record's 21 bytes, its six fame
        // bytes or the four money bytes, so the other protagonist's record never changes.
        const bool inRecord = range.offset >= p && range.offset + range.length <= p + 21;
        const bool inFame = range.offset >= fame() && range.offset + range.length <= fame() + 6;
        const bool inMoney = range.offset >= 6463 && range.offset + range.length <= 6467;
        EXPECT_TRUE(inRecord || inFame || inMoney) << "changed " << range.offset;
    }
    // p+7, p+15 and p+19 lie inside the record but hold none of the edited fields, and p+21 is the
    // first byte after it. All four must keep their old values.
    for (const auto offset : {p + 7, p + 15, p + 19, p + 21})
        EXPECT_EQ(bytes[offset], image.bytes()[offset]) << offset;
}

INSTANTIATE_TEST_SUITE_P(BothProtagonists, ProtagonistRecordTest,
                         ::testing::Values(Protagonist::First, Protagonist::Second),
                         [](const auto& param) {
                             return param.param == Protagonist::First ? "First" : "Second";
                         });

// The default image has no fame in use, so marker 4 alone chooses the second record at 3228.
// Learn-all then lands at 3228+20 = 3248, and the first record's byte at 3221 is left alone.
TEST_F(SideStorySaveTest, StartMarkerChoosesTheRecordWhenNoFameIsInUse)
{
    SideStoryImage image;
    image.u8(kStartMarker, 4).u8(3228, 77).u8(3201, 11);
    const auto path = write(image);
    auto save = read(path);
    EXPECT_EQ(save.protagonist, Protagonist::Second);
    EXPECT_EQ(save.leadership, 77);
    save.learnAll = 0;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[3248], 0x1F);
    EXPECT_EQ(bytes[3221], image.bytes()[3221]);
}

TEST_F(SideStorySaveTest, LargeMoneyIsWrittenInFourBytes)
{
    const auto path = write(SideStoryImage::playing(Protagonist::First));
    auto save = read(path);
    save.money = 100000000;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    // 100000000 is 0x05F5E100, so its little-endian bytes are 00 E1 F5 05.
    EXPECT_EQ(slice(readFile(path), 6463, 4), (std::vector<std::uint8_t>{0x00, 0xE1, 0xF5, 0x05}));
}

TEST_F(SideStorySaveTest, ReadsShipsAndTheirTableEntries)
{
    auto image = SideStoryImage::playing(Protagonist::First);
    // The ship helper takes the slot, the table entry, the ship type, the cannon code and the
    // name. For example, slot 1 uses code 20, which reads back as cannon type 3.
    image.ship(0, 3, 10, 0, "Victoria").ship(1, 7, 24, 20, "\xB0\xFC\xBC\xB1");
    image.ship(2, 39, 25, 17, "Ghost").ship(3, 40, 0, 24, "");
    // Type 24's entry in the ship-type table supplies the maxima that are read into shipTypes[24].
    image.u16(type(24) + kTypeMaxCapacity, 32000).u8(type(24) + kTypeRequiredCrew, 90);
    image.u8(type(24) + kTypeMaxTurning, 5).u8(type(24) + kTypeMaxPropulsion, 6);
    const auto save = read(write(image));

    const auto& first = save.ships[0];
    EXPECT_EQ(first.name, "Victoria");
    EXPECT_EQ(first.shipType, 10);
    EXPECT_EQ(first.tableIndex, 3);
    // The remaining values checked for this ship are the helper's defaults for a slot and its
    // entry.
    EXPECT_EQ(first.cannonType, 8) << "code 0 is no cannon";
    EXPECT_EQ(first.crew, 40);
    EXPECT_EQ(first.durability, 50);
    EXPECT_EQ(first.maxDurability, 60);
    EXPECT_EQ(first.turning, 7);
    EXPECT_EQ(first.propulsion, 8);
    EXPECT_EQ(first.cannons, 9);
    EXPECT_EQ(first.maxCannons, 24);
    EXPECT_EQ(first.maxCrew, 300);
    EXPECT_EQ(first.maxCargo, 900);
    EXPECT_EQ(first.touched, -1);

    EXPECT_EQ(save.ships[1].shipType, 24);
    EXPECT_EQ(save.ships[1].cannonType, 3);
    EXPECT_EQ(save.ships[1].name, "\xB0\xFC\xBC\xB1");

    // Entry 39 holds no valid type; slot 3 points past the table.
    for (const std::size_t s : {2u, 3u}) {
        EXPECT_EQ(save.ships[s].shipType, -1) << s;
        EXPECT_EQ(save.ships[s].maxCannons, 0) << s;
        EXPECT_EQ(save.ships[s].maxCrew, 0) << s;
        EXPECT_EQ(save.ships[s].maxCargo, 0) << s;
        EXPECT_EQ(save.ships[s].name, "") << s;
    }
    // The cannon code lives in the slot, so it is still read when the entry is unusable: code 17
    // gives 0 and code 24 gives 7.
    EXPECT_EQ(save.ships[2].cannonType, 0);
    EXPECT_EQ(save.ships[3].cannonType, 7);
    // Slot 4 is never set by the image, and it reads with table index 255.
    EXPECT_EQ(save.ships[4].tableIndex, 255);

    const auto& type = save.shipTypes[24];
    EXPECT_EQ(type.maxTurning, 5);
    EXPECT_EQ(type.maxPropulsion, 6);
    EXPECT_EQ(type.requiredCrew, 90);
    EXPECT_EQ(type.maxCapacity, 32000);
}

TEST_F(SideStorySaveTest, OpeningAndSavingChangesNothing)
{
    auto image = SideStoryImage::playing(Protagonist::Second);
    // The save is round-tripped with an entry holding no valid type and an index of 200, well past
    // the table. Neither may disturb a single byte.
    image.ship(0, 3, 10, 0, "Victoria").ship(1, 39, 30, 99, "Odd").ship(2, 200, 0, 20, "");
    const auto path = write(image);
    auto save = read(path);
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    EXPECT_EQ(readFile(path), image.bytes());
}

TEST_F(SideStorySaveTest, OnlyTouchedShipsAreWritten)
{
    auto image = SideStoryImage::playing(Protagonist::First);
    image.ship(0, 3, 10, 0, "Victoria").ship(1, 5, 11, 18, "Trinidad");
    const auto path = write(image);
    auto save = read(path);
    // Every ship is edited in memory, but only slot 0 is marked touched. Slot 1 must still be
    // written back exactly as it was read.
    for (auto& ship : save.ships) {
        ship.crew = 999;
        ship.maxCrew = 999;
    }
    save.ships[0].touched = 1;
    save.ships[0].name = "Renamed";
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);

    // Slot layout: u16 crew (999 becomes E7 03), then durability, max durability, turning,
    // propulsion, cannons, table index and cannon code, one byte each.
    EXPECT_EQ(slice(bytes, slot(0), 9),
              (std::vector<std::uint8_t>{0xE7, 0x03, 50, 60, 7, 8, 9, 3, 0}))
        << "untouched values go back as read, the cannon code 0 (shown as none) included";
    // From entry offset 15: type, a byte that is not written, max cannons, u16 max crew (999) and
    // u16 max cargo (900 is 0x0384).
    EXPECT_EQ(
        slice(bytes, entry(3) + 15, 7),
        (std::vector<std::uint8_t>{10, image.bytes()[entry(3) + 16], 24, 0xE7, 0x03, 0x84, 0x03}));
    EXPECT_EQ(slice(bytes, entry(3), 15), slice(image.bytes(), entry(3), 15))
        << "the ship's name is never written";
    // This covers the nine slots after slot 0, at nine bytes each.
    EXPECT_EQ(slice(bytes, slot(1), 9 * 9), slice(image.bytes(), slot(1), 9 * 9));
    EXPECT_EQ(slice(bytes, entry(5), 22), slice(image.bytes(), entry(5), 22));
}

// A slot's cannon code is rewritten only when the cannon type differs from the one the code
// stands for: codes outside 17..24 all stand for "none" and stay as they are.
TEST_F(SideStorySaveTest, CannonCodeChangesOnlyWithTheCannonType)
{
    struct Case {
        int fileCode;
        int cannonType;
        int written;
    };
    // Codes 0, 25 and 200 stand for type 8 and stay unchanged. Code 20 already stands for type 3
    // and stays 20. A real change writes 17 plus the type, or 25 for none; for example code 255
    // with type 2 becomes 19.
    const Case cases[] = {
        {0, 8, 0},  {25, 8, 25}, {200, 8, 200}, {20, 3, 20},
        {0, 0, 17}, {20, 7, 24}, {20, 8, 25},   {255, 2, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileCode) + " as type " + std::to_string(c.cannonType));
        auto image = SideStoryImage::playing(Protagonist::First);
        image.ship(0, 3, 10, c.fileCode, "Victoria");
        const auto path = write(image);
        auto save = read(path);
        save.ships[0].touched = 1;
        save.ships[0].cannonType = c.cannonType;
        ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
        // 6542 is slot 0, and offset 8 within a slot is its cannon code.
        EXPECT_EQ(readFile(path)[6542 + 8], c.written);
    }
}

TEST_F(SideStorySaveTest, TypedShipWritesItsEntryAndUntypedShipDoesNot)
{
    auto image = SideStoryImage::playing(Protagonist::First);
    image.ship(0, 6, 30, 17, "NoType").ship(1, 8, 30, 17, "NoTypeEither");
    const auto path = write(image);
    auto save = read(path);
    // Type 30 in the entry is not a valid type, so the ship reads with shipType -1.
    ASSERT_EQ(save.ships[0].shipType, -1);
    save.ships[0].touched = 1;
    save.ships[0].shipType = 5; // given a type in the editor
    save.ships[0].maxCannons = 12;
    save.ships[1].touched = 1; // still without a type
    save.ships[1].maxCannons = 12;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[entry(6) + kEntryType], 5);
    EXPECT_EQ(bytes[entry(6) + kEntryMaxCannons], 12);
    // Slot 1 is touched and its max cannons changed, but without a type its whole 22-byte entry
    // stays as it was.
    EXPECT_EQ(slice(bytes, entry(8), 22), slice(image.bytes(), entry(8), 22));
}

TEST_F(SideStorySaveTest, TheLaterOfTwoSlotsSharingAnEntryWins)
{
    auto image = SideStoryImage::playing(Protagonist::First);
    // Slots 2 and 7 both point at entry 5.
    image.ship(2, 5, 4, 17, "Shared").ship(7, 5, 4, 17, "Shared");
    const auto path = write(image);
    auto save = read(path);
    EXPECT_EQ(save.ships[2].maxCrew, 300);
    EXPECT_EQ(save.ships[7].maxCrew, 300);
    save.ships[2].touched = save.ships[7].touched = 1;
    save.ships[2].maxCrew = 0x0111;
    save.ships[7].maxCrew = 0x0222;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    // Slots are written in order, so slot 7's 0x0222 overwrites slot 2's 0x0111 and the entry ends
    // up holding 22 02.
    EXPECT_EQ(slice(readFile(path), entry(5) + kEntryMaxCrew, 2),
              (std::vector<std::uint8_t>{0x22, 0x02}));
}

TEST_F(SideStorySaveTest, ShipTypesAreAlwaysWrittenAroundTheUnusedByte)
{
    const auto image = SideStoryImage::playing(Protagonist::First);
    const auto path = write(image);
    auto save = read(path);
    // The fields are max turning, max propulsion, required crew and max capacity. In the file they
    // sit at offsets 0, 1, 3 and 4..5 around an unused byte at 2. They are written even though no
    // ship is touched.
    save.shipTypes[0] = {1, 2, 3, 0x0504};
    save.shipTypes[24] = {9, 8, 7, 0x0A0B};
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    const auto bytes = readFile(path);
    EXPECT_EQ(slice(bytes, type(0), 7),
              (std::vector<std::uint8_t>{1, 2, image.bytes()[type(0) + 2], 3, 4, 5,
                                         image.bytes()[type(0) + 6]}));
    EXPECT_EQ(slice(bytes, type(24), 6),
              (std::vector<std::uint8_t>{9, 8, image.bytes()[type(24) + 2], 7, 0x0B, 0x0A}));
}

TEST_F(SideStorySaveTest, LearnAllIsWrittenOnlyWhenChosen)
{
    const auto image = SideStoryImage::playing(Protagonist::First);
    const auto path = write(image);
    auto save = read(path);
    // With learnAll still -1 from the read, saving leaves byte 3221 unchanged.
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    EXPECT_EQ(readFile(path)[3221], image.bytes()[3221]);
    save.learnAll = 0;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    EXPECT_EQ(readFile(path)[3221], 0x1F);
    EXPECT_EQ(readFile(path)[3248], image.bytes()[3248]);
}

TEST_F(SideStorySaveTest, ZeroedFamesDoNotMoveLaterSavesToTheOtherRecord)
{
    // Plays the first protagonist by its fames; the start marker would name the second.
    auto image = SideStoryImage::playing(Protagonist::First);
    image.u8(kStartMarker, 4);
    const auto path = write(image);
    auto save = read(path);
    ASSERT_EQ(save.protagonist, Protagonist::First);

    // Zeroing all three fames leaves the first fame block empty. The file alone then points at the
    // second record through marker 4.
    save.tradeFame = save.pirateFame = save.adventureFame = 0;
    save.leadership = 77;
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    auto bytes = readFile(path);
    ASSERT_EQ(slice(bytes, kFameFirst, 6), std::vector<std::uint8_t>(6, 0));
    ASSERT_EQ(DetectProtagonist(SaveImage(bytes)), Protagonist::Second)
        << "the file alone now names the other protagonist";

    save.leadership = 88;
    save.tradeFame = 5;
    // A second save from the same SaveSave still uses the protagonist chosen at read time, so the
    // write goes to 3201 and the first fame block, while the second record and its fames stay
    // untouched.
    ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None);
    bytes = readFile(path);
    EXPECT_EQ(bytes[3201], 88);
    EXPECT_EQ(bytes[kFameFirst], 5);
    EXPECT_EQ(bytes[3228], image.bytes()[3228]);
    EXPECT_EQ(slice(bytes, kFameSecond, 6), std::vector<std::uint8_t>(6, 0));
}

TEST_F(SideStorySaveTest, ValuesOutsideTheirFieldAreClamped)
{
    struct Case {
        const char* what;
        void (*set)(SideStorySave&);
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"ability too large", [](SideStorySave& s) { s.charm = 256; }, 3204, {0xFF}},
        {"ability negative", [](SideStorySave& s) { s.courage = -1; }, 3206, {0x00}},
        {"experience too large", [](SideStorySave& s) { s.battleExp = 65536; }, 3213, {0xFF, 0xFF}},
        {"experience inside", [](SideStorySave& s) { s.sailExp = 12000; }, 3211, {0xE0, 0x2E}},
        {"age", [](SideStorySave& s) { s.age = 1000; }, 3215, {0xFF}},
        {"money negative", [](SideStorySave& s) { s.money = -1; }, 6463, {0, 0, 0, 0}},
        {"money too large",
         [](SideStorySave& s) { s.money = 5000000000LL; },
         6463,
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"fame negative", [](SideStorySave& s) { s.adventureFame = -9; }, 6475, {0, 0}},
        {"fame too large", [](SideStorySave& s) { s.tradeFame = 70000; }, 6471, {0xFF, 0xFF}},
        {"ship crew", [](SideStorySave& s) { s.ships[0].crew = 70000; }, 6542, {0xFF, 0xFF}},
        {"ship cannons", [](SideStorySave& s) { s.ships[0].cannons = -3; }, 6548, {0x00}},
        {"entry max crew",
         [](SideStorySave& s) { s.ships[0].maxCrew = 1 << 20; },
         16306 + 18,
         {0xFF, 0xFF}},
        {"type capacity",
         [](SideStorySave& s) { s.shipTypes[3].maxCapacity = -5; },
         15924 + 40,
         {0, 0}},
        {"type turning",
         [](SideStorySave& s) { s.shipTypes[3].maxTurning = 999; },
         15924 + 36,
         {0xFF}},
    };
    for (const auto& c : cases) {
        auto image = SideStoryImage::playing(Protagonist::First);
        // With every fame zero, marker 8 still selects the first protagonist. The fame cases
        // therefore show whether the clamped value is written to that block.
        image.u16(kFameFirst, 0).u16(kFameFirst + 2, 0).u16(kFameFirst + 4, 0).u8(kStartMarker, 8);
        // Slot 0 points at entry 0, so the "entry max crew" case lands at entry 0 plus 18.
        image.ship(0, 0, 1, 17, "A");
        const auto path = write(image);
        auto save = read(path);
        save.ships[0].touched = 1;
        c.set(save);
        ASSERT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::None) << c.what;
        const auto bytes = readFile(path);
        EXPECT_EQ(slice(bytes, c.offset, c.bytes.size()), c.bytes) << c.what;
        // The byte just after each field must be unchanged, which shows a clamped value never
        // spills into its neighbour.
        EXPECT_EQ(bytes[c.offset + c.bytes.size()], image.bytes()[c.offset + c.bytes.size()])
            << c.what << " overran its field";
    }
}

// The refusals every format shares are in tests/reliability/FormatContractTest.cpp; this one is
// the Side Story's own.
TEST_F(SideStorySaveTest, WriteRefusesAnUndeterminedProtagonistAndWritesNothing)
{
    const auto image = SideStoryImage::playing(Protagonist::First);
    const auto path = write(image);
    auto save = read(path);
    save.leadership = 1;
    save.learnAll = 0;
    // Refusing an Undetermined protagonist must happen before any edit reaches the file. The bytes
    // are compared whole even though leadership and learnAll were changed.
    save.protagonist = Protagonist::Undetermined;
    EXPECT_EQ(WriteSideStorySave(path, save, SaveSession{}), FileError::UnknownVariant);
    EXPECT_EQ(readFile(path), image.bytes());
}

} // namespace
} // namespace navlore
