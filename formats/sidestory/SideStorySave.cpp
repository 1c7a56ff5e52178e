/*
 * Turns a Tallomar Side Story SaveImage into a SideStorySave and writes one back.
 * DetectProtagonist picks which of the two protagonist records and fame blocks every read and
 * write uses. decode fills a fresh save and moves it into out only on success. encode writes the
 * protagonist's values, the ships marked touched, and every ship type, with each number clamped to
 * its field. ReadSideStorySave and WriteSideStorySave wrap these in loadSaveFile and a
 * SaveSession, and kFormat registers them.
 */
#include "formats/sidestory/SideStorySave.h"

#include <algorithm>

namespace navlore {

namespace {

using namespace sidestory;

// Any non-zero byte among the six marks the block as in use.
bool fameBlockInUse(const SaveImage& image, std::size_t base)
{
    for (std::size_t i = 0; i < kFameBlockSize; ++i) {
        if (image.u8(base + i) != 0)
            return true;
    }
    return false;
}

constexpr std::size_t recordBase(Protagonist who)
{
    return who == Protagonist::Second ? kRecordSecond : kRecordFirst;
}

constexpr std::size_t fameBase(Protagonist who)
{
    return who == Protagonist::Second ? kFameSecond : kFameFirst;
}

constexpr std::size_t slotBase(std::size_t slot)
{
    return kFleet + kSlotStride * slot;
}

constexpr std::size_t entryBase(int entry)
{
    return kShipTable + kEntryStride * static_cast<std::size_t>(entry);
}

constexpr std::size_t typeBase(std::size_t type)
{
    return kShipTypes + kTypeStride * type;
}

int byteAt(const SaveImage& image, std::size_t offset)
{
    return static_cast<int>(image.u8(offset));
}

int wordAt(const SaveImage& image, std::size_t offset)
{
    return static_cast<int>(image.u16(offset));
}

// touched is reset to -1 so that a freshly read ship is not written back until the editor sets it
// to 1. The slot fields are always read. The table-entry fields keep whatever ship already held
// unless the entry can be read, which for decode's fresh save means shipType -1 and an empty name.
void readShip(const SaveImage& image, std::size_t slot, LateralShip& ship)
{
    const auto base = slotBase(slot);
    ship.touched = -1;
    ship.crew = wordAt(image, base + kSlotCrew);
    ship.durability = byteAt(image, base + kSlotDurability);
    ship.maxDurability = byteAt(image, base + kSlotMaxDurability);
    ship.turning = byteAt(image, base + kSlotTurning);
    ship.propulsion = byteAt(image, base + kSlotPropulsion);
    ship.cannons = byteAt(image, base + kSlotCannons);
    ship.tableIndex = byteAt(image, base + kSlotTableIndex);
    ship.cannonType = cannonTypeFromCode(byteAt(image, base + kSlotCannonCode));

    // An empty slot (255), or any index past entry 39, has no table entry to read.
    if (ship.tableIndex >= kShipTableEntries)
        return;
    const auto entry = entryBase(ship.tableIndex);
    const auto type = byteAt(image, entry + kEntryType);
    if (type >= static_cast<int>(kShipTypeCount))
        return;
    ship.name = image.text(entry + kEntryName, kEntryNameWidth);
    ship.shipType = type;
    ship.maxCannons = byteAt(image, entry + kEntryMaxCannons);
    ship.maxCrew = wordAt(image, entry + kEntryMaxCrew);
    ship.maxCargo = wordAt(image, entry + kEntryMaxCargo);
}

void writeShip(SaveImage& image, std::size_t slot, const LateralShip& ship)
{
    const auto base = slotBase(slot);
    image.putClampedU16(base + kSlotCrew, ship.crew);
    image.putClampedU8(base + kSlotDurability, ship.durability);
    image.putClampedU8(base + kSlotMaxDurability, ship.maxDurability);
    image.putClampedU8(base + kSlotTurning, ship.turning);
    image.putClampedU8(base + kSlotPropulsion, ship.propulsion);
    image.putClampedU8(base + kSlotCannons, ship.cannons);
    image.putClampedU8(base + kSlotTableIndex, ship.tableIndex);
    // A code that shows as the ship's cannon type stays as the file has it: a code outside
    // 17..24 shows as "없음" and is rewritten only when another cannon is chosen.
    if (cannonTypeFromCode(static_cast<int>(image.u8(base + kSlotCannonCode))) != ship.cannonType)
        image.putClampedU8(base + kSlotCannonCode, cannonCodeFromType(ship.cannonType));
}

// The ship-table entry is written only for an index from 0 to 39 and a type from 0 to 24. A ship
// whose entry was never loaded keeps shipType -1 and so leaves the table untouched. The name is
// never written.
void writeShipEntry(SaveImage& image, const LateralShip& ship)
{
    if (ship.tableIndex < 0 || ship.tableIndex >= kShipTableEntries)
        return;
    if (ship.shipType < 0 || ship.shipType >= static_cast<int>(kShipTypeCount))
        return;
    const auto entry = entryBase(ship.tableIndex);
    image.putClampedU8(entry + kEntryType, ship.shipType);
    image.putClampedU8(entry + kEntryMaxCannons, ship.maxCannons);
    image.putClampedU16(entry + kEntryMaxCrew, ship.maxCrew);
    image.putClampedU16(entry + kEntryMaxCargo, ship.maxCargo);
}

} // namespace

// Both blocks in use gives Undetermined whatever the marker says. Neither block in use with a
// marker of 8 gives First, and with any marker other than 8 or 4 it gives Undetermined.
Protagonist DetectProtagonist(const SaveImage& image)
{
    const bool first = fameBlockInUse(image, kFameFirst);
    const bool second = fameBlockInUse(image, kFameSecond);
    if (first && !second)
        return Protagonist::First;
    if (second && !first)
        return Protagonist::Second;
    if (!first && !second) {
        const auto marker = image.u8(kStartMarker);
        if (marker == kMarkerFirst)
            return Protagonist::First;
        if (marker == kMarkerSecond)
            return Protagonist::Second;
    }
    return Protagonist::Undetermined;
}

FileError sidestory::decode(const SaveImage& image, SideStorySave& out)
{
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    // Decoding into a local means out stays exactly as it was when decode returns TooShort or
    // UnknownVariant.
    SideStorySave save;
    save.protagonist = DetectProtagonist(image);
    if (save.protagonist == Protagonist::Undetermined)
        return FileError::UnknownVariant;
    const auto p = recordBase(save.protagonist);
    const auto f = fameBase(save.protagonist);

    // The pointers are listed in file order: ability i sits at record offset kLeadership + i, so
    // courage (i = 5) is at p + 5.
    int* const abilities[kAbilityCount] = {&save.leadership,   &save.seamanship, &save.knowledge,
                                           &save.charm,        &save.intuition,  &save.courage,
                                           &save.swordsmanship};
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        *abilities[i] = byteAt(image, p + kLeadership + i);
    save.sailLevel = byteAt(image, p + kSailLevel);
    save.battleLevel = byteAt(image, p + kBattleLevel);
    save.sailExp = wordAt(image, p + kSailExp);
    save.battleExp = wordAt(image, p + kBattleExp);
    // Money is at one fixed offset outside both records. It is read as u32 into an int64, so
    // values up to 4294967295 stay positive.
    save.money = image.u32(kMoney);
    save.age = byteAt(image, p + kAge);
    // Only an exact 0x1F reads as every skill learned. A partial value such as 0x0F reads as -1.
    save.learnAll = byteAt(image, p + kLearnedSkills) == static_cast<int>(kAllSkillsLearned) ? 0 : -1;
    save.tradeFame = wordAt(image, f + kTradeFame);
    save.pirateFame = wordAt(image, f + kPirateFame);
    save.adventureFame = wordAt(image, f + kAdventureFame);
    // Both names come from fixed offsets whichever protagonist is played, and encode never writes
    // them back.
    save.name1 = image.text(kName1, kNameWidth);
    save.name2 = image.text(kName2, kNameWidth);

    for (std::size_t s = 0; s < kSlotCount; ++s)
        readShip(image, s, save.ships[s]);

    for (std::size_t t = 0; t < kShipTypeCount; ++t) {
        const auto base = typeBase(t);
        auto& type = save.shipTypes[t];
        type.maxTurning = byteAt(image, base + kTypeMaxTurning);
        type.maxPropulsion = byteAt(image, base + kTypeMaxPropulsion);
        type.requiredCrew = byteAt(image, base + kTypeRequiredCrew);
        type.maxCapacity = wordAt(image, base + kTypeMaxCapacity);
    }

    out = std::move(save);
    return FileError::None;
}

FileError sidestory::encode(const SideStorySave& wc, SaveImage& image)
{
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    // The protagonist is taken from wc, not detected again from the image, so writes go to wc's
    // record even if the image's fame blocks now point elsewhere.
    if (wc.protagonist == Protagonist::Undetermined)
        return FileError::UnknownVariant;
    const auto p = recordBase(wc.protagonist);
    const auto f = fameBase(wc.protagonist);

    const int abilities[kAbilityCount] = {wc.leadership, wc.seamanship, wc.knowledge,    wc.charm,
                                          wc.intuition,  wc.courage,    wc.swordsmanship};
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        image.putClampedU8(p + kLeadership + i, abilities[i]);
    image.putClampedU8(p + kSailLevel, wc.sailLevel);
    image.putClampedU8(p + kBattleLevel, wc.battleLevel);
    image.putClampedU16(p + kSailExp, wc.sailExp);
    image.putClampedU16(p + kBattleExp, wc.battleExp);
    image.putClampedU32(kMoney, wc.money);
    image.putClampedU8(p + kAge, wc.age);
    image.putClampedU16(f + kTradeFame, wc.tradeFame);
    image.putClampedU16(f + kPirateFame, wc.pirateFame);
    image.putClampedU16(f + kAdventureFame, wc.adventureFame);
    // With learnAll at -1 the skills byte is left as the image has it, so choosing "not learned"
    // never clears skills.
    if (wc.learnAll == 0)
        image.putU8(p + kLearnedSkills, kAllSkillsLearned);

    // All slots are written before any table entry. When two touched slots point to the same
    // entry, the later slot's maxCannons, maxCrew and maxCargo are the ones kept.
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        if (wc.ships[s].touched == 1)
            writeShip(image, s, wc.ships[s]);
    }
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        if (wc.ships[s].touched == 1)
            writeShipEntry(image, wc.ships[s]);
    }

    // Ship types are written whether or not any ship was touched. Values that were read unchanged
    // fit their fields, so they go back byte for byte.
    for (std::size_t t = 0; t < kShipTypeCount; ++t) {
        const auto base = typeBase(t);
        const auto& type = wc.shipTypes[t];
        image.putClampedU8(base + kTypeMaxTurning, type.maxTurning);
        image.putClampedU8(base + kTypeMaxPropulsion, type.maxPropulsion);
        image.putClampedU8(base + kTypeRequiredCrew, type.requiredCrew);
        image.putClampedU16(base + kTypeMaxCapacity, type.maxCapacity);
    }
    return FileError::None;
}

FileError ReadSideStorySave(const std::string& path, SideStorySave& out)
{
    // Loading reads kMinFileSize bytes, decodes them with sidestory::decode, and keeps the bytes
    // in the save's snapshot member.
    return loadSaveFile(path, kMinFileSize, out, &SideStorySave::snapshot, &sidestory::decode);
}

FileError WriteSideStorySave(const std::string& path, SideStorySave& save,
                             const SaveSession& session)
{
    // The session gets the path, the backup folder and the snapshot. The lambda captures save by
    // reference, so it encodes what save holds at the moment the session calls it.
    return session.save({path, sidestory::kFormat.backupFolder, save.snapshot},
                        [&save](SaveImage& image) { return sidestory::encode(save, image); });
}

// The entries follow FormatOperations' field order: decode, encode, load, save, then the snapshot
// member.
constexpr FormatOperations<SideStorySave> kOperations{
    &decode, &encode, &ReadSideStorySave, &WriteSideStorySave, &SideStorySave::snapshot};
constexpr std::string_view kSavedNames[] = {"oejeon.dat"};
// carriesMark is left at nullptr, so this format is recognised only by the name "oejeon.dat", and
// the mark search in FormatOfFile.cpp passes it by.
const SaveFormat sidestory::kFormat{"sidestory",
                                  "Tallomar외전",
                                  "Tallomar외전 세이브파일|oejeon.dat|",
                                  "Tallomar외전 세이브파일을 열 수 없습니다.",
                                  kMinFileSize,
                                  "sidestory",
                                  &newWorkingCopy<kFormat, SideStorySave, kOperations>,
                                  kSavedNames};

} // namespace navlore
