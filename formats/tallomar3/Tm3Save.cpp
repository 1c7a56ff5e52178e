#include "formats/tallomar3/Tm3Save.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace navlore {

namespace {

using namespace tm3;

constexpr std::size_t shipBase(int entry)
{
    return kFleet + kShipStride * static_cast<std::size_t>(entry);
}

// A signed byte field (dates and indexes): every value it can hold, -128..255, goes back as its
// low byte, so a byte of 0x80 or more that loaded as a negative number is written as it was read.
void putSignedByte(SaveImage& image, std::size_t offset, int value)
{
    image.putU8(offset, static_cast<std::uint32_t>(std::clamp(value, -128, 0xFF)) & 0xFF);
}

// `name` itself when it fits `width` bytes, so that a name goes back with the very bytes it was
// read with (a two-byte character cut by the end of the field included). A longer name is cut to
// its longest start that fits without splitting a two-byte code page 949 character (a lead byte
// of 0x81 or more takes the byte after it along).
std::string_view fitName(std::string_view name, std::size_t width)
{
    if (name.size() <= width)
        return name;
    std::size_t n = 0;
    while (n < name.size()) {
        const auto step = static_cast<unsigned char>(name[n]) >= 0x81 ? 2u : 1u;
        if (n + step > width)
            break;
        n += step;
    }
    return name.substr(0, std::min(n, name.size()));
}

Tm3Ship readShip(const SaveImage& image, int entry)
{
    const auto base = shipBase(entry);
    Tm3Ship ship;
    ship.slot = entry;
    ship.name = image.text(base + kShipName, kNameWidth);
    ship.type = image.i8(base + kShipType);
    ship.crew = static_cast<int>(image.u16(base + kShipCrew));
    ship.propulsion = static_cast<int>(image.u8(base + kShipPropulsion));
    ship.maxPropulsion = static_cast<int>(image.u8(base + kShipMaxPropulsion));
    ship.maxWeight = static_cast<int>(image.u16(base + kShipMaxWeight));
    ship.maxCapacity = static_cast<int>(image.u16(base + kShipMaxCapacity));
    ship.durability = static_cast<int>(image.u8(base + kShipDurability));
    ship.maxDurability = static_cast<int>(image.u8(base + kShipMaxDurability));
    ship.turrets = static_cast<int>(image.u8(base + kShipTurrets));
    ship.maxTurrets = static_cast<int>(image.u8(base + kShipMaxTurrets));
    ship.cannon = static_cast<int>(image.u8(base + kShipCannon));
    ship.figurehead = image.i8(base + kShipFigurehead);
    ship.typeChanged = 0;
    return ship;
}

void writeShip(SaveImage& image, const Tm3Ship& ship)
{
    // A record that names no fleet entry has nowhere to go.
    if (ship.slot < 0 || ship.slot >= kFleetEntries)
        return;
    const auto base = shipBase(ship.slot);
    image.putClampedU16(base + kShipCrew, ship.crew);
    image.putClampedU8(base + kShipPropulsion, ship.propulsion);
    image.putClampedU8(base + kShipMaxPropulsion, ship.maxPropulsion);
    image.putClampedU16(base + kShipMaxWeight, ship.maxWeight);
    image.putClampedU16(base + kShipMaxCapacity, ship.maxCapacity);
    image.putClampedU8(base + kShipDurability, ship.durability);
    image.putClampedU8(base + kShipMaxDurability, ship.maxDurability);
    image.putClampedU8(base + kShipTurrets, ship.turrets);
    image.putClampedU8(base + kShipMaxTurrets, ship.maxTurrets);
    image.putClampedU8(base + kShipCannon, ship.cannon);
    putSignedByte(image, base + kShipFigurehead, ship.figurehead);
    // A type outside the table would turn the entry into an empty one; such a type is not stored.
    if (ship.typeChanged == 1 && ship.type >= 0 && ship.type < kShipTypeCount) {
        image.putClampedU8(base + kShipType, ship.type);
        image.putClampedU8(base + kShipClass, kTm3ClassCode[ship.type]);
    }
}

} // namespace

FileError tm3::decode(const SaveImage& image, Tm3SaveData& out)
{
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    Tm3SaveData data;
    for (int entry = 0; entry < kFleetEntries; ++entry) {
        const auto type = image.i8(shipBase(entry) + kShipType);
        if (type < 0 || type >= kShipTypeCount)
            continue;
        data.ships[static_cast<std::size_t>(data.shipCount++)] = readShip(image, entry);
    }

    data.name1 = image.text(kName1, kNameWidth);
    data.name2 = image.text(kName2, kNameWidth);

    data.curYear = static_cast<int>(image.u16(kCurYear));
    data.curMonth = image.i8(kCurMonth);
    data.curDay = image.i8(kCurDay);
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        data.ability[i] = static_cast<int>(image.u8(kAbility + i));
    data.fame = static_cast<int>(image.u24(kFame));
    data.notoriety = static_cast<int>(image.u24(kNotoriety));
    data.birthYear = static_cast<int>(image.u16(kBirthYear));
    data.birthMonth = image.i8(kBirthMonth);
    data.birthDay = image.i8(kBirthDay);
    data.money = static_cast<int>(image.u24(kMoney));
    data.savings = static_cast<int>(image.u24(kMoney + kMoneyStride));
    data.debt = static_cast<int>(image.u24(kMoney + 2 * kMoneyStride));
    data.bloodType = image.i8(kBloodType);
    data.nation = image.i8(kNation);
    data.job = image.i8(kJob);
    for (std::size_t i = 0; i < kSkillCount; ++i)
        data.skillLevel[i] = static_cast<int>(image.u8(kSkillLevel + i));

    out = std::move(data);
    return FileError::None;
}

FileError tm3::encode(const Tm3SaveData& data, SaveImage& image, bool writeFleet)
{
    if (image.size() < kMinFileSize)
        return FileError::TooShort;
    if (writeFleet) {
        const int count = std::clamp(data.shipCount, 0, kFleetEntries);
        for (int k = 0; k < count; ++k)
            writeShip(image, data.ships[static_cast<std::size_t>(k)]);
    }

    // A name whose text the field already holds is not written: the bytes after its terminator
    // stay as the game left them.
    for (const auto& [offset, name] : {std::pair{kName1, fitName(data.name1, kNameWidth)},
                                       std::pair{kName2, fitName(data.name2, kNameWidth)}}) {
        if (image.text(offset, kNameWidth) != name)
            image.putText(offset, kNameWidth, name);
    }

    image.putClampedU16(kCurYear, data.curYear);
    putSignedByte(image, kCurMonth, data.curMonth);
    putSignedByte(image, kCurDay, data.curDay);
    for (std::size_t i = 0; i < kAbilityCount; ++i)
        image.putClampedU8(kAbility + i, data.ability[i]);
    image.putClampedU24(kFame, data.fame);
    image.putClampedU24(kNotoriety, data.notoriety);
    image.putClampedU16(kBirthYear, data.birthYear);
    putSignedByte(image, kBirthMonth, data.birthMonth);
    putSignedByte(image, kBirthDay, data.birthDay);
    const int amounts[] = {data.money, data.savings, data.debt};
    for (std::size_t m = 0; m < 3; ++m)
        image.putClampedU24(kMoney + kMoneyStride * m, amounts[m]);
    putSignedByte(image, kBloodType, data.bloodType);
    putSignedByte(image, kNation, data.nation);
    putSignedByte(image, kJob, data.job);
    for (std::size_t i = 0; i < kSkillCount; ++i)
        image.putClampedU8(kSkillLevel + i, data.skillLevel[i]);
    return FileError::None;
}

FileError tm3::load(const std::string& path, Tm3SaveData& data)
{
    const auto error = loadSaveFile(path, kMinFileSize, data, &Tm3SaveData::snapshot, &decode);
    if (error == FileError::None)
        data.path = path;
    return error;
}

FileError tm3::save(const std::string& path, Tm3SaveData& data, bool writeFleet,
                    const SaveSession& session)
{
    return session.save(
        {path, kFormat.backupFolder, data.snapshot},
        [&data, writeFleet](SaveImage& image) { return encode(data, image, writeFleet); });
}

FileError Tm3SaveData::Load(const std::string& filePath)
{
    return tm3::load(filePath, *this);
}

FileError Tm3SaveData::Store(bool writeFleet, const SaveSession& session)
{
    return tm3::save(path, *this, writeFleet, session);
}

namespace {
// The registry's encode and save of a Tallomar 3 save write the fleet.
FileError encodeWithFleet(const Tm3SaveData& data, SaveImage& image)
{
    return tm3::encode(data, image, true);
}
FileError saveWithFleet(const std::string& path, Tm3SaveData& data, const SaveSession& session)
{
    return tm3::save(path, data, true, session);
}

constexpr FormatOperations<Tm3SaveData> kOperations{&decode, &encodeWithFleet, &load,
                                                    &saveWithFleet, &Tm3SaveData::snapshot};
constexpr std::string_view kSavedNames[] = {"savedata.cds", "*.cds"};
} // namespace

const SaveFormat tm3::kFormat{"tm3",
                              "Tallomar3",
                              "Tallomar3 세이브파일|savedata.cds|",
                              "Tallomar3 세이브파일을 열 수 없습니다.",
                              kMinFileSize,
                              "tallomar3",
                              &newWorkingCopy<kFormat, Tm3SaveData, kOperations>,
                              kSavedNames};

} // namespace navlore
