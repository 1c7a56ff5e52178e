#pragma once

// The Tallomar 3 save (savedata.cds) as the tests know it: every offset written out from the file
// layout, independent of the editor's own tables, and a builder for images of it.

#include "tests/support/ImageBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace navlore::test {

namespace tm3file {

// The last fleet entry ends at 19779.
constexpr std::size_t kMinFileSize = 19780;

// Protagonist block. Numbers are u16/u24 little-endian; month, day, nation, blood type and job
// are signed bytes; the byte after each u24 (86, 90, 156, 160, 164) is not the editor's.
constexpr std::size_t kCurYear = 21, kCurMonth = 25, kCurDay = 26;
constexpr std::size_t kAbility = 45, kAbilityCount = 5;   // 체력, 지력, 무력, 매력, 운
constexpr std::size_t kSkillLevel = 56, kSkillCount = 27; // 13 skills, then 14 languages
constexpr std::size_t kFame = 83, kNotoriety = 87;        // u24
constexpr std::size_t kName1 = 95, kName2 = 114;          // 18 bytes + a 19th at 113 / 132
constexpr std::size_t kNameWidth = 18;
constexpr std::size_t kNation = 139, kBloodType = 141, kJob = 143;
constexpr std::size_t kBirthYear = 149, kBirthMonth = 151, kBirthDay = 152;
constexpr std::size_t kMoney = 153, kSavings = 157, kDebt = 161; // u24

// Fleet table: ten entries of 93 bytes from 18850.
constexpr std::size_t kFleet = 18850, kShipStride = 93;
constexpr int kFleetEntries = 10;
// Offsets inside an entry: name (18, never stored), type (i8, 0..7 = a ship), class code,
// crew u16, propulsion, maximum propulsion, maximum weight u16, maximum capacity u16,
// durability, maximum durability, turrets, maximum turrets, cannon, figurehead (i8).
constexpr std::size_t kShipName = 0, kShipType = 37, kShipClass = 41, kShipCrew = 45;
constexpr std::size_t kShipPropulsion = 49, kShipMaxPropulsion = 53;
constexpr std::size_t kShipMaxWeight = 57, kShipMaxCapacity = 61;
constexpr std::size_t kShipDurability = 65, kShipMaxDurability = 69;
constexpr std::size_t kShipTurrets = 73, kShipMaxTurrets = 77;
constexpr std::size_t kShipCannon = 81, kShipFigurehead = 83;

// The class code stored with each ship type 0..7.
inline constexpr int kClassCode[8] = {0, 5, 20, 10, 25, 35, 30, 15};

constexpr std::size_t entry(int i)
{
    return kFleet + kShipStride * static_cast<std::size_t>(i);
}

// What the editor's lists and combos show, in the order of the values the file keeps.
inline const std::vector<std::string> kSkillTexts{
    "항해술", "운용술", "검술", "포술", "사격술", "의학", "웅변", "측량", "역사학",
    "회계", "조선기술", "신학", "과학", "스페인어", "포르투갈어", "로망스어", "게르만어",
    "슬라브.그리스어", "아랍어", "페르시아어", "중국어", "힌두어", "위굴어", "아프리카토착어",
    "중남미토착어", "동남아시아토착어", "동아시아토착어"};
inline const std::vector<std::string> kFigureheadTexts{
    "송골매", "요정", "제독", "백조", "말", "표범", "거북이", "이리", "올빼미",
    "돌고래", "사슴", "상어", "뱀", "코끼리", "위인", "비룡", "불뱀", "정령",
    "사자", "일각수", "천사", "매", "고래", "인마", "독수리", "바다뱀", "여신",
    "해신", "수룡", "화신", "청룡", "백호", "불사조", "천마", "사신", "마왕"};
inline const std::vector<std::string> kShipTypeTexts{
    "코구", "카라벨", "대형카라벨", "카락", "대형카락", "중카락", "갤리온", "다우"};
inline const std::vector<std::string> kCannonTexts{"세이커", "캘버린", "페리어", "캐논"};
inline const std::vector<std::string> kSkillLevelTexts{"0", "1", "2", "3"};
inline const std::vector<std::string> kJobTexts{"탐험가", "발굴자", "사냥꾼", "정복자"};
inline const std::vector<std::string> kNationTexts{"포르투갈", "에스파니아"};
inline const std::vector<std::string> kBloodTypeTexts{"A형", "B형", "O형", "AB형"};

} // namespace tm3file

// A Tallomar 3 save image in memory. Every byte starts as a non-zero filler, so that a stray write
// anywhere shows up as a change; every fleet entry starts empty.
class Tm3Image final : public ImageBuilder<Tm3Image> {
public:
    Tm3Image() : ImageBuilder(pattern(tm3file::kMinFileSize, 0x21, 91))
    {
        // Empty entries: type bytes that are not 0..7.
        const std::uint8_t empty[] = {8, 0x80, 127, 0xFF, 9, 0x90, 100, 0xC0, 8, 0xFE};
        for (int i = 0; i < tm3file::kFleetEntries; ++i)
            u8(entry(i) + tm3file::kShipType, empty[i]);
    }

    static std::size_t entry(int i) { return tm3file::entry(i); }

    // A ship of `type` in fleet entry i, with plausible values in every field.
    Tm3Image& ship(int i, int type, const std::string& name, unsigned crew = 100)
    {
        using namespace tm3file;
        const auto base = entry(i);
        text(base + kShipName, name);
        u8(base + kShipType, static_cast<std::uint8_t>(type)).u8(base + kShipClass, 0x77);
        u16(base + kShipCrew, crew);
        u8(base + kShipPropulsion, 40).u8(base + kShipMaxPropulsion, 50);
        u16(base + kShipMaxWeight, 3000).u16(base + kShipMaxCapacity, 2500);
        u8(base + kShipDurability, 60).u8(base + kShipMaxDurability, 70);
        u8(base + kShipTurrets, 10).u8(base + kShipMaxTurrets, 12);
        return u8(base + kShipCannon, 2).u8(base + kShipFigurehead, 35);
    }

    // Every protagonist field with a value the game itself would keep there.
    Tm3Image& protagonist()
    {
        using namespace tm3file;
        u16(kCurYear, 1480).u8(kCurMonth, 7).u8(kCurDay, 31);
        for (std::size_t i = 0; i < kAbilityCount; ++i)
            u8(kAbility + i, static_cast<std::uint8_t>(50 + i));
        for (std::size_t i = 0; i < kSkillCount; ++i)
            u8(kSkillLevel + i, static_cast<std::uint8_t>(i % 4));
        u24(kFame, 99999).u24(kNotoriety, 1234);
        text(kName1, "\xB1\xE8").text(kName2, "Joao");
        u8(kNation, 1).u8(kBloodType, 3).u8(kJob, 2);
        u16(kBirthYear, 1460).u8(kBirthMonth, 12).u8(kBirthDay, 1);
        return u24(kMoney, 1000000).u24(kSavings, 5000).u24(kDebt, 70);
    }
};

} // namespace navlore::test
