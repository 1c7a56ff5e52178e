// Properties of load and save over many generated saves of each format: a save with nothing
// edited rewrites only what every save rewrites, and each edit writes exactly the bytes of the
// fields it names, holding the value it was given.

#include "tests/reliability/SameBytes.h"
#include "tests/reliability/SaveFields.h"
#include "tests/reliability/SaveGenerators.h"

#include "sidestory/LateralSave.h"
#include "tallomar3/Tm3Save.h"
#include "tallomar4/Tm4Save.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::TempDir;

constexpr int kImagesPerFormat = 150;

// The file a save must leave, built up edit by edit in the test's own terms.
class Expected final {
public:
    // Starts from what a save with nothing edited leaves.
    Expected(SaveFormat format, const Bytes& file)
        : m_file(&file), m_image(savedWithoutEdits(format, file))
    {}
    void u8(std::size_t at, std::uint32_t v) { m_image.putU8(at, v); }
    void u16(std::size_t at, std::uint32_t v) { m_image.putU16(at, v); }
    void u24(std::size_t at, std::uint32_t v) { m_image.putU24(at, v); }
    void u32(std::size_t at, std::uint32_t v) { m_image.putU32(at, v); }
    // A name of n bytes: its bytes, then zeros through the terminator byte when n < width; a
    // name of the full width leaves the terminator byte as the file had it.
    void text(std::size_t at, std::size_t width, const std::string& name)
    {
        m_image.putBytes(at, name);
        for (std::size_t i = name.size(); name.size() < width && i <= width; ++i)
            m_image.putU8(at + i, 0);
        if (name.size() >= width)
            m_image.putU8(at + width, (*m_file)[at + width]);
    }
    const Bytes& bytes() const { return m_image.bytes(); }

private:
    const Bytes* m_file;
    SaveImage m_image;
};

// One kind of edit: changes the working copy the way an editor would and writes into `expected`
// the bytes the save must then hold. Returns the record it touched ("character 5"); edits of one
// round touch distinct records, so their expectations never overlap.
template <class WorkingCopy>
using Edit = std::function<std::string(WorkingCopy&, const Bytes& file, Rng&, Expected&)>;

// Runs `rounds` of 0..3 random edits on each generated save of the format.
template <class WorkingCopy>
void checkEdits(SaveFormat format, const std::vector<Edit<WorkingCopy>>& edits,
                const std::function<FileError(const std::string&, WorkingCopy&)>& load,
                const std::function<FileError(const std::string&, WorkingCopy&)>& save)
{
    TempDir dir;
    for (int seed = 0; seed < kImagesPerFormat; ++seed) {
        Rng rng(static_cast<std::uint64_t>(seed) * 7919 + static_cast<int>(format));
        const Bytes file = generateSave(format, rng);
        const auto path = dir.write("save", file);
        const auto fields = writtenFields(format, file);
        ASSERT_FALSE(fields.empty()) << formatName(format) << " seed " << seed;

        WorkingCopy wc{};
        ASSERT_EQ(load(path, wc), FileError::None) << formatName(format) << " seed " << seed;
        Expected expected(format, file);
        std::set<std::string> touched;
        std::string done;
        const int count = seed % 4; // every fourth save is saved with nothing edited
        for (int tries = 0; static_cast<int>(touched.size()) < count && tries < 20; ++tries) {
            WorkingCopy trial = wc;
            Expected trialExpected = expected;
            const auto& edit = edits[rng.below(static_cast<std::uint32_t>(edits.size()))];
            const auto record = edit(trial, file, rng, trialExpected);
            if (record.empty() || !touched.insert(record).second)
                continue;
            wc = std::move(trial);
            expected = std::move(trialExpected);
            done += " [" + record + "]";
        }
        ASSERT_EQ(save(path, wc), FileError::None) << formatName(format) << " seed " << seed;
        EXPECT_TRUE(sameBytes(expected.bytes(), readFile(path), fields))
            << formatName(format) << " seed " << seed << ", edits:" << done;
    }
}

// --- Tallomar 4 ------------------------------------------------------------------------------

const ProtagonistVariant& variantOf(const Tm4WorkingCopy& wc)
{
    return *variantByNumber(wc.m_nVariant);
}

std::vector<Edit<Tm4WorkingCopy>> tm4Edits()
{
    using WC = Tm4WorkingCopy;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.m_nPairFlag = rng.between(0, 1);
            e.u8(tm4::kPairFlag, static_cast<std::uint32_t>(wc.m_nPairFlag));
            return std::string("pair flag");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.m_lMoney = rng.between(0, 99999999);
            e.u32(static_cast<std::size_t>(variantOf(wc).moneyOffset),
                  static_cast<std::uint32_t>(wc.m_lMoney));
            return std::string("money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            struct Name {
                std::string WC::*member;
                std::size_t header, block;
            };
            static const Name names[] = {
                {&WC::m_strFirstName, tm4::kHeaderFirstName, tm4::kFirstName},
                {&WC::m_strMiddleName, tm4::kHeaderMiddleName, tm4::kMiddleName},
                {&WC::m_strFamilyName, tm4::kHeaderFamilyName, tm4::kFamilyName},
            };
            const auto& name = names[rng.below(3)];
            wc.*name.member = randomName(rng, tm4::kNameWidth);
            e.text(name.header, tm4::kNameWidth, wc.*name.member);
            e.text(name.block, tm4::kNameWidth, wc.*name.member);
            return "name " + std::to_string(name.block);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.m_strFactionName = randomName(rng, tm4::kFactionNameWidth);
            e.text(tm4::kFactionName, tm4::kFactionNameWidth, wc.m_strFactionName);
            return std::string("faction name");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The character mode's apply: abilities capped at 100, equipment, mood.
            const int k = rng.between(0, tm4::kCharacterCount - 1);
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const auto at = characterOffset(variantOf(wc), k);
            const int a = rng.between(0, tm4::kAbilityCount - 1);
            c.abilities[static_cast<std::size_t>(a)] = rng.between(0, 100);
            e.u8(at + tm4::kCharAbilities + a, c.abilities[static_cast<std::size_t>(a)]);
            const int q = rng.between(0, tm4::kEquipmentCount - 1);
            c.equipment[static_cast<std::size_t>(q)] = rng.chance(20) ? 209 : rng.between(0, 207);
            e.u8(at + tm4::kCharEquipment + q, c.equipment[static_cast<std::size_t>(q)]);
            c.mood = rng.between(0, 4);
            e.u8(at + tm4::kCharMood, c.mood);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // A level chosen: both level points written.
            const int k = rng.between(0, tm4::kCharacterCount - 1);
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const auto at = characterOffset(variantOf(wc), k);
            c.levelPoints = {rng.next(), rng.next()};
            c.levelPending = true;
            e.u32(at + tm4::kCharLevelPoints, c.levelPoints[0]);
            e.u32(at + tm4::kCharLevelPoints + 4, c.levelPoints[1]);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Recruited or set free: the two pairs that are written.
            const int k = rng.between(0, tm4::kCharacterCount - 1);
            auto& c = wc.m_characters[static_cast<std::size_t>(k)];
            const auto& variant = variantOf(wc);
            const bool recruit = rng.chance(50);
            c.masterId = recruit ? variant.ownFactionId : tm4::kNoFaction;
            c.recruitState = recruit ? tm4::kRecruitServing : tm4::kRecruitFree;
            const auto at = characterOffset(variant, k);
            e.u8(at + tm4::kCharMaster, c.masterId);
            e.u8(at + tm4::kCharRecruit, c.recruitState);
            return "character " + std::to_string(k);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The fleet mode's apply: type (with the rig of a class rise), sails, cannon,
            // durability capped at 999.
            if (wc.m_nShipCount == 0)
                return std::string();
            const int s = rng.between(0, wc.m_nShipCount - 1);
            auto& ship = wc.m_ships[static_cast<std::size_t>(s)];
            const auto slot = static_cast<std::size_t>(ship.fileOffset);
            ship.type = rng.between(0, tm4::kShipTypeCount - 1);
            ship.newMastClass = mastClassOf(ship.type);
            e.u8(slot + tm4::kShipType, ship.type);
            for (int i = 0; i < tm4::kSailCount; ++i) {
                ship.sails[static_cast<std::size_t>(i)] = rng.between(0, 7);
                e.u8(slot + tm4::kShipSails + i, ship.sails[static_cast<std::size_t>(i)]);
            }
            ship.cannon = rng.between(0, 9);
            e.u8(slot + tm4::kShipCannon, ship.cannon);
            ship.durability = rng.between(0, 999);
            e.u16(slot + tm4::kShipDurability, ship.durability);
            if (ship.mastClass == 1 && ship.newMastClass >= 2)
                for (const auto& rig : tm4::kRigClass1To2)
                    e.u8(slot + rig.offset, rig.value);
            if (ship.mastClass <= 2 && ship.newMastClass == 3)
                for (const auto& rig : tm4::kRigClass2To3)
                    e.u8(slot + rig.offset, rig.value);
            return "ship " + std::to_string(s);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The city mode's apply: values capped at 9999, investments at 999999, shares.
            const int i = rng.between(0, tm4::kCityCount - 1);
            auto& city = wc.m_cities[static_cast<std::size_t>(i)];
            const auto at = tm4::cityOffset(i);
            city.commerce = rng.between(0, 9999);
            city.commerceInvest = rng.between(0, 999999);
            city.armament = rng.between(0, 9999);
            city.armamentInvest = rng.between(0, 999999);
            e.u16(at + tm4::kCityCommerce, city.commerce);
            e.u32(at + tm4::kCityCommerceInvest, city.commerceInvest);
            e.u16(at + tm4::kCityArmament, city.armament);
            e.u32(at + tm4::kCityArmamentInvest, city.armamentInvest);
            const int s = rng.between(0, tm4::kShareCount - 1);
            city.shares[static_cast<std::size_t>(s)] = {rng.between(0, 23), rng.between(0, 100)};
            e.u8(at + tm4::kCityShares + 2 * s, city.shares[static_cast<std::size_t>(s)].owner);
            e.u8(at + tm4::kCityShares + 2 * s + 1,
                 city.shares[static_cast<std::size_t>(s)].percent);
            return "city " + std::to_string(i);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // The item mode: owned or not owned.
            const int i = rng.between(0, tm4::kItemCount - 1);
            auto& item = wc.m_items[static_cast<std::size_t>(i)];
            item.state = rng.chance(50) ? tm4::kItemOwned : tm4::kItemNotOwned;
            item.dirty = true;
            e.u8(tm4::itemOffset(i), item.state);
            return "item " + std::to_string(i);
        },
    };
}

TEST(SaveProperty, Tallomar4EditsWriteExactlyTheirFields)
{
    checkEdits<Tm4WorkingCopy>(
        SaveFormat::Tallomar4, tm4Edits(),
        [](const std::string& path, Tm4WorkingCopy& wc) { return loadTm4(path, wc); },
        [](const std::string& path, Tm4WorkingCopy& wc) { return saveTm4(path, wc); });
}

// --- Tallomar 3 ------------------------------------------------------------------------------

std::vector<Edit<Tm3SaveData>> tm3Edits()
{
    using WC = Tm3SaveData;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.curYear = rng.between(1470, 1700);
            wc.curMonth = rng.between(1, 12);
            wc.curDay = rng.between(1, 31);
            e.u16(tm3::kCurYear, wc.curYear);
            e.u8(tm3::kCurMonth, wc.curMonth);
            e.u8(tm3::kCurDay, wc.curDay);
            return std::string("current date");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.birthYear = rng.between(1400, 1700);
            wc.birthMonth = rng.between(1, 12);
            wc.birthDay = rng.between(1, 31);
            e.u16(tm3::kBirthYear, wc.birthYear);
            e.u8(tm3::kBirthMonth, wc.birthMonth);
            e.u8(tm3::kBirthDay, wc.birthDay);
            return std::string("birth date");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const auto a = rng.below(tm3::kAbilityCount);
            wc.ability[a] = rng.between(0, 255);
            e.u8(tm3::kAbility + a, wc.ability[a]);
            const auto s = rng.below(tm3::kSkillCount);
            wc.skillLevel[s] = rng.between(0, 3);
            e.u8(tm3::kSkillLevel + s, wc.skillLevel[s]);
            return std::string("abilities and skills");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.fame = rng.between(0, 99999);
            wc.notoriety = rng.between(0, 99999);
            wc.money = rng.between(0, 1000000);
            wc.savings = rng.between(0, 1000000);
            wc.debt = rng.between(0, 1000000);
            e.u24(tm3::kFame, wc.fame);
            e.u24(tm3::kNotoriety, wc.notoriety);
            e.u24(tm3::kMoney, wc.money);
            e.u24(tm3::kMoney + tm3::kMoneyStride, wc.savings);
            e.u24(tm3::kMoney + 2 * tm3::kMoneyStride, wc.debt);
            return std::string("fame and money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.nation = rng.between(0, 1);
            wc.bloodType = rng.between(0, 3);
            wc.job = rng.between(0, 3);
            e.u8(tm3::kNation, wc.nation);
            e.u8(tm3::kBloodType, wc.bloodType);
            e.u8(tm3::kJob, wc.job);
            return std::string("nation, blood type and job");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const bool second = rng.chance(50);
            auto& name = second ? wc.name2 : wc.name1;
            name = randomName(rng, tm3::kNameWidth);
            e.text(second ? tm3::kName2 : tm3::kName1, tm3::kNameWidth, name);
            return std::string(second ? "name 2" : "name 1");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            if (wc.shipCount == 0)
                return std::string();
            const int k = rng.between(0, wc.shipCount - 1);
            auto& ship = wc.ships[static_cast<std::size_t>(k)];
            const auto base = tm3::kFleet + tm3::kShipStride * static_cast<std::size_t>(ship.slot);
            ship.crew = rng.between(0, 1000);
            ship.maxWeight = rng.between(0, 64000);
            ship.durability = rng.between(0, 255);
            ship.cannon = rng.between(0, 3);
            ship.figurehead = rng.between(0, 35);
            e.u16(base + tm3::kShipCrew, ship.crew);
            e.u16(base + tm3::kShipMaxWeight, ship.maxWeight);
            e.u8(base + tm3::kShipDurability, ship.durability);
            e.u8(base + tm3::kShipCannon, ship.cannon);
            e.u8(base + tm3::kShipFigurehead, ship.figurehead);
            if (rng.chance(50)) {
                ship.type = rng.between(0, 7);
                ship.typeChanged = 1;
                e.u8(base + tm3::kShipType, ship.type);
                e.u8(base + tm3::kShipClass, kTm3ClassCode[ship.type]);
            }
            return "ship " + std::to_string(k);
        },
    };
}

TEST(SaveProperty, Tallomar3EditsWriteExactlyTheirFields)
{
    checkEdits<Tm3SaveData>(
        SaveFormat::Tallomar3, tm3Edits(),
        [](const std::string& path, Tm3SaveData& wc) { return wc.Load(path); },
        [](const std::string&, Tm3SaveData& wc) { return wc.Store(true); });
}

// --- Side Story ------------------------------------------------------------------------------

std::size_t recordOf(const SideStorySave& s)
{
    return s.protagonist == Protagonist::Second ? lateral::kRecordSecond : lateral::kRecordFirst;
}

std::size_t fameOf(const SideStorySave& s)
{
    return s.protagonist == Protagonist::Second ? lateral::kFameSecond : lateral::kFameFirst;
}

std::vector<Edit<SideStorySave>> lateralEdits()
{
    using WC = SideStorySave;
    return {
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const auto p = recordOf(wc);
            wc.leadership = rng.between(0, 100);
            wc.swordsmanship = rng.between(0, 100);
            wc.sailLevel = rng.between(0, 99);
            wc.battleExp = rng.between(0, 9999);
            wc.age = rng.between(0, 99);
            e.u8(p + lateral::kLeadership, wc.leadership);
            e.u8(p + lateral::kLeadership + 6, wc.swordsmanship);
            e.u8(p + lateral::kSailLevel, wc.sailLevel);
            e.u16(p + lateral::kBattleExp, wc.battleExp);
            e.u8(p + lateral::kAge, wc.age);
            return std::string("protagonist");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            wc.money = rng.between(0, 100000000);
            e.u32(lateral::kMoney, static_cast<std::uint32_t>(wc.money));
            return std::string("money");
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            // Fames stay non-zero, so that the file still tells the protagonist.
            const auto f = fameOf(wc);
            wc.tradeFame = rng.between(0, 9999);
            wc.adventureFame = rng.between(1, 9999);
            e.u16(f + lateral::kTradeFame, wc.tradeFame);
            e.u16(f + lateral::kAdventureFame, wc.adventureFame);
            return std::string("fames");
        },
        [](WC& wc, const Bytes&, Rng&, Expected& e) {
            wc.learnAll = 0;
            e.u8(recordOf(wc) + lateral::kLearnedSkills, lateral::kAllSkillsLearned);
            return std::string("learn all");
        },
        [](WC& wc, const Bytes& file, Rng& rng, Expected& e) {
            // A ship selected in the editor: its whole slot and its table entry are written.
            const auto s = rng.below(lateral::kSlotCount);
            auto& ship = wc.ships[s];
            if (ship.tableIndex == lateral::kEmptySlot)
                return std::string();
            ship.touched = 1;
            ship.crew = rng.between(0, 999);
            ship.durability = rng.between(0, 100);
            ship.cannons = rng.between(0, 99);
            ship.cannonType = rng.between(0, 8);
            const auto slot = lateral::kFleet + lateral::kSlotStride * s;
            e.u16(slot + lateral::kSlotCrew, ship.crew);
            e.u8(slot + lateral::kSlotDurability, ship.durability);
            e.u8(slot + lateral::kSlotCannons, ship.cannons);
            // A code that already stands for the cannon type stays as the file has it.
            const int code = file[slot + lateral::kSlotCannonCode];
            e.u8(slot + lateral::kSlotCannonCode, cannonTypeFromCode(code) == ship.cannonType
                                                      ? code
                                                      : cannonCodeFromType(ship.cannonType));
            if (ship.tableIndex < lateral::kShipTableEntries) {
                const auto entry =
                    lateral::kShipTable +
                    lateral::kEntryStride * static_cast<std::size_t>(ship.tableIndex);
                if (ship.shipType < 0 && rng.chance(50))
                    ship.shipType = rng.between(0, 24); // the person gives the ship a type
                if (ship.shipType >= 0) {
                    ship.maxCrew = rng.between(0, 999);
                    e.u8(entry + lateral::kEntryType, ship.shipType);
                    e.u8(entry + lateral::kEntryMaxCannons, ship.maxCannons);
                    e.u16(entry + lateral::kEntryMaxCrew, ship.maxCrew);
                    e.u16(entry + lateral::kEntryMaxCargo, ship.maxCargo);
                }
            }
            return "ship " + std::to_string(s);
        },
        [](WC& wc, const Bytes&, Rng& rng, Expected& e) {
            const auto t = rng.below(lateral::kShipTypeCount);
            auto& type = wc.shipTypes[t];
            type.maxTurning = rng.between(0, 99);
            type.maxCapacity = rng.between(0, 9999);
            const auto base = lateral::kShipTypes + lateral::kTypeStride * t;
            e.u8(base + lateral::kTypeMaxTurning, type.maxTurning);
            e.u16(base + lateral::kTypeMaxCapacity, type.maxCapacity);
            return "ship type " + std::to_string(t);
        },
    };
}

TEST(SaveProperty, SideStoryEditsWriteExactlyTheirFields)
{
    checkEdits<SideStorySave>(
        SaveFormat::SideStory, lateralEdits(),
        [](const std::string& path, SideStorySave& wc) { return ReadSideStorySave(path, wc); },
        [](const std::string& path, SideStorySave& wc) { return WriteSideStorySave(path, wc); });
}

} // namespace
} // namespace navlore::reliability
