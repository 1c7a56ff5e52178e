/*
 * Reads a Tallomar 4 save image into a Tm4WorkingCopy and writes the edited copy back. Two
 * signature bytes pick a protagonist variant, and that variant decides where the money lives,
 * which faction counts as the protagonist's own, and where the protagonist's character record
 * sits. Decode fills every part in place; ships are packed past empty slots, and each ship keeps
 * its slot offset so encode can find it again. Encode first checks that the image still carries
 * the same variant. It then writes each record by reading it, changing the edited bytes and
 * putting it back, so bytes the editor does not model keep their file values.
 */
#include "formats/tallomar4/Tm4Save.h"

#include <algorithm>

namespace navlore {

using namespace tm4;

namespace {

// The bytes of a city record and of a ship slot that the editor reads and writes (a slot's up to
// and with the durability), and the whole item table.
constexpr std::size_t kCityRecordBytes = kCityShares + 2 * kShareCount;
// The durability is a u16, so the record runs two bytes past its offset; without them the putU16
// in encodeShip would not fit in the record.
constexpr std::size_t kShipRecordBytes = kShipDurability + 2;
// Each item's state byte starts one stride, so the table spans kItemCount strides: item i's state
// is at offset kItemStride * i.
constexpr std::size_t kItemTableBytes = kItemStride * kItemCount;
using ShipRecord = RecordBytes<kShipRecordBytes>;

// A ship slot's start offset when `offset` is one; decoding only ever produces those.
bool isShipSlotStart(int offset)
{
    // Signed arithmetic makes a negative offset fail the first test. Example: kShipTable + 2 *
    // kShipStride passes, while kShipTable + 1 fails the modulo test.
    const auto first = static_cast<int>(kShipTable);
    const auto stride = static_cast<int>(kShipStride);
    return offset >= first && offset < first + stride * kShipSlots &&
           (offset - first) % stride == 0;
}

// The master id and recruit state are written only as one of two pairs: the character serves
// the protagonist, or the character is free. Any other pair leaves the file's two bytes alone.
bool isWritableMasterPair(const CharacterEntry& c, const ProtagonistVariant& variant)
{
    return (c.masterId == variant.ownFactionId && c.recruitState == kRecruitServing) ||
           (c.masterId == kNoFaction && c.recruitState == kRecruitFree);
}

void decodeCharacter(const SaveImage& image, std::size_t at, CharacterEntry& c)
{
    // A copy of the whole record; only the listed fields are taken from it.
    const auto record = image.record<kCharacterStride>(at);
    for (int a = 0; a < kAbilityCount; ++a)
        c.abilities[a] = static_cast<int>(record.u8(kCharAbilities + a));
    for (int e = 0; e < kEquipmentCount; ++e)
        c.equipment[e] = static_cast<int>(record.u8(kCharEquipment + e));
    c.masterId = static_cast<int>(record.u8(kCharMaster));
    c.recruitState = static_cast<int>(record.u8(kCharRecruit));
    c.mood = static_cast<int>(record.u8(kCharMood));
    c.levelPoints = {record.u32(kCharLevelPoints), record.u32(kCharLevelPoints + 4)};
    // Cleared so that encode leaves the level points alone until the editor marks them pending.
    c.levelPending = false;
}

void encodeCharacter(const CharacterEntry& c, const ProtagonistVariant& variant, std::size_t at,
                     SaveImage& image)
{
    // Reading the record first keeps every byte not assigned below as the file holds it when
    // putRecord writes the record back.
    auto record = image.record<kCharacterStride>(at);
    for (int a = 0; a < kAbilityCount; ++a)
        record.putU8(kCharAbilities + a, static_cast<std::uint32_t>(c.abilities[a]));
    if (c.levelPending) {
        record.putU32(kCharLevelPoints, c.levelPoints[0]);
        record.putU32(kCharLevelPoints + 4, c.levelPoints[1]);
    }
    for (int e = 0; e < kEquipmentCount; ++e)
        record.putU8(kCharEquipment + e, static_cast<std::uint32_t>(c.equipment[e]));
    record.putU8(kCharMood, static_cast<std::uint32_t>(c.mood));
    if (isWritableMasterPair(c, variant)) {
        record.putU8(kCharMaster, static_cast<std::uint32_t>(c.masterId));
        record.putU8(kCharRecruit, static_cast<std::uint32_t>(c.recruitState));
    }
    image.putRecord(at, record);
}

// Each RigByte sets one byte of the record. They are applied in array order, so a later entry for
// the same offset wins.
template <std::size_t N> void writeRig(const std::array<RigByte, N>& rig, ShipRecord& record)
{
    for (const auto& byte : rig)
        record.putU8(byte.offset, byte.value);
}

void encodeShip(const ShipEntry& ship, SaveImage& image)
{
    // A ship that did not come from decode, or has a stale offset, would write into a wrong place,
    // so it is dropped.
    if (!isShipSlotStart(ship.fileOffset))
        return;
    const auto slot = static_cast<std::size_t>(ship.fileOffset);
    auto record = image.record<kShipRecordBytes>(slot);
    record.putU8(kShipType, static_cast<std::uint32_t>(ship.type));
    for (int s = 0; s < kSailCount; ++s)
        record.putU8(kShipSails + s, static_cast<std::uint32_t>(ship.sails[s]));
    record.putU8(kShipCannon, static_cast<std::uint32_t>(ship.cannon));
    record.putU16(kShipDurability, static_cast<std::uint32_t>(ship.durability));

    // A ship grown into a larger mast class needs the rig of that class; a ship made smaller
    // keeps the rig it has.
    if (ship.mastClass == 1 && ship.newMastClass >= 2)
        writeRig(kRigClass1To2, record);
    // Example: a class 1 ship grown to class 3 gets both rigs, 1→2 first and then 2→3; a class 2
    // ship grown to 3 gets only the second.
    if (ship.mastClass >= 1 && ship.mastClass <= 2 && ship.newMastClass == 3)
        writeRig(kRigClass2To3, record);
    image.putRecord(slot, record);
}

} // namespace

// The first variant whose two signature bytes match wins. nullptr makes decode fail with
// UnknownVariant.
const ProtagonistVariant* findVariant(std::uint8_t b20, std::uint8_t b21)
{
    for (const auto& variant : kProtagonistVariants) {
        if (variant.byte20 == b20 && variant.byte21 == b21)
            return &variant;
    }
    return nullptr;
}

// Looks a variant up by its number, the value the working copy stores; encode and ownFactionId use
// this.
const ProtagonistVariant* variantByNumber(int n)
{
    for (const auto& variant : kProtagonistVariants) {
        if (variant.number == n)
            return &variant;
    }
    return nullptr;
}

// Returns -1 when the number names no variant.
int ownFactionId(int variant)
{
    const auto* v = variantByNumber(variant);
    return v ? v->ownFactionId : -1;
}

// An out-of-range type gets class 0, which no rig condition in encodeShip accepts.
int mastClassOf(int type)
{
    return type >= 0 && type < kShipTypeCount ? kMastClass[static_cast<std::size_t>(type)] : 0;
}

// The protagonist's own character is read from and written to kOwnRecord. The table entry at
// ownCharacterIndex is therefore never touched. Other k map to kCharacterTable + kCharacterStride
// * k.
std::size_t characterOffset(const ProtagonistVariant& variant, int k)
{
    if (k == variant.ownCharacterIndex)
        return kOwnRecord;
    return kCharacterTable + kCharacterStride * static_cast<std::size_t>(k);
}

// Resets every field, snapshot included, to its default.
void clearWorkingCopy(Tm4WorkingCopy& wc)
{
    wc = Tm4WorkingCopy{};
}

FileError tm4::decode(const SaveImage& image, Tm4WorkingCopy& result)
{
    // The size is checked before any read, so every fixed offset below lies inside the image.
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    const auto* variant = findVariant(static_cast<std::uint8_t>(image.u8(kSignature)),
                                      static_cast<std::uint8_t>(image.u8(kSignature + 1)));
    if (!variant)
        return FileError::UnknownVariant;

    // Nothing can fail from here on: every field is written in place, so that a working copy
    // used before reuses its memory.
    Tm4WorkingCopy& out = result;
    // Stored as a sign-extended byte; encode writes back its low byte.
    out.m_nPairFlag = image.i8(kPairFlag);
    out.m_nVariant = variant->number;
    image.readText(kFirstName, kNameWidth, out.m_strFirstName);
    image.readText(kMiddleName, kNameWidth, out.m_strMiddleName);
    image.readText(kFamilyName, kNameWidth, out.m_strFamilyName);
    out.m_nMoneyOffset = variant->moneyOffset;
    // Read from the variant's own money offset, as four bytes taken as a signed 32-bit value.
    out.m_lMoney =
        static_cast<std::int32_t>(image.u32(static_cast<std::size_t>(variant->moneyOffset)));
    image.readText(kFactionName, kFactionNameWidth, out.m_strFactionName);

    for (int k = 0; k < kCharacterCount; ++k)
        decodeCharacter(image, characterOffset(*variant, k), out.m_characters[k]);

    // Only slots holding a type 0..kShipTypeCount-1 become ships, so m_ships[n] need not be slot
    // n; fileOffset keeps the slot.
    out.m_nShipCount = 0;
    for (int h = 0; h < kShipSlots; ++h) {
        const auto slot = shipSlotOffset(h);
        const auto record = image.record<kShipRecordBytes>(slot);
        const int type = record.i8(kShipType);
        if (type < 0 || type >= kShipTypeCount)
            continue;
        auto& ship = out.m_ships[static_cast<std::size_t>(out.m_nShipCount++)];
        ship.type = type;
        for (int s = 0; s < kSailCount; ++s)
            ship.sails[s] = record.i8(kShipSails + s);
        ship.mastClass = mastClassOf(type);
        // Equal classes mean encodeShip writes no rig until the editor raises newMastClass.
        ship.newMastClass = ship.mastClass;
        ship.fileOffset = static_cast<int>(slot);
        image.readText(slot + kShipName, kShipNameWidth, ship.name);
        ship.cannon = record.i8(kShipCannon);
        ship.durability = static_cast<int>(record.u16(kShipDurability));
    }
    // Entries past the last ship are reset, so a reused working copy shows no ship from an earlier
    // file.
    for (int h = out.m_nShipCount; h < kShipSlots; ++h)
        out.m_ships[static_cast<std::size_t>(h)] = ShipEntry{};

    for (int i = 0; i < kCityCount; ++i) {
        const auto record = image.record<kCityRecordBytes>(cityOffset(i));
        auto& city = out.m_cities[i];
        city.commerce = static_cast<int>(record.u16(kCityCommerce));
        city.commerceInvest = static_cast<int>(record.u32(kCityCommerceInvest));
        city.armament = static_cast<int>(record.u16(kCityArmament));
        city.armamentInvest = static_cast<int>(record.u32(kCityArmamentInvest));
        for (int s = 0; s < kShareCount; ++s) {
            // Each share is a two-byte pair, owner then percent, read as signed bytes.
            city.shares[s].owner = record.i8(kCityShares + 2 * s);
            city.shares[s].percent = record.i8(kCityShares + 2 * s + 1);
        }
    }

    const auto items = image.record<kItemTableBytes>(kItemTable);
    for (int i = 0; i < kItemCount; ++i) {
        // dirty starts false, so encode writes back only the states edited since this decode.
        out.m_items[i].state = items.i8(kItemStride * static_cast<std::size_t>(i));
        out.m_items[i].dirty = false;
    }
    out.m_snapshot = {};
    return FileError::None;
}

FileError tm4::encode(const Tm4WorkingCopy& wc, SaveImage& image)
{
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    // Offsets such as the money field and the own character record depend on the variant. An image
    // whose signature no longer matches wm_nVariant is refused before anything is written.
    const auto* variant = variantByNumber(wc.m_nVariant);
    if (!variant || image.u8(kSignature) != variant->byte20 ||
        image.u8(kSignature + 1) != variant->byte21)
        return FileError::UnknownVariant;

    image.putU8(kPairFlag, static_cast<std::uint32_t>(wc.m_nPairFlag));
    image.putU32(static_cast<std::size_t>(variant->moneyOffset),
                 static_cast<std::uint32_t>(wc.m_lMoney));

    // A name is written, header copy and protagonist block alike, only when it differs from the
    // text the protagonist block holds: a name nobody changed keeps the very bytes the game left,
    // the header copy and whatever follows a terminator included.
    const struct {
        const std::string& name;
        std::size_t header, block;
    } names[] = {
        {wc.m_strFirstName, kHeaderFirstName, kFirstName},
        {wc.m_strMiddleName, kHeaderMiddleName, kMiddleName},
        {wc.m_strFamilyName, kHeaderFamilyName, kFamilyName},
    };
    // Both copies are compared against the block text alone; when that differs, header and block
    // are each rewritten.
    for (const auto& n : names) {
        if (image.text(n.block, kNameWidth) == n.name)
            continue;
        image.putText(n.header, kNameWidth, n.name);
        image.putText(n.block, kNameWidth, n.name);
    }
    if (image.text(kFactionName, kFactionNameWidth) != wc.m_strFactionName)
        image.putText(kFactionName, kFactionNameWidth, wc.m_strFactionName);

    for (int k = 0; k < kCharacterCount; ++k)
        encodeCharacter(wc.m_characters[k], *variant, characterOffset(*variant, k), image);

    // The clamp keeps the loop inside m_ships whatever m_nShipCount holds.
    const int shipCount = std::clamp(wc.m_nShipCount, 0, kShipSlots);
    for (int s = 0; s < shipCount; ++s)
        encodeShip(wc.m_ships[static_cast<std::size_t>(s)], image);

    for (int i = 0; i < kCityCount; ++i) {
        const auto at = cityOffset(i);
        const auto& city = wc.m_cities[i];
        auto record = image.record<kCityRecordBytes>(at);
        record.putU16(kCityCommerce, static_cast<std::uint32_t>(city.commerce));
        record.putU32(kCityCommerceInvest, static_cast<std::uint32_t>(city.commerceInvest));
        record.putU16(kCityArmament, static_cast<std::uint32_t>(city.armament));
        record.putU32(kCityArmamentInvest, static_cast<std::uint32_t>(city.armamentInvest));
        for (int s = 0; s < kShareCount; ++s) {
            record.putU8(kCityShares + 2 * s, static_cast<std::uint32_t>(city.shares[s].owner));
            record.putU8(kCityShares + 2 * s + 1,
                         static_cast<std::uint32_t>(city.shares[s].percent));
        }
        image.putRecord(at, record);
    }

    auto items = image.record<kItemTableBytes>(kItemTable);
    for (int i = 0; i < kItemCount; ++i) {
        // States not marked dirty stay as the file holds them, even if the value in the working
        // copy differs.
        if (wc.m_items[i].dirty)
            items.putU8(kItemStride * static_cast<std::size_t>(i),
                        static_cast<std::uint32_t>(wc.m_items[i].state));
    }
    image.putRecord(kItemTable, items);
    return FileError::None;
}

FileError tm4::load(const std::string& path, Tm4WorkingCopy& out)
{
    // Reads the file at path through loadSaveFile, with decode and the m_snapshot member.
    return loadSaveFile(path, kMinFileSize, out, &Tm4WorkingCopy::m_snapshot, &decode);
}

FileError tm4::save(const std::string& path, Tm4WorkingCopy& wc, const SaveSession& session)
{
    // The store is handed to the session with the path, this format's backup folder and the
    // snapshot; encode runs on the image the session supplies.
    return session.save({path, kFormat.backupFolder, wc.m_snapshot},
                        [&wc](SaveImage& image) { return encode(wc, image); });
}

// Unlike Tallomar 3, encode and save take no fleet flag, so they go into the table directly.
constexpr FormatOperations<Tm4WorkingCopy> kOperations{&decode, &encode, &load, &save,
                                                       &Tm4WorkingCopy::m_snapshot};
constexpr std::string_view kSavedNames[] = {"*.tm4"};

namespace {

// A save's protagonist signature is its mark: the other two games' saves are shorter than the
// bytes looked at, so they never carry it.
bool carriesSignature(const SaveImage& head)
{
    // The size check comes first, so the signature bytes are read only when they exist.
    return head.size() >= kMinFileSize &&
           findVariant(static_cast<std::uint8_t>(head.u8(kSignature)),
                       static_cast<std::uint8_t>(head.u8(kSignature + 1))) != nullptr;
}

} // namespace

const SaveFormat tm4::kFormat{"tm4",
                              "Tallomar4",
                              "Tallomar4 XPK 세이브파일|savedat?.tm4|",
                              "Tallomar4 세이브파일을 열 수 없습니다.",
                              kMinFileSize,
                              "tallomar4",
                              &newWorkingCopy<kFormat, Tm4WorkingCopy, kOperations>,
                              kSavedNames,
                              &carriesSignature};

// Takes the eighth character of the name fileNameOf returns, minus 47; a name shorter than 8 gives
// 0. Example: "savedat3.tm4" has '3' (51) there, giving 4; the digits '0'..'9' give 1..10.
int saveSlotFromFileName(std::string_view fileName)
{
    const auto name = fileNameOf(fileName);
    if (name.size() < 8)
        return 0;
    return static_cast<int>(static_cast<unsigned char>(name[7])) - 47;
}

} // namespace navlore
