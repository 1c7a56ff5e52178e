#pragma once

#include "formats/SaveFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace navlore {

// The Tallomar Side Story save file (oejeon.dat). The game keeps two protagonists' records side by
// side; a save plays one of them, told by which fame block is in use (or, when neither is, by the
// start marker). Numbers are unsigned little-endian; texts are code page 949 bytes ended by the
// first zero byte of their field. Bytes not named here are never interpreted or changed.
namespace sidestory {

inline constexpr std::size_t kStartMarker = 13; // 8 = first protagonist, 4 = second
inline constexpr std::uint32_t kMarkerFirst = 8;
inline constexpr std::uint32_t kMarkerSecond = 4;

// Protagonist record (27 bytes) of each protagonist, and the offsets inside it.
inline constexpr std::size_t kRecordFirst = 3201;
inline constexpr std::size_t kRecordSecond = 3228;
inline constexpr std::size_t kLeadership = 0; // 7 bytes: leadership .. swordsmanship
inline constexpr std::size_t kAbilityCount = 7;
inline constexpr std::size_t kSailLevel = 8;      // u8
inline constexpr std::size_t kBattleLevel = 9;    // u8
inline constexpr std::size_t kSailExp = 10;       // u16
inline constexpr std::size_t kBattleExp = 12;     // u16
inline constexpr std::size_t kAge = 14;           // u8
inline constexpr std::size_t kLearnedSkills = 20; // u8: 0x1F once every skill is learned
inline constexpr std::uint32_t kAllSkillsLearned = 0x1F;

inline constexpr std::size_t kName1 = 6437; // text, 12 bytes, read only
inline constexpr std::size_t kName2 = 6450; // text, 12 bytes, read only
inline constexpr std::size_t kNameWidth = 12;
inline constexpr std::size_t kMoney = 6463; // u32, shared by both protagonists

// Fame block (6 bytes) of each protagonist; in use when any byte is non-zero.
inline constexpr std::size_t kFameFirst = 6471;
inline constexpr std::size_t kFameSecond = 6485;
inline constexpr std::size_t kFameBlockSize = 6;
inline constexpr std::size_t kTradeFame = 0;     // u16
inline constexpr std::size_t kPirateFame = 2;    // u16
inline constexpr std::size_t kAdventureFame = 4; // u16

// Fleet slots: slot s at kFleet + kSlotStride * s.
inline constexpr std::size_t kFleet = 6542;
inline constexpr std::size_t kSlotStride = 9;
inline constexpr std::size_t kSlotCount = 10;
inline constexpr std::size_t kSlotCrew = 0;          // u16
inline constexpr std::size_t kSlotDurability = 2;    // u8
inline constexpr std::size_t kSlotMaxDurability = 3; // u8
inline constexpr std::size_t kSlotTurning = 4;       // u8
inline constexpr std::size_t kSlotPropulsion = 5;    // u8
inline constexpr std::size_t kSlotCannons = 6;       // u8
inline constexpr std::size_t kSlotTableIndex = 7;    // u8, 255 = empty slot
inline constexpr std::size_t kSlotCannonCode = 8;    // u8, 17..24 = cannon 0..7
inline constexpr int kEmptySlot = 255;

// Ship-type entries: type t at kShipTypes + kTypeStride * t.
inline constexpr std::size_t kShipTypes = 15924;
inline constexpr std::size_t kTypeStride = 12;
inline constexpr std::size_t kShipTypeCount = 25;
inline constexpr std::size_t kTypeMaxTurning = 0;    // u8
inline constexpr std::size_t kTypeMaxPropulsion = 1; // u8
inline constexpr std::size_t kTypeRequiredCrew = 3;  // u8
inline constexpr std::size_t kTypeMaxCapacity = 4;   // u16

// Ship-table entries: entry e at kShipTable + kEntryStride * e.
inline constexpr std::size_t kShipTable = 16306;
inline constexpr std::size_t kEntryStride = 22;
inline constexpr int kShipTableEntries = 40;
inline constexpr std::size_t kEntryName = 0; // text, 14 bytes, read only
inline constexpr std::size_t kEntryNameWidth = 14;
inline constexpr std::size_t kEntryType = 15;       // u8, 0..24; anything else = empty
inline constexpr std::size_t kEntryMaxCannons = 17; // u8
inline constexpr std::size_t kEntryMaxCrew = 18;    // u16
inline constexpr std::size_t kEntryMaxCargo = 20;   // u16

// Cannon types: index 0..7 is stored as code 17..24; index 8 is "없음" (none).
inline constexpr int kFirstCannonCode = 17;
inline constexpr int kCannonTypeCount = 8;
inline constexpr int kNoCannon = 8;
inline constexpr int kNoCannonCode = 25;

// The highest byte that is read or written is 17185, the last byte of ship-table entry 39.
inline constexpr std::size_t kMinFileSize = 17186;

} // namespace sidestory

// Cannon type index (0..8) of a cannon code read from a fleet slot: 17..24 give 0..7, any other
// code gives 8, "없음".
constexpr int cannonTypeFromCode(int code)
{
    return code >= sidestory::kFirstCannonCode &&
                   code < sidestory::kFirstCannonCode + sidestory::kCannonTypeCount
               ? code - sidestory::kFirstCannonCode
               : sidestory::kNoCannon;
}

// Cannon code written for a cannon type index: 0..7 give 17..24; 8 ("없음") and any index outside
// the table give 25.
constexpr int cannonCodeFromType(int type)
{
    return type >= 0 && type < sidestory::kCannonTypeCount ? type + sidestory::kFirstCannonCode
                                                         : sidestory::kNoCannonCode;
}

enum class Protagonist { First, Second, Undetermined };

// Which protagonist the save plays: the one whose fame block alone is in use; when neither block
// is in use, the start marker (8 first, 4 second); otherwise Undetermined. Reads only.
Protagonist DetectProtagonist(const SaveImage& image);

// One fleet slot of the save, with the ship-table entry it points to.
struct LateralShip {
    int shipType = -1;     // 0..24; -1 when the ship's table entry was not loaded
    int maxCannons = 0;    // table entry
    int cannons = 0;       // slot
    int cannonType = 0;    // 0..8, 8 = "없음"
    int maxCrew = 0;       // table entry
    int crew = 0;          // slot
    int turning = 0;       // slot
    int propulsion = 0;    // slot
    int durability = 0;    // slot
    int maxDurability = 0; // slot
    int maxCargo = 0;      // table entry
    int tableIndex = 0;    // ship-table entry 0..39; 255 = empty slot
    int touched = -1; // 1 once the ship was selected in the editor; only touched ships are saved
    std::string name; // code page 949 bytes, at most 14; empty when no entry was loaded
};

// Values shared by every ship of one type.
struct LateralShipType {
    int maxTurning = 0;
    int maxPropulsion = 0;
    int requiredCrew = 0;
    int maxCapacity = 0;
};

// The working copy of one Side Story save.
//
// `protagonist` is the record the save was read from, and every write goes back to that record:
// a save that zeroes the played protagonist's fames must not send the next save to the other
// protagonist's record.
//
// `money` is 64-bit so that every value of the file's unsigned 32-bit field (up to 4294967295)
// reads back without wrapping, and so that a value from the editor's 32-bit member, negative ones
// included, clamps correctly on writing.
struct SideStorySave {
    Protagonist protagonist = Protagonist::Undetermined;
    int leadership = 0;
    int seamanship = 0;
    int knowledge = 0;
    int charm = 0;
    int intuition = 0;
    int courage = 0;
    int swordsmanship = 0;
    int sailLevel = 0;
    int battleLevel = 0;
    int sailExp = 0;
    int battleExp = 0;
    int age = 0;
    std::int64_t money = 0;
    int tradeFame = 0;
    int pirateFame = 0;
    int adventureFame = 0;
    std::string name1; // code page 949 bytes, read only
    std::string name2;
    int learnAll = -1; // 0 = every skill learned (0x1F in the file, or chosen), -1 = not
    std::array<LateralShip, sidestory::kSlotCount> ships{};
    std::array<LateralShipType, sidestory::kShipTypeCount> shipTypes{};
    // The file as last read or written; a save goes ahead only while the file still matches it,
    // so `protagonist` is always the one the file on disk plays.
    SaveSnapshot snapshot;
};

// The four operations of the format (formats/SaveFormat.h): sidestory::decode and sidestory::encode,
// ReadSideStorySave (load) and WriteSideStorySave (save); and its entry in the registry.
namespace sidestory {

// UnknownVariant: DetectProtagonist cannot tell the protagonist.
FileError decode(const SaveImage& image, SideStorySave& out);
// Into the records of wc.protagonist (UnknownVariant when Undetermined): the protagonist's
// values, the skills byte when learnAll is 0, the fleet slot and ship-table entry of every
// touched ship, and all 25 ship types. A slot's cannon code stays as the image has it while it
// stands for the ship's cannonType (any code outside 17..24 stands for 8, "없음"). A number
// outside its field is written clamped (below 0 as 0; above 255, 65535 or 4294967295 as that
// maximum).
FileError encode(const SideStorySave& wc, SaveImage& image);

// "Tallomar외전", oejeon.dat, backups in "sidestory".
extern const SaveFormat kFormat;

} // namespace sidestory

FileError ReadSideStorySave(const std::string& path, SideStorySave& out);
FileError WriteSideStorySave(const std::string& path, SideStorySave& save,
                             const SaveSession& session);

} // namespace navlore
