#pragma once

#include "core/SaveImage.h"
#include "formats/SaveFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace navlore {

// The Tallomar 4 save file (savedat?.tm4): a fixed layout that the editor patches in place.
// Every byte the editor reads or writes is listed here; all numbers are little-endian and all
// texts are code page 949 bytes in fixed-width fields with a terminator byte at +width.
namespace tm4 {

// The smallest file that holds every field below: the last ship slot's durability ends at 33036.
inline constexpr std::size_t kMinFileSize = 33037;

// Header.
inline constexpr std::size_t kSignature = 20;        // 2 bytes: which protagonist; never written
inline constexpr std::size_t kPairFlag = 28;         // i8, 1 = pair data set
inline constexpr std::size_t kHeaderFirstName = 48;  // text 16, written only (copy of the name)
inline constexpr std::size_t kHeaderMiddleName = 68; // text 16, written only
inline constexpr std::size_t kHeaderFamilyName = 88; // text 16, written only
inline constexpr std::size_t kNameWidth = 16;

// Item table: 208 entries of 2 bytes; only the first byte (state, i8) is ours.
inline constexpr std::size_t kItemTable = 10937;
inline constexpr std::size_t kItemStride = 2;
inline constexpr int kItemCount = 208;
inline constexpr int kItemOwned = 4;
inline constexpr int kItemNotOwned = 0;

// Character table: 73 records of 25 bytes. The protagonist's own character lives in the
// protagonist block at kOwnRecord instead of in its table slot.
inline constexpr std::size_t kCharacterTable = 11359;
inline constexpr std::size_t kCharacterStride = 25;
inline constexpr int kCharacterCount = 73;
inline constexpr std::size_t kOwnRecord = 13846;

// Character record fields, relative to the record start.
inline constexpr std::size_t kCharMaster = 0;      // u8, faction served; 26 = none
inline constexpr std::size_t kCharRecruit = 1;     // u8, 2 = serving, 0 = free
inline constexpr std::size_t kCharAbilities = 2;   // 6 x u8
inline constexpr std::size_t kCharLevelPoints = 8; // 2 x u32, written only when a level is pending
inline constexpr std::size_t kCharMood = 19;       // u8
inline constexpr std::size_t kCharEquipment = 20;  // 5 x u8
inline constexpr int kAbilityCount = 6;
inline constexpr int kEquipmentCount = 5;
inline constexpr int kNoFaction = 26;
inline constexpr int kRecruitServing = 2;
inline constexpr int kRecruitFree = 0;

// Protagonist block. The names follow each other at a stride of 17: first, family, middle.
inline constexpr std::size_t kFirstName = 13871;   // text 16
inline constexpr std::size_t kFamilyName = 13888;  // text 16
inline constexpr std::size_t kMiddleName = 13905;  // text 16
inline constexpr std::size_t kFactionName = 13924; // text 18, terminator at 13942
inline constexpr std::size_t kFactionNameWidth = 18;

// City table: 97 records of 93 bytes; only the first 18 bytes of a record are ours.
inline constexpr std::size_t kCityTable = 13955;
inline constexpr std::size_t kCityStride = 93;
inline constexpr int kCityCount = 97;
inline constexpr std::size_t kCityCommerce = 0;       // u16
inline constexpr std::size_t kCityCommerceInvest = 2; // u32
inline constexpr std::size_t kCityArmament = 6;       // u16
inline constexpr std::size_t kCityArmamentInvest = 8; // u32
inline constexpr std::size_t kCityShares = 12;        // 3 x (owner i8, percent i8)
inline constexpr int kShareCount = 3;

// Ship table: 100 slots of 88 bytes. A slot holds a ship when its type byte, as i8, is 0..38.
inline constexpr std::size_t kShipTable = 24264;
inline constexpr std::size_t kShipStride = 88;
inline constexpr int kShipSlots = 100;
inline constexpr std::size_t kShipName = 0; // text 18, read only
inline constexpr std::size_t kShipNameWidth = 18;
inline constexpr std::size_t kShipType = 20;       // u8
inline constexpr std::size_t kShipSails = 21;      // 3 x i8
inline constexpr std::size_t kShipCannon = 57;     // i8
inline constexpr std::size_t kShipDurability = 59; // u16
inline constexpr int kSailCount = 3;
inline constexpr int kShipTypeCount = 39;

// Rig bytes of a ship slot that the game expects once a ship has grown into a larger mast class.
struct RigByte {
    std::size_t offset; // relative to the slot start
    std::uint8_t value;
};
inline constexpr std::array<RigByte, 9> kRigClass1To2{{
    {30, 2},
    {37, 9},
    {43, 9},
    {45, 20},
    {46, 14},
    {47, 15},
    {48, 9},
    {49, 9},
    {50, 9},
}};
inline constexpr std::array<RigByte, 7> kRigClass2To3{{
    {44, 9},
    {51, 9},
    {52, 9},
    {53, 9},
    {54, 12},
    {55, 17},
    {56, 9},
}};

// Mast class of each ship type 0..38.
inline constexpr std::array<std::uint8_t, kShipTypeCount> kMastClass{
    1, 1, 1, 2, 3, 2, 3, 2, 3, 1, // 0..9
    2, 2, 2, 1, 2, 3, 3, 3, 3, 3, // 10..19
    1, 3, 3, 3, 1, 2, 3, 1, 2, 3, // 20..29
    1, 3, 3, 3, 3, 3, 3, 3, 3,    // 30..38
};

constexpr std::size_t itemOffset(int i)
{
    return kItemTable + kItemStride * std::size_t(i);
}
constexpr std::size_t cityOffset(int i)
{
    return kCityTable + kCityStride * std::size_t(i);
}
constexpr std::size_t shipSlotOffset(int h)
{
    return kShipTable + kShipStride * std::size_t(h);
}

} // namespace tm4

// One of the seven playable protagonists. The save's layout differs by protagonist in where the
// money lies and which character record is kept in the protagonist block (tm4::kOwnRecord).
struct ProtagonistVariant {
    int number;                  // 1..7
    std::uint8_t byte20, byte21; // the signature at offsets 20 and 21
    int moneyOffset;             // u32 money
    int ownCharacterIndex;       // index in the character table of the protagonist's own record
    int ownFactionId;            // master id of a character serving this protagonist
};

inline constexpr std::array<ProtagonistVariant, 7> kProtagonistVariants{{
    {1, 0xCE, 0x9B, 22998, 0, 0},
    {2, 0xB2, 0x9B, 23069, 1, 1},
    {3, 0x86, 0x9B, 23138, 2, 2},
    {4, 0x2E, 0x9B, 23205, 3, 3},
    {5, 0x5A, 0x9A, 24069, 6, 21},
    {6, 0x12, 0x9B, 23765, 5, 13},
    {7, 0x4E, 0x9A, 24038, 4, 20},
}};

// The first variant, in the order 1..7, whose signature is (b20, b21); nullptr when none is.
const ProtagonistVariant* findVariant(std::uint8_t b20, std::uint8_t b21);
// Variant n (1..7); nullptr for any other n.
const ProtagonistVariant* variantByNumber(int n);
// The own faction id of variant n; -1 for an unknown variant.
int ownFactionId(int variant);
// The mast class (1, 2 or 3) of ship type 0..38; 0 for any other type.
int mastClassOf(int type);
// Start of character k's record for the given variant: tm4::kOwnRecord for the variant's own
// character index, the table record otherwise.
std::size_t characterOffset(const ProtagonistVariant& variant, int k);

// One character record. Byte fields are read as unsigned bytes and written as their low byte.
struct CharacterEntry {
    int masterId = 0;
    int recruitState = 0;
    std::array<int, 6> abilities{};
    // Read from +8 and +12; set by the character mode when a level is chosen, and written only
    // while levelPending is true.
    std::array<std::uint32_t, 2> levelPoints{};
    bool levelPending = false;
    int mood = 0;
    std::array<int, 5> equipment{};
    bool operator==(const CharacterEntry&) const = default;
};

// One occupied ship slot. Only the first m_nShipCount entries of the working copy are used.
struct ShipEntry {
    int type = 0;
    std::array<int, 3> sails{}; // sign-extended
    int cannon = 0;             // sign-extended
    int durability = 0;         // u16
    int mastClass = 0;          // class of the type the file held when loaded
    int newMastClass = 0;       // class of the current type; a rise writes the rig bytes
    int fileOffset = 0;         // start of the ship's slot
    std::string name;           // code page 949 bytes, read only
    bool operator==(const ShipEntry&) const = default;
};

// A holder of a share in a city: a faction id (0..23; anything else means nobody) and a percent.
struct Share {
    int owner = 0;
    int percent = 0;
    bool operator==(const Share&) const = default;
};

// One city record (its first 18 bytes).
struct CityEntry {
    int commerce = 0;              // u16
    int commerceInvest = 0;        // u32
    int armament = 0;              // u16
    int armamentInvest = 0;        // u32
    std::array<Share, 3> shares{}; // sign-extended
    bool operator==(const CityEntry&) const = default;
};

// One item entry. Only dirty items are written.
struct ItemEntry {
    int state = 0; // sign-extended: 4 owned, 0 not owned, anything else neither
    bool dirty = false;
    bool operator==(const ItemEntry&) const = default;
};

// The decoded Tallomar 4 save as the main form keeps it. Strings hold code page 949 bytes exactly
// as in the file.
struct Tm4WorkingCopy {
    int m_nVariant = 0;     // 1..7 once loaded
    int m_nMoneyOffset = 0; // the variant's money offset
    int m_nPairFlag = 0;
    std::string m_strFirstName, m_strMiddleName, m_strFamilyName;
    std::int32_t m_lMoney = 0;
    std::string m_strFactionName;
    std::array<CharacterEntry, 73> m_characters{};
    std::array<ShipEntry, 100> m_ships{};
    int m_nShipCount = 0;
    std::array<CityEntry, 97> m_cities{};
    std::array<ItemEntry, 208> m_items{};
    // The file as last read or saved; a save goes ahead only while the file still matches it.
    SaveSnapshot m_snapshot;
    bool operator==(const Tm4WorkingCopy&) const = default;
};

// Empties the strings and zeroes every number, marker and record.
void clearWorkingCopy(Tm4WorkingCopy& wc);

// The four operations of the format (formats/SaveFormat.h), and its entry in the registry.
namespace tm4 {

// UnknownVariant: the signature at 20 names none of the seven protagonists.
FileError decode(const SaveImage& image, Tm4WorkingCopy& out);
// Field by field in the game's save order: the pair flag, the money at the variant's money
// offset, the names (header copy, then protagonist block), the faction name, the characters, the
// ships, the cities and the changed items. Level points, master pairs, rig bytes and items are
// written only where the working copy calls for them; a name or the faction name only when it
// differs from the text the image holds in the protagonist block (then header copy and block
// both, zero-filled through the terminator), so an encode of what decode gave changes no byte.
// UnknownVariant: the image no longer carries the signature of wc.m_nVariant.
FileError encode(const Tm4WorkingCopy& wc, SaveImage& image);
FileError load(const std::string& path, Tm4WorkingCopy& out);
FileError save(const std::string& path, Tm4WorkingCopy& wc, const SaveSession& session);

// "Tallomar4", savedat?.tm4, backups in "tallomar4".
extern const SaveFormat kFormat;

} // namespace tm4

// The save slot shown for a file: the code of the eighth character of its name (folder stripped)
// minus 47, so savedat0.tm4 is slot 1 and savedat9.tm4 slot 10; 0 for a name shorter than eight.
int saveSlotFromFileName(std::string_view fileName);

} // namespace navlore
