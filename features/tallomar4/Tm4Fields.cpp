#include "features/tallomar4/Tm4Fields.h"

#include "res/resource.h"

namespace navlore {

namespace {

template <auto Member> std::string& text(const Tm4Values& values)
{
    return values.copy.*Member;
}

int& money(const Tm4Values& values)
{
    return values.copy.m_lMoney;
}

constexpr int kP = kTm4Protagonist;
constexpr auto kText = EditKind::Text;
// A typed money must lie within 0..99999999; the file's own money, while the edit still shows it,
// passes as read even when it shows below 0 (2^31 and more in the file).
constexpr int kMoneyMax = 99999999;

using W = Tm4WorkingCopy;

const EditField<Tm4Values> kFields[] = {
    {IDC_FIRST_NAME, "protagonist.firstName", "First Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strFirstName>},
    {IDC_MIDDLE_NAME, "protagonist.middleName", "Middle Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strMiddleName>},
    {IDC_FAMILY_NAME, "protagonist.familyName", "Family Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strFamilyName>},
    {IDC_MONEY, "protagonist.money", "자금", kP, EditKind::Number, 0, kMoneyMax, 0, &money},
    {IDC_FACTION_NAME, "protagonist.factionName", "세력명", kP, kText, 0, 0,
     tm4::kFactionNameWidth, nullptr, &text<&W::m_strFactionName>},
};

} // namespace

std::span<const EditField<Tm4Values>> tm4EditFields()
{
    return kFields;
}

} // namespace navlore
