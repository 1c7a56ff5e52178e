/*
 * Defines the rows that bind the Tallomar 3 dialog's edit boxes to a save, and the texts of its
 * lists and combo boxes. Each row carries a control id, a key, a label, its part (protagonist or
 * ship), its kind, two bounds, a text width and an accessor. The accessor resolves the row to an
 * int or a string inside a Tm3Values, so the same row can read the shown members or any save and
 * ship. tm3SaveFields builds on these rows to list every field of a save: the edit-box rows, then
 * the protagonist's combos, each skill's level, and each fleet ship's values and choices.
 */
#include "features/tallomar3/Tm3Fields.h"

#include "features/SaveFieldRows.h"
#include "res/resource.h"

namespace navlore {

namespace {

// One instantiation per member pointer turns a member into a plain function that a row can hold.
template <auto Member> int& protagonist(const Tm3Values& values)
{
    return values.save.*Member;
}

// The index picks the ability slot; the rows use 0 to 4 for 체력, 지력, 무력, 매력 and 운 in that order.
template <std::size_t Index> int& ability(const Tm3Values& values)
{
    return values.save.ability[Index];
}

// Text rows resolve to a std::string member, used by the EditKind::Text rows.
template <auto Member> std::string& name(const Tm3Values& values)
{
    return values.save.*Member;
}

// Ship rows read whichever ship Tm3Values names: the shown ship, a fleet record, or a copy's ship.
template <auto Member> int& ship(const Tm3Values& values)
{
    return values.ship.*Member;
}

// These short aliases keep each row on one or two lines.
constexpr auto kNumber = EditKind::Number;
constexpr int kP = kTm3Protagonist;
constexpr int kS = kTm3Ship;

using S = Tm3SaveData;
using Ship = Tm3Ship;

// In a number row, the two numbers after the kind bound the value, for example 1 and 12 for the
// current month. The next number is the text width, which only the name rows set.
const EditField<Tm3Values> kFields[] = {
    {IDC_TM3_CUR_YEAR, "protagonist.currentYear", "현재 년", kP, kNumber, 1470, 1700, 0,
     &protagonist<&S::curYear>},
    {IDC_TM3_CUR_MONTH, "protagonist.currentMonth", "현재 월", kP, kNumber, 1, 12, 0,
     &protagonist<&S::curMonth>},
    {IDC_TM3_CUR_DAY, "protagonist.currentDay", "현재 일", kP, kNumber, 1, 31, 0,
     &protagonist<&S::curDay>},
    {IDC_TM3_SAVINGS, "protagonist.savings", "저금", kP, kNumber, 0, 1000000, 0,
     &protagonist<&S::savings>},
    {IDC_TM3_DEBT, "protagonist.debt", "빚", kP, kNumber, 0, 1000000, 0, &protagonist<&S::debt>},
    {IDC_TM3_VITALITY, "protagonist.vitality", "체력", kP, kNumber, 0, 255, 0, &ability<0>},
    {IDC_TM3_INTELLECT, "protagonist.intellect", "지력", kP, kNumber, 0, 255, 0, &ability<1>},
    {IDC_TM3_MIGHT, "protagonist.might", "무력", kP, kNumber, 0, 255, 0, &ability<2>},
    {IDC_TM3_CHARM, "protagonist.charm", "매력", kP, kNumber, 0, 255, 0, &ability<3>},
    {IDC_TM3_LUCK, "protagonist.luck", "운", kP, kNumber, 0, 255, 0, &ability<4>},
    {IDC_TM3_CREW, "ship.crew", "선원수", kS, kNumber, 0, 1000, 0, &ship<&Ship::crew>},
    {IDC_TM3_PROPULSION, "ship.propulsion", "추진력", kS, kNumber, 0, 255, 0,
     &ship<&Ship::propulsion>},
    {IDC_TM3_MAX_PROPULSION, "ship.maxPropulsion", "최대추진력", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxPropulsion>},
    {IDC_TM3_MAX_WEIGHT, "ship.maxWeight", "최대중량", kS, kNumber, 0, 64000, 0,
     &ship<&Ship::maxWeight>},
    {IDC_TM3_MAX_CAPACITY, "ship.maxCapacity", "최대용량", kS, kNumber, 0, 64000, 0,
     &ship<&Ship::maxCapacity>},
    {IDC_TM3_DURABILITY, "ship.durability", "내구도", kS, kNumber, 0, 255, 0,
     &ship<&Ship::durability>},
    {IDC_TM3_MAX_DURABILITY, "ship.maxDurability", "최대내구도", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxDurability>},
    {IDC_TM3_TURRETS, "ship.turrets", "포탑수", kS, kNumber, 0, 255, 0, &ship<&Ship::turrets>},
    {IDC_TM3_MAX_TURRETS, "ship.maxTurrets", "최대포탑", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxTurrets>},
    {IDC_TM3_BIRTH_YEAR, "protagonist.birthYear", "생년", kP, kNumber, 1400, 1700, 0,
     &protagonist<&S::birthYear>},
    {IDC_TM3_BIRTH_MONTH, "protagonist.birthMonth", "생월", kP, kNumber, 1, 12, 0,
     &protagonist<&S::birthMonth>},
    {IDC_TM3_BIRTH_DAY, "protagonist.birthDay", "생일", kP, kNumber, 1, 31, 0,
     &protagonist<&S::birthDay>},
    {IDC_TM3_NAME1, "protagonist.name1", "이름 1", kP, EditKind::Text, 0, 0, tm3::kNameWidth,
     nullptr, &name<&S::name1>},
    {IDC_TM3_NAME2, "protagonist.name2", "이름 2", kP, EditKind::Text, 0, 0, tm3::kNameWidth,
     nullptr, &name<&S::name2>},
    {IDC_TM3_FAME, "protagonist.fame", "명성", kP, kNumber, 0, 99999, 0, &protagonist<&S::fame>},
    {IDC_TM3_NOTORIETY, "protagonist.notoriety", "악명", kP, kNumber, 0, 99999, 0,
     &protagonist<&S::notoriety>},
    {IDC_TM3_MONEY, "protagonist.money", "소지금", kP, kNumber, 0, 1000000, 0,
     &protagonist<&S::money>},
};

// The lists and combos show these texts in this order; the value kept in the file is the position.
constexpr std::string_view kSkillNames[tm3::kSkillCount] = {
    "항해술", "운용술", "검술", "포술", "사격술", "의학", "웅변", "측량", "역사학", "회계",
    "조선기술", "신학", "과학",
    // languages
    "스페인어", "포르투갈어", "로망스어", "게르만어", "슬라브.그리스어", "아랍어", "페르시아어",
    "중국어", "힌두어", "위굴어", "아프리카토착어", "중남미토착어", "동남아시아토착어",
    "동아시아토착어"};

// Position k here is figurehead value k in the file.
constexpr std::string_view kFigureheadNames[] = {
    "송골매", "요정",   "제독", "백조", "말",     "표범",   "거북이", "이리",   "올빼미",
    "돌고래", "사슴",   "상어", "뱀",   "코끼리", "위인",   "비룡",   "불뱀",   "정령",
    "사자",   "일각수", "천사", "매",   "고래",   "인마",   "독수리", "바다뱀", "여신",
    "해신",   "수룡",   "화신", "청룡", "백호",   "불사조", "천마",   "사신",   "마왕"};

// Four cannon texts, so cannon values 0 to 3 have a text; any other value leaves the combo without
// a selection.
constexpr std::string_view kCannonNames[] = {"세이커", "캘버린", "페리어", "캐논"};

// The level texts are the numbers themselves, so position and level are the same.
constexpr std::string_view kLevelNames[] = {"0", "1", "2", "3"};

// The array is sized by kShipTypeCount, so an initializer list longer than that fails to compile.
constexpr std::string_view kShipTypeNames[tm3::kShipTypeCount] = {
    "코구", "카라벨", "대형카라벨", "카락", "대형카락", "중카락", "갤리온", "다우"};

constexpr std::string_view kJobNames[] = {"탐험가", "발굴자", "사냥꾼", "정복자"};

constexpr std::string_view kNationNames[] = {"포르투갈", "에스파니아"};

constexpr std::string_view kBloodTypeNames[] = {"A형", "B형", "O형", "AB형"};

} // namespace

const Tm3ChoiceTexts& tm3ChoiceTexts()
{
    // This is aggregate initialization, so the tables must follow the order in which
    // Tm3ChoiceTexts declares its members.
    static const Tm3ChoiceTexts texts{kSkillNames, kLevelNames,     kBloodTypeNames, kNationNames,
                                      kJobNames,   kShipTypeNames,  kCannonNames,    kFigureheadNames};
    return texts;
}

std::span<const EditField<Tm3Values>> tm3EditFields()
{
    // The span refers to the static table, so it stays valid for the whole run.
    return kFields;
}

std::vector<SaveField> tm3SaveFields(Tm3SaveData& save)
{
    const auto& texts = tm3ChoiceTexts();
    std::vector<SaveField> out;
    // Only protagonist rows are added, so ships[0] just completes the struct.
    addEditBoxFields(out, tm3EditFields(), kTm3Protagonist, Tm3Values{save, save.ships[0]});
    // The combo boxes of the protagonist write the working copy as soon as an entry is chosen.
    out.push_back(choiceField("protagonist.bloodType", "혈액형", {},
                              positionChoices(texts.bloodTypes), save.bloodType));
    // Each choice refers to the save's own member, so writing a choice changes save directly.
    out.push_back(
        choiceField("protagonist.nation", "국적", {}, positionChoices(texts.nations), save.nation));
    // Positions come from the same tables the dialog's combos use.
    out.push_back(choiceField("protagonist.job", "직업", {}, positionChoices(texts.jobs), save.job));
    // The skill list with the level combo: each skill's level, the languages after the skills.
    const auto levels = positionChoices(texts.levels);
    // One level field per skill. A language's entry number restarts at 1, so the first language is
    // 언어 1, just as the first skill is 기능 1.
    for (std::size_t k = 0; k < tm3::kSkillCount; ++k) {
        const int skill = static_cast<int>(k);
        const bool language = skill >= kTm3SkillsBeforeLanguages;
        const FieldEntry entry{language ? "languages" : "skills", language ? "언어" : "기능",
                               language ? skill - kTm3SkillsBeforeLanguages + 1 : skill + 1};
        // The field refers to save.skillLevel[k] itself, not to a copy.
        out.push_back(choiceField("skill.level", "레벨", entry, levels, save.skillLevel[k]));
    }
    const auto shipTypes = positionChoices(texts.shipTypes);
    const auto cannons = positionChoices(texts.cannons);
    const auto figureheads = positionChoices(texts.figureheads);
    // The loop stops at whichever is smaller, shipCount or kFleetEntries.
    for (int i = 0; i < save.shipCount && i < tm3::kFleetEntries; ++i) {
        auto& ship = save.ships[static_cast<std::size_t>(i)];
        const FieldEntry entry{"ships", "배", i + 1};
        // Ship entries are numbered from 1, so list position 0 is 배 1.
        addEditBoxFields(out, tm3EditFields(), kTm3Ship, Tm3Values{save, ship}, entry);
        // A type chosen in the combo box is written with its class code; one never chosen is
        // not written at all.
        auto type = choiceField("ship.type", "종류", entry, shipTypes, ship.type);
        // The lambda holds a reference into save.ships, so the returned fields must not outlive
        // save.
        type.write = [&ship](const FieldValue& value) {
            // Choosing the type the ship already has leaves typeChanged unset, so it does not
            // cause a type write.
            if (value.number == ship.type)
                return;
            ship.type = static_cast<int>(value.number);
            ship.typeChanged = 1;
        };
        out.push_back(std::move(type));
        // Cannon and figurehead use plain choice writes; only the type needs the changed mark.
        out.push_back(choiceField("ship.cannon", "함포", entry, cannons, ship.cannon));
        out.push_back(choiceField("ship.figurehead", "선수상", entry, figureheads, ship.figurehead));
    }
    return out;
}

} // namespace navlore
