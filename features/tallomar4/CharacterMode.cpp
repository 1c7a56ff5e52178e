// Character mode of the main form: the 73 characters with their abilities, equipment, mood,
// recruit status and a level to raise them to.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/ModeChoices.h"
#include "features/tallomar4/ModeValues.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>
#include <span>
#include <vector>

namespace navlore {

namespace {

// The combos of slots 0..4.
constexpr std::array<int, 5> kComboIdsOfSlots{IDC_COMBO1, IDC_COMBO2, IDC_COMBO3, IDC_COMBO4,
                                              IDC_COMBO5};

} // namespace

void CNavloreView::enterCharacterMode()
{
    auto& level = m_combos[6];
    for (const auto& row : levelRows())
        level.AddString(row.text);
    auto fillSlot = [&](int slot) {
        for (const int id : slotTable(slot))
            m_combos[static_cast<std::size_t>(slot)].AddString(slotEntryText(id));
    };
    fillSlot(2);
    fillSlot(3);
    fillSlot(4);
    fillSlot(1);
    fillSlot(0);

    if (variantByNumber(m_copy.m_nVariant)) {
        for (const auto& text : characterNames(m_copy.m_nVariant >= 5 ? 'B' : 'A'))
            m_list.AddString(text);
        // A level chosen but not yet saved is dropped: the character has the points the file
        // holds again.
        Tm4WorkingCopy asRead;
        const bool read = tm4::decode(SaveImage(m_copy.m_snapshot.bytes), asRead) == FileError::None;
        for (std::size_t k = 0; k < m_copy.m_characters.size(); ++k) {
            auto& c = m_copy.m_characters[k];
            if (c.levelPending && read)
                c.levelPoints = asRead.m_characters[k].levelPoints;
            c.levelPending = false;
        }
    }

    for (const char* mood : moodNames())
        m_combos[5].AddString(mood);

    m_strCaptionValues = "기본능력";
    m_strCaptionCombos = "장비아이템";
    m_strCaptionRecruit = "등용";
    m_strComboLabels[5] = "정신상태";
    labelValues(characterValues(), m_strValueLabels);
    m_strComboLabels[0] = "무기";
    m_strComboLabels[1] = "방어구";
    m_strComboLabels[2] = "장비1";
    m_strComboLabels[3] = "장비2";
    m_strComboLabels[4] = "장비3";
    m_strComboLabels[6] = "원하는 레벨선택";

    level.SetCurSel(0);
    updateData(false);
}

void CNavloreView::showCharacter()
{
    const int k = selectedEntry(tm4::kCharacterCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& c = m_copy.m_characters[static_cast<std::size_t>(k)];
    showValues(characterValues(), c, m_nValues);
    m_combos[6].SetCurSel(0);

    // An id the slot's combo does not list, or a mood outside the table, leaves the combo with
    // no selection, so that apply keeps the character's own value instead of storing what the
    // previous character showed.
    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        const auto& ids = slotTable(s);
        const auto it = std::find(ids.begin(), ids.end(), c.equipment[static_cast<std::size_t>(s)]);
        m_combos[static_cast<std::size_t>(s)].SetCurSel(
            it != ids.end() ? static_cast<int>(it - ids.begin()) : -1);
    }
    m_combos[5].SetCurSel(c.mood >= 0 && c.mood < static_cast<int>(moodNames().size()) ? c.mood : -1);

    // Serving the protagonist, free, or anything else (another faction, another state).
    m_nRecruit = recruitChoiceOf(c, m_copy.m_nVariant);
}

void CNavloreView::applyCharacter()
{
    const int k = selectedEntry(tm4::kCharacterCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& c = m_copy.m_characters[static_cast<std::size_t>(k)];

    // Only a changed ability is held to 0..100; one above 100 in the file stays while it shows.
    applyValues(characterValues(), m_nValues, c);

    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        const auto& ids = slotTable(s);
        const int entry = m_combos[static_cast<std::size_t>(s)].GetCurSel();
        if (entry >= 0 && static_cast<std::size_t>(entry) < ids.size())
            c.equipment[static_cast<std::size_t>(s)] = ids[static_cast<std::size_t>(entry)];
    }

    // A mood the combo cannot show stays as the file has it.
    const int mood = m_combos[5].GetCurSel();
    if (mood >= 0)
        c.mood = mood;

    // A level stays pending until the next Save, even when another one is chosen later.
    const int level = m_combos[6].GetCurSel();
    if (level >= 1 && static_cast<std::size_t>(level) < levelRows().size()) {
        const auto& row = levelRows()[static_cast<std::size_t>(level)];
        c.levelPoints = {row.first, row.second};
        c.levelPending = true;
    }

    setRecruitChoice(c, m_copy.m_nVariant, m_nRecruit);
}

void CNavloreView::refreshCharacterNames()
{
    for (int slot = 0; slot < tm4::kEquipmentCount; ++slot) {
        std::vector<std::string> texts;
        for (const int id : slotTable(slot))
            texts.push_back(slotEntryText(id));
        replaceEntries(kComboIdsOfSlots[static_cast<std::size_t>(slot)], texts);
    }
    if (variantByNumber(m_copy.m_nVariant))
        replaceEntries(IDC_LIST, characterNames(m_copy.m_nVariant >= 5 ? 'B' : 'A'));
}

void CNavloreView::maximumCharacter()
{
    maximumValues(characterValues(), m_nValues);
}

void CNavloreView::OnRecruit()
{
    m_nRecruit = 0;
}

void CNavloreView::OnNotRecruited()
{
    m_nRecruit = 1;
}

void CNavloreView::OnUnrecruitable()
{
    m_nRecruit = 2;
}

} // namespace navlore
