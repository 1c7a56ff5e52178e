// Properties of load and save over many generated saves of each format: a save with nothing
// edited changes no byte, and each edit writes exactly the bytes of the fields it names, holding
// the value it was given.

#include "tests/reliability/SaveGenerators.h"
#include "tests/support/SaveFields.h"

#include "formats/sidestory/SideStorySave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::TempDir;

// Each property below runs this many seeds per format; in checkEdits seed % 4 then gives 38 saves
// with no edit and 37 or 38 with each of one, two and three edits.
constexpr int kImagesPerFormat = 150;

// The file a save must leave, built up edit by edit in the test's own terms.
class Expected final {
public:
    // Starts from what a save with nothing edited leaves.
    Expected(const SaveFormat& format, const Bytes& file)
        : m_file(&file), m_image(savedWithoutEdits(format, file))
    {}
    // These four set the expected image through SaveImage's own writers, each writing the number
    // of bytes its name gives.
    void u8(std::size_t at, std::uint32_t v) { m_image.putU8(at, v); }
    void u16(std::size_t at, std::uint32_t v) { m_image.putU16(at, v); }
    void u24(std::size_t at, std::uint32_t v) { m_image.putU24(at, v); }
    void u32(std::size_t at, std::uint32_t v) { m_image.putU32(at, v); }
    // A name of n bytes: its bytes, then zeros through the terminator byte when n < width; a
    // name of the full width leaves the terminator byte as the file had it. A name equal to the
    // text the file holds at `readAt` (the field itself, or for a header copy the protagonist
    // block) changes nothing.
    void text(std::size_t at, std::size_t width, const std::string& name)
    {
        // For a field edited in place, the text to compare against is the field's own.
        text(at, width, name, at);
    }
    // readAt lets one field's expectation be judged by another's text: a Tallomar 4 header copy
    // passes its protagonist block.
    void text(std::size_t at, std::size_t width, const std::string& name, std::size_t readAt)
    {
        // The comparison reads the generated file, not m_image, so an earlier edit in the same
        // round does not change what counts as unchanged.
        if (SaveImage(*m_file).text(readAt, width) == name)
            return;
        m_image.putBytes(at, name);
        // Example: width 18 and a 5-byte name write the name at at..at+4 and zeros at at+5 through
        // at+18, the terminator included; a name of 18 bytes runs no iteration.
        for (std::size_t i = name.size(); name.size() < width && i <= width; ++i)
            m_image.putU8(at + i, 0);
        // A full-width name has no terminator of its own, so the byte after it must stay as
        // generated.
        if (name.size() >= width)
            m_image.putU8(at + width, (*m_file)[at + width]);
    }
    const Bytes& bytes() const { return m_image.bytes(); }

private:
    // Points at the caller's generated file, which must outlive this object; copies made for trial
    // edits share the pointer.
    const Bytes* m_file;
    // Begins as the save with nothing edited, and each accepted edit writes over it.
    SaveImage m_image;
};

// One kind of edit: changes the working copy the way an editor would and writes into `expected`
// the bytes the save must then hold. Returns the record it touched ("character 5"); edits of one
// round touch distinct records, so their expectations never overlap.
template <class WorkingCopy>
using Edit = std::function<std::string(WorkingCopy&, const Bytes& file, Rng&, Expected&)>;

// Runs 0..3 random edits on each generated save of format, whose working copy is a WorkingCopy,
// through the format's load and save as the registry gives them.
template <class WorkingCopy>
void checkEdits(const SaveFormat& format, const std::vector<Edit<WorkingCopy>>& edits)
{
    // One folder for all seeds; every seed writes the same file name, so each round overwrites the
    // last save.
    TempDir dir;
    for (int seed = 0; seed < kImagesPerFormat; ++seed) {
        // Multiplier and format index give each format and seed its own stream: seed 2 of the
        // format at index 1 starts from 15839.
        Rng rng(static_cast<std::uint64_t>(seed) * 7919 + test::formatIndex(format));
        const Bytes file = generateSave(format, rng);
        const auto path = dir.write("save", file);
        // A generated save must have known fields; the field names go to sameBytes with the two
        // images.
        const auto fields = writtenFields(format, file);
        ASSERT_FALSE(fields.empty()) << format.id << " seed " << seed;

        const auto copy = format.newWorkingCopy();
        // The working copy is loaded from disk, not from the bytes in memory, so the edits start
        // from what load produced.
        ASSERT_EQ(copy->load(path), FileError::None) << format.id << " seed " << seed;
        WorkingCopy& wc = *copy->template get<WorkingCopy>();
        Expected expected(format, file);
        std::set<std::string> touched;
        std::string done;
        // Seed 7 asks for 3 distinct records, seed 8 for none.
        const int count = seed % 4; // every fourth save is saved with nothing edited
        // Duplicate records and edits that find nothing to change are retried, at most 20 times in
        // all, so a save with few records can end with fewer edits than asked for.
        for (int tries = 0; static_cast<int>(touched.size()) < count && tries < 20; ++tries) {
            // Each edit runs on copies; a rejected edit is dropped with its expectation, though it
            // still used up random numbers.
            WorkingCopy trial = wc;
            Expected trialExpected = expected;
            const auto& edit = edits[rng.below(static_cast<std::uint32_t>(edits.size()))];
            const auto record = edit(trial, file, rng, trialExpected);
            // An empty record means the edit found nothing to do; a record already touched would
            // let two expectations write the same bytes.
            if (record.empty() || !touched.insert(record).second)
                continue;
            wc = std::move(trial);
            expected = std::move(trialExpected);
            // Lists the accepted records for the failure message, in the order they ran.
            done += " [" + record + "]";
        }
        // A default session is used, so no added step runs before the write.
        ASSERT_EQ(copy->save(path, SaveSession{}), FileError::None)
            << format.id << " seed " << seed;
        // The whole file as read back must equal the expected image built from the unedited save
        // plus each accepted edit.
        EXPECT_TRUE(test::sameBytes(expected.bytes(), readFile(path), fieldNames(fields)))
            << format.id << " seed " << seed << ", edits:" << done;
    }
}

// A plain open and save of each generated save leaves the file exactly as it was, though the
// games leave old bytes after a name's terminator (the generators put random ones there, and in
// Tallomar 4 header copies that do not match the names).
void checkPlainOpenAndSave(const SaveFormat& format,
                           const std::vector<std::pair<std::size_t, std::size_t>>& names)
{
    // Every failure of this format's loop carries the format id.
    SCOPED_TRACE(std::string(format.id));
    TempDir dir;
    // Counted so the test can show that stale bytes after terminators were really exercised, not
    // only zero padding.
    int padded = 0; // saves with a non-zero byte after some name's terminator
    for (int seed = 0; seed < kImagesPerFormat; ++seed) {
        // A different multiplier from checkEdits, so this property sees other images of the same
        // format.
        Rng rng(static_cast<std::uint64_t>(seed) * 104729 + test::formatIndex(format));
        const Bytes file = generateSave(format, rng);
        const SaveImage image(file);
        for (const auto& [at, width] : names) {
            // The text read stops at its terminator or at width, so n is at most width.
            const auto n = image.text(at, width).size();
            bool any = false;
            // Example: a Tallomar 3 name at 95 of width 18 holding 5 bytes checks 101 through 113,
            // everything after its terminator at 100 up to the field's last terminator byte.
            for (auto i = at + n + 1; i <= at + width; ++i)
                any = any || image.u8(i) != 0;
            // A full-width name leaves no byte after its terminator inside the field, so only
            // shorter names count; break counts each save at most once.
            if (n < width && any) {
                ++padded;
                break;
            }
        }
        const auto path = dir.write("save", file);
        const auto wc = format.newWorkingCopy();
        // Load and save use the same path, so the save overwrites the file it came from.
        ASSERT_EQ(wc->load(path), FileError::None) << "seed " << seed;
        ASSERT_EQ(wc->save(path, SaveSession{}), FileError::None) << "seed " << seed;
        EXPECT_TRUE(test::sameBytes(file, readFile(path))) << "seed " << seed;
    }
    // A format with no name fields has nothing to pad, so the count is only checked where names
    // exist; more than 75 of 150 saves must have stale bytes.
    if (!names.empty()) {
        EXPECT_GT(padded, kImagesPerFormat / 2);
    }
}

// In the Tallomar 4 list the first three names lie 17 bytes apart, 16 of text and one terminator.
TEST(SaveProperty, PlainOpenAndSaveChangesNoByte)
{
    // Name fields as (start, text width): the terminator byte lies at start + width.
    const std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> names = {
        {"tm4", {{13871, 16}, {13888, 16}, {13905, 16}, {13924, 18}}},
        {"tm3", {{95, 18}, {114, 18}}},
        {"sidestory", {}}, // its names are never written
    };
    // map::at throws for a format id missing from the table, which fails the test instead of
    // silently skipping that format.
    for (const auto* format : saveFormats())
        checkPlainOpenAndSave(*format, names.at(std::string(format->id)));
}

// --- Tallomar 4 ------------------------------------------------------------------------------

// Offsets of the file layout as the tests write them out (tests/support/Tm4File.h).
const test::tm4file::Variant& variantOf(const Tm4WorkingCopy& wc)
{
    // The variant read at load picks the offsets, so edits aim at the layout the loaded file uses.
    return test::tm4file::variant(wc.m_nVariant);
}

std::size_t characterAt(const Tm4WorkingCopy& wc, int k)
{
    return test::tm4file::characterRecord(wc.m_nVariant, k);
}

// checkEdits picks among these by index with rng.below, so every kind is equally likely.
std::vector<Edit<Tm4WorkingCopy>> tm4Edits()
{
    using WC = Tm4WorkingCopy;
    using namespace test::tm4file;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The flag is written as a single byte holding 0 or 1.
            wc.m_nPairFlag = rng.between(0, 1);
            e.u8(kPairFlag, static_cast<std::uint32_t>(wc.m_nPairFlag));
            return std::string("pair flag");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The bound keeps the money within both int and uint32, so the cast changes no value.
            wc.m_lMoney = rng.between(0, 99999999);
            e.u32(variantOf(wc).money, static_cast<std::uint32_t>(wc.m_lMoney));
            return std::string("money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            struct Name {
                std::string WC::*member;
                std::size_t header, block;
            };
            // Each name has a header copy and a protagonist block copy; the edit must write both.
            static const Name names[] = {
                {&WC::m_strFirstName, kHeaderFirstName, kFirstName},
                {&WC::m_strMiddleName, kHeaderMiddleName, kMiddleName},
                {&WC::m_strFamilyName, kHeaderFamilyName, kFamilyName},
            };
            // rng.below(3) indexes the three entries directly.
            const auto& name = names[rng.below(3)];
            wc.*name.member = randomName(rng, kNameWidth);
            // The header copy is judged against the block's text, so a name equal to the block
            // leaves the header as generated even when the header held something else.
            e.text(name.header, kNameWidth, wc.*name.member, name.block);
            e.text(name.block, kNameWidth, wc.*name.member);
            // Keyed by the block offset, so the same name twice in one round is rejected while two
            // different names are accepted.
            return "name " + std::to_string(name.block);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.m_strFactionName = randomName(rng, kFactionNameWidth);
            e.text(kFactionName, kFactionNameWidth, wc.m_strFactionName);
            return std::string("faction name");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The character mode's apply: abilities capped at 100, equipment, mood.
            const int k = rng.between(0, kCharacters - 1);
            // The three character edits all return "character k", so at most one of them touches a
            // given character per round.
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const auto at = characterAt(wc, k);
            // Six abilities sit at at+2 through at+7, below the level points at at+8.
            const int a = rng.between(0, 6 - 1);
            c.abilities[static_cast<std::size_t>(a)] = rng.between(0, 100);
            e.u8(at + 2 + a, c.abilities[static_cast<std::size_t>(a)]);
            const int q = rng.between(0, 5 - 1);
            // One time in five the equipment takes 209; otherwise any of 0 through 207.
            c.equipment[static_cast<std::size_t>(q)] = rng.chance(20) ? 209 : rng.between(0, 207);
            e.u8(at + 20 + q, c.equipment[static_cast<std::size_t>(q)]);
            c.mood = rng.between(0, 4);
            e.u8(at + 19, c.mood);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // A level chosen: both level points written.
            const int k = rng.between(0, kCharacters - 1);
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const auto at = characterAt(wc, k);
            // levelPending marks the character so that save writes both points, 4 bytes each at
            // at+8 and at+12.
            c.levelPoints = {rng.next(), rng.next()};
            c.levelPending = true;
            e.u32(at + 8, c.levelPoints[0]);
            e.u32(at + 12, c.levelPoints[1]);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Recruited or set free: the two pairs that are written.
            const int k = rng.between(0, kCharacters - 1);
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const bool recruit = rng.chance(50);
            c.masterId = recruit ? variantOf(wc).ownFaction : 26; // 26: no faction
            c.recruitState = recruit ? 2 : 0;                     // 2 serving, 0 free
            const auto at = characterAt(wc, k);
            // Master id and recruit state are the first two bytes of the record.
            e.u8(at, c.masterId);
            e.u8(at + 1, c.recruitState);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The fleet mode's apply: type (with the rig of a class rise), sails, cannon,
            // durability capped at 999.
            if (wc.m_nShipCount == 0)
                return std::string();
            const int s = rng.between(0, wc.m_nShipCount - 1);
            auto& ship = wc.m_ships[static_cast<std::size_t>(s)];
            // Ships sit in random slots, so the slot's file position comes from the loaded ship,
            // not from its index.
            const auto slot = static_cast<std::size_t>(ship.fileOffset);
            ship.type = rng.between(0, kShipTypes - 1);
            // newMastClass is taken from the test's own class table, which decides the rig bytes
            // expected below.
            ship.newMastClass = test::tm4file::mastClass(ship.type);
            e.u8(slot + 20, ship.type);
            for (int i = 0; i < 3; ++i) {
                ship.sails[static_cast<std::size_t>(i)] = rng.between(0, 7);
                e.u8(slot + 21 + i, ship.sails[static_cast<std::size_t>(i)]);
            }
            ship.cannon = rng.between(0, 9);
            e.u8(slot + 57, ship.cannon);
            ship.durability = rng.between(0, 999);
            // Durability is two bytes at slot+59, after the single cannon byte at slot+57.
            e.u16(slot + 59, ship.durability);
            // The rig tables apply only when the class rises; a rise from 1 to 3 writes both, and
            // where they share an offset the second table's value is expected.
            if (ship.mastClass == 1 && ship.newMastClass >= 2)
                for (const auto& [offset, value] : kRigOneToTwo)
                    e.u8(slot + offset, value);
            if (ship.mastClass <= 2 && ship.newMastClass == 3)
                for (const auto& [offset, value] : kRigTwoToThree)
                    e.u8(slot + offset, value);
            return "ship " + std::to_string(s);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The city mode's apply: values capped at 9999, investments at 999999, shares.
            const int i = rng.between(0, kCities - 1);
            auto& city = wc.m_cities[static_cast<std::size_t>(i)];
            // City records come from the test layout by city index.
            const auto at = test::tm4file::city(i);
            city.commerce = rng.between(0, 9999);
            city.commerceInvest = rng.between(0, 999999);
            city.armament = rng.between(0, 9999);
            city.armamentInvest = rng.between(0, 999999);
            e.u16(at + 0, city.commerce);
            e.u32(at + 2, city.commerceInvest);
            e.u16(at + 6, city.armament);
            e.u32(at + 8, city.armamentInvest);
            const int s = rng.between(0, 3 - 1);
            // Example: share 2 puts the owner at at+16 and the percent at at+17.
            city.shares[static_cast<std::size_t>(s)] = {rng.between(0, 23), rng.between(0, 100)};
            e.u8(at + 12 + 2 * s, city.shares[static_cast<std::size_t>(s)].owner);
            e.u8(at + 13 + 2 * s, city.shares[static_cast<std::size_t>(s)].percent);
            return "city " + std::to_string(i);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The item mode: owned or not owned.
            const int i = rng.between(0, kItems - 1);
            auto& item = wc.m_items[static_cast<std::size_t>(i)];
            // dirty marks the item so the save writes it; the state is 4 or 0.
            item.state = rng.chance(50) ? 4 : 0;
            item.dirty = true;
            e.u8(test::tm4file::item(i), item.state);
            return "item " + std::to_string(i);
        },
    };
}

// Runs the edit property with the Tallomar 4 working copy and edit kinds.
TEST(SaveProperty, Tallomar4EditsWriteExactlyTheirFields)
{
    checkEdits<Tm4WorkingCopy>(tm4::kFormat, tm4Edits());
}

// --- Tallomar 3 ------------------------------------------------------------------------------

std::vector<Edit<Tm3SaveData>> tm3Edits()
{
    using WC = Tm3SaveData;
    using namespace test::tm3file;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Years within 1470..1700 fit the two-byte field.
            wc.curYear = rng.between(1470, 1700);
            wc.curMonth = rng.between(1, 12);
            wc.curDay = rng.between(1, 31);
            e.u16(kCurYear, wc.curYear);
            e.u8(kCurMonth, wc.curMonth);
            e.u8(kCurDay, wc.curDay);
            return std::string("current date");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.birthYear = rng.between(1400, 1700);
            wc.birthMonth = rng.between(1, 12);
            wc.birthDay = rng.between(1, 31);
            e.u16(kBirthYear, wc.birthYear);
            e.u8(kBirthMonth, wc.birthMonth);
            e.u8(kBirthDay, wc.birthDay);
            return std::string("birth date");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The same offset index is used in the working copy's array and in the file, from
            // kAbility and kSkillLevel.
            const auto a = rng.below(kAbilityCount);
            wc.ability[a] = rng.between(0, 255);
            e.u8(kAbility + a, wc.ability[a]);
            const auto s = rng.below(kSkillCount);
            wc.skillLevel[s] = rng.between(0, 3);
            e.u8(kSkillLevel + s, wc.skillLevel[s]);
            return std::string("abilities and skills");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.fame = rng.between(0, 99999);
            wc.notoriety = rng.between(0, 99999);
            wc.money = rng.between(0, 1000000);
            wc.savings = rng.between(0, 1000000);
            wc.debt = rng.between(0, 1000000);
            // Three bytes hold up to 16777215, above every bound drawn here.
            e.u24(kFame, wc.fame);
            e.u24(kNotoriety, wc.notoriety);
            e.u24(kMoney, wc.money);
            e.u24(kSavings, wc.savings);
            e.u24(kDebt, wc.debt);
            return std::string("fame and money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.nation = rng.between(0, 1);
            wc.bloodType = rng.between(0, 3);
            wc.job = rng.between(0, 3);
            e.u8(kNation, wc.nation);
            e.u8(kBloodType, wc.bloodType);
            e.u8(kJob, wc.job);
            return std::string("nation, blood type and job");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The two names return different records, so both can be edited in one round.
            const bool second = rng.chance(50);
            auto& name = second ? wc.name2 : wc.name1;
            name = randomName(rng, kNameWidth);
            e.text(second ? kName2 : kName1, kNameWidth, name);
            return std::string(second ? "name 2" : "name 1");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Without ships there is nothing to edit and the try is discarded.
            if (wc.shipCount == 0)
                return std::string();
            const int k = rng.between(0, wc.shipCount - 1);
            auto& ship = wc.ships[static_cast<std::size_t>(k)];
            // Entries are found by the ship's slot, not by its position in the list.
            const auto base = entry(ship.slot);
            ship.crew = rng.between(0, 1000);
            ship.maxWeight = rng.between(0, 64000);
            ship.durability = rng.between(0, 255);
            ship.cannon = rng.between(0, 3);
            ship.figurehead = rng.between(0, 35);
            e.u16(base + kShipCrew, ship.crew);
            e.u16(base + kShipMaxWeight, ship.maxWeight);
            e.u8(base + kShipDurability, ship.durability);
            e.u8(base + kShipCannon, ship.cannon);
            e.u8(base + kShipFigurehead, ship.figurehead);
            // Half of the edits also change the type; typeChanged makes the save write both the
            // type and its class code from kClassCode.
            if (rng.chance(50)) {
                ship.type = rng.between(0, 7);
                ship.typeChanged = 1;
                e.u8(base + kShipType, ship.type);
                e.u8(base + kShipClass, kClassCode[ship.type]);
            }
            return "ship " + std::to_string(k);
        },
    };
}

// Tallomar 3 edits work on the loaded save data itself.
TEST(SaveProperty, Tallomar3EditsWriteExactlyTheirFields)
{
    checkEdits<Tm3SaveData>(tm3::kFormat, tm3Edits());
}

// --- Side Story ------------------------------------------------------------------------------

std::size_t recordOf(const SideStorySave& s)
{
    // The loaded protagonist chooses which record and fame block every edit writes.
    return s.protagonist == Protagonist::Second ? test::latfile::kRecordSecond
                                                : test::latfile::kRecordFirst;
}

std::size_t fameOf(const SideStorySave& s)
{
    return s.protagonist == Protagonist::Second ? test::latfile::kFameSecond
                                                : test::latfile::kFameFirst;
}

std::vector<Edit<SideStorySave>> sideStoryEdits()
{
    using WC = SideStorySave;
    using namespace test::latfile;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const auto p = recordOf(wc);
            wc.leadership = rng.between(0, 100);
            wc.swordsmanship = rng.between(0, 100);
            wc.sailLevel = rng.between(0, 99);
            wc.battleExp = rng.between(0, 9999);
            wc.age = rng.between(0, 99);
            // Leadership is the record's first byte and swordsmanship sits 6 bytes later.
            e.u8(p, wc.leadership);
            e.u8(p + 6, wc.swordsmanship);
            e.u8(p + kSailLevel, wc.sailLevel);
            e.u16(p + kBattleExp, wc.battleExp);
            e.u8(p + kAge, wc.age);
            return std::string("protagonist");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Up to 100000000 fits in int, so the cast to uint32 keeps the value.
            wc.money = rng.between(0, 100000000);
            e.u32(kMoney, static_cast<std::uint32_t>(wc.money));
            return std::string("money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Fames stay non-zero, so that the file still tells the protagonist.
            const auto f = fameOf(wc);
            wc.tradeFame = rng.between(0, 9999);
            // Adventure fame starts at 1, so at least one fame of the block stays non-zero.
            wc.adventureFame = rng.between(1, 9999);
            e.u16(f + kTradeFame, wc.tradeFame);
            e.u16(f + kAdventureFame, wc.adventureFame);
            return std::string("fames");
        },
        [](WC& wc, const Bytes&, Rng&, Expected& e) {
            wc.learnAll = 0;
            // Whatever the file held, the learned-skills byte of the record must end as 0x1F.
            e.u8(recordOf(wc) + kLearnedSkills, 0x1F);
            return std::string("learn all");
        },
        [](WC& wc, const Bytes& file, Rng& rng, Expected& e) {
            // A ship selected in the editor: its whole slot and its table entry are written.
            const auto s = rng.below(kSlots);
            auto& ship = wc.ships[s];
            // A slot whose table index is 255 is skipped and the try discarded.
            if (ship.tableIndex == 255)
                return std::string();
            ship.touched = 1;
            ship.crew = rng.between(0, 999);
            ship.durability = rng.between(0, 100);
            ship.cannons = rng.between(0, 99);
            ship.cannonType = rng.between(0, 8);
            const auto at = slot(s);
            e.u16(at + kSlotCrew, ship.crew);
            e.u8(at + kSlotDurability, ship.durability);
            e.u8(at + kSlotCannons, ship.cannons);
            // A code that already stands for the cannon type stays as the file has it.
            const int code = file[at + kSlotCannonCode];
            e.u8(at + kSlotCannonCode, cannonTypeFromCode(code) == ship.cannonType
                                           ? code
                                           : cannonCodeFromType(ship.cannonType));
            // Only an index inside the table has an entry to write.
            if (ship.tableIndex < static_cast<int>(kEntries)) {
                const auto record = entry(static_cast<std::size_t>(ship.tableIndex));
                if (ship.shipType < 0 && rng.chance(50))
                    ship.shipType = rng.between(0, 24); // the person gives the ship a type
                // Without a type the entry stays as generated; with one, all four entry fields are
                // expected, maxCannons and maxCargo holding the loaded values.
                if (ship.shipType >= 0) {
                    ship.maxCrew = rng.between(0, 999);
                    e.u8(record + kEntryType, ship.shipType);
                    e.u8(record + kEntryMaxCannons, ship.maxCannons);
                    e.u16(record + kEntryMaxCrew, ship.maxCrew);
                    e.u16(record + kEntryMaxCargo, ship.maxCargo);
                }
            }
            return "ship " + std::to_string(s);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const auto t = rng.below(kTypes);
            auto& type = wc.shipTypes[t];
            type.maxTurning = rng.between(0, 99);
            type.maxCapacity = rng.between(0, 9999);
            // Type records come from the test layout by type index.
            const auto base = test::latfile::type(t);
            e.u8(base + kTypeMaxTurning, type.maxTurning);
            e.u16(base + kTypeMaxCapacity, type.maxCapacity);
            return "ship type " + std::to_string(t);
        },
    };
}

// Side Story edits use the loaded save itself as the working copy.
TEST(SaveProperty, SideStoryEditsWriteExactlyTheirFields)
{
    checkEdits<SideStorySave>(sidestory::kFormat, sideStoryEdits());
}

} // namespace
} // namespace navlore::reliability
