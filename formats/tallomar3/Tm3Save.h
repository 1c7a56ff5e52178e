#pragma once

#include "formats/SaveFormat.h"

#include <array>
#include <cstddef>
#include <string>

namespace navlore {

// The Tallomar 3 save file (savedata.cds): a flat array of bytes with the protagonist at the start
// and a fleet table of ten 93-byte entries at 18850. Numbers are little-endian; "i8" bytes hold
// small indexes and dates and load sign-extended. Texts are code page 949 bytes ended by the first
// zero byte of their field. Nothing else in the file is read or written.
namespace tm3 {

// Protagonist block.
inline constexpr std::size_t kCurYear = 21;  // u16
inline constexpr std::size_t kCurMonth = 25; // i8 (bytes 23 and 24 are not ours)
inline constexpr std::size_t kCurDay = 26;   // i8
inline constexpr std::size_t kAbility = 45;  // 5 x u8: 체력, 지력, 무력, 매력, 운
inline constexpr std::size_t kAbilityCount = 5;
inline constexpr std::size_t kSkillLevel = 56; // 27 x u8: 13 skills, then 14 languages
inline constexpr std::size_t kSkillCount = 27;
inline constexpr std::size_t kFame = 83;      // u24 (byte 86 is not ours)
inline constexpr std::size_t kNotoriety = 87; // u24 (byte 90 is not ours)
inline constexpr std::size_t kName1 = 95;     // text, 18 bytes + terminator at 113
inline constexpr std::size_t kName2 = 114;    // text, 18 bytes + terminator at 132
inline constexpr std::size_t kNameWidth = 18;
inline constexpr std::size_t kNation = 139;     // i8
inline constexpr std::size_t kBloodType = 141;  // i8
inline constexpr std::size_t kJob = 143;        // i8
inline constexpr std::size_t kBirthYear = 149;  // u16
inline constexpr std::size_t kBirthMonth = 151; // i8
inline constexpr std::size_t kBirthDay = 152;   // i8
inline constexpr std::size_t kMoney = 153;      // u24: money, savings, debt 4 bytes apart
inline constexpr std::size_t kMoneyStride = 4;  // (bytes 156, 160 and 164 are not ours)

// Fleet table: entry i at kFleet + kShipStride * i.
inline constexpr std::size_t kFleet = 18850;
inline constexpr std::size_t kShipStride = 93;
inline constexpr int kFleetEntries = 10;

// Offsets inside a fleet entry.
inline constexpr std::size_t kShipName = 0;           // text, 18 bytes, loaded but never stored
inline constexpr std::size_t kShipType = 37;          // i8, 0..7 = a ship; anything else = empty
inline constexpr std::size_t kShipClass = 41;         // u8, derived from the type, store only
inline constexpr std::size_t kShipCrew = 45;          // u16
inline constexpr std::size_t kShipPropulsion = 49;    // u8
inline constexpr std::size_t kShipMaxPropulsion = 53; // u8
inline constexpr std::size_t kShipMaxWeight = 57;     // u16
inline constexpr std::size_t kShipMaxCapacity = 61;   // u16
inline constexpr std::size_t kShipDurability = 65;    // u8
inline constexpr std::size_t kShipMaxDurability = 69; // u8
inline constexpr std::size_t kShipTurrets = 73;       // u8
inline constexpr std::size_t kShipMaxTurrets = 77;    // u8
inline constexpr std::size_t kShipCannon = 81;        // u8
inline constexpr std::size_t kShipFigurehead = 83;    // i8

inline constexpr int kShipTypeCount = 8;

// The last fleet entry ends at 19779.
inline constexpr std::size_t kMinFileSize = 19780;

} // namespace tm3

// The class code the game keeps beside a ship's type, indexed by type (0..7).
inline constexpr int kTm3ClassCode[8] = {0, 5, 20, 10, 25, 35, 30, 15};

// One ship of the fleet. Records are packed without gaps; `slot` names the fleet entry (0..9) the
// record came from and goes back to.
struct Tm3Ship {
    int type = 0;
    int crew = 0;
    int propulsion = 0;
    int maxPropulsion = 0;
    int durability = 0;
    int maxDurability = 0;
    int turrets = 0;
    int maxTurrets = 0;
    int cannon = 0;
    int figurehead = 0;
    int slot = 0;
    int typeChanged = 0; // 1 once the editor changed the type; only then are type and class stored
    int maxWeight = 0;
    int maxCapacity = 0;
    std::string name; // code page 949 bytes, at most 18
};

// The working copy of one Tallomar 3 save. Every number is a plain int whatever its width in the
// file; the names are code page 949 bytes.
struct Tm3SaveData {
    std::string path;
    int shipCount = 0; // ships[0 .. shipCount - 1] are valid, in the order of the fleet table
    std::array<Tm3Ship, tm3::kFleetEntries> ships{};
    int curYear = 0;
    int curMonth = 0;
    int curDay = 0;
    std::array<int, tm3::kSkillCount> skillLevel{};
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    std::array<int, tm3::kAbilityCount> ability{};
    int bloodType = 0;
    int nation = 0;
    int job = 0;
    int fame = 0;
    int notoriety = 0;
    int money = 0;
    int savings = 0;
    int debt = 0;
    std::string name1;
    std::string name2;
    // The file as last read or stored; a store goes ahead only while the file still matches it.
    SaveSnapshot snapshot;

    // tm3::load(path, *this), which also records the path.
    FileError Load(const std::string& path);
    // tm3::save(path, *this, writeFleet, session).
    FileError Store(bool writeFleet, const SaveSession& session);
};

// The four operations of the format (formats/SaveFormat.h), and its entry in the registry.
namespace tm3 {

FileError decode(const SaveImage& image, Tm3SaveData& out);
// The protagonist fields, and with writeFleet the ships 0 .. shipCount - 1. A ship's type and
// class code are written only when its typeChanged is 1 and the type is 0..7; ship names are
// never written. A number outside its field is written clamped to the field (below 0 as 0, above
// 255, 65535 or 16777215 as that maximum). Names longer than 18 bytes are cut to 18; a name is
// written only when its text differs from the one its field holds, so the bytes after the
// terminator of a name nobody changed stay as they were.
FileError encode(const Tm3SaveData& data, SaveImage& image, bool writeFleet = true);
// Also sets data.path.
FileError load(const std::string& path, Tm3SaveData& data);
FileError save(const std::string& path, Tm3SaveData& data, bool writeFleet,
               const SaveSession& session);

// "Tallomar3", savedata.cds, backups in "tallomar3". Its encode and save write the fleet.
extern const SaveFormat kFormat;

} // namespace tm3

} // namespace navlore
