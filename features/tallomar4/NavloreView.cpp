#include "features/tallomar4/NavloreView.h"

#include "features/OpenSave.h"
#include "features/tallomar4/NameTables.h"
#include "features/tallomar4/Tm4Fields.h"
#include "framework/DataExchange.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>

namespace navlore {

namespace {

constexpr std::int32_t kInvestMax = 999999;

constexpr std::array<int, 7> kComboIds{IDC_COMBO1, IDC_COMBO2, IDC_COMBO3, IDC_COMBO4,
                                       IDC_COMBO5, IDC_COMBO6, IDC_COMBO7};
// IDC_COMBO1 .. IDC_COMBO6, the first six of kComboIds.
constexpr std::size_t kCombosEmptiedByOpen = 6;

} // namespace

CNavloreView::CNavloreView() : CFormView(IDD_NAVLORE_FORM)
{
    // The control objects work from the start, before the first exchange attaches them again.
    m_btnPairData.attach(*this, IDC_PAIR_DATA);
    m_btnApply.attach(*this, IDC_APPLY);
    m_btnMaximum.attach(*this, IDC_MAXIMUM);
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        m_combos[i].attach(*this, kComboIds[i]);
    m_list.attach(*this, IDC_LIST);
}

bool CNavloreView::dispatch(int id, Notify code)
{
    static const MessageEntry<CNavloreView> map[] = {
        {ID_FILE_OPEN, Notify::Command, &CNavloreView::OnFileOpen},
        {ID_FILE_SAVE, Notify::Command, &CNavloreView::OnFileSave},
        {ID_FILE_VIEW_CHANGES, Notify::Command, &CNavloreView::OnViewChanges},
        {ID_NAMES_RENAME, Notify::Command, &CNavloreView::OnRenameSelected},
        {ID_NAMES_TABLES, Notify::Command, &CNavloreView::OnNameTables},
        {IDC_BTN_CHARACTER, Notify::Clicked, &CNavloreView::OnCharacterEdit},
        {IDC_BTN_FLEET, Notify::Clicked, &CNavloreView::OnFleetEdit},
        {IDC_BTN_CITY, Notify::Clicked, &CNavloreView::OnCityEdit},
        {IDC_BTN_ITEM, Notify::Clicked, &CNavloreView::OnItemEdit},
        {IDC_LIST, Notify::SelChange, &CNavloreView::OnSelchangeList},
        {IDC_MAXIMUM, Notify::Clicked, &CNavloreView::OnMaximum},
        {IDC_APPLY, Notify::Clicked, &CNavloreView::OnApply},
        {IDC_RECRUIT, Notify::Clicked, &CNavloreView::OnRecruit},
        {IDC_NOT_RECRUITED, Notify::Clicked, &CNavloreView::OnNotRecruited},
        {IDC_UNRECRUITABLE, Notify::Clicked, &CNavloreView::OnUnrecruitable},
        {IDC_SHARE_TAKE, Notify::Clicked, &CNavloreView::OnShareTake},
        {IDC_SHARE_MONOPOLY, Notify::Clicked, &CNavloreView::OnShareMonopoly},
        {IDC_ITEM_OWNED, Notify::Clicked, &CNavloreView::OnItemOwned},
        {IDC_ITEM_NOT_OWNED, Notify::Clicked, &CNavloreView::OnItemNotOwned},
        {IDC_ITEM_ALL_OWNED, Notify::Clicked, &CNavloreView::OnItemAllOwned},
        {IDC_PAIR_DATA, Notify::Clicked, &CNavloreView::OnPairData},
    };
    const bool handled = dispatchMessage(this, map, id, code) || CFormView::dispatch(id, code);
    updateFrameTitle();
    return handled;
}

void CNavloreView::textEdited(int)
{
    updateFrameTitle();
}

void CNavloreView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    updateFrameTitle();
}

bool CNavloreView::isModified() const
{
    return m_session.isModified();
}

Bytes CNavloreView::encodedWorkingCopy() const
{
    SaveImage image(m_copy.m_snapshot.bytes);
    if (tm4::encode(m_copy, image) != FileError::None)
        return {};
    return std::move(image).takeBytes();
}

void CNavloreView::updateFrameTitle()
{
    CFrameWnd* frame = GetParentFrame();
    CDocument* doc = frame ? frame->document() : nullptr;
    if (!doc)
        return;
    doc->SetTitle(m_session.isOpen() ? fileNameOf(m_session.path())
                                     : loadString(AFX_IDS_UNTITLED));
    doc->SetModifiedFlag(isModified());
    frame->OnUpdateFrameTitle();
}

bool CNavloreView::canLeaveSave()
{
    return m_session.canLeave();
}

bool CNavloreView::openFileAfterAsking(const std::string& path)
{
    if (!canLeaveSave())
        return false;
    openFile(path);
    updateFrameTitle();
    return true;
}

// The order of the exchange decides which message a failed check shows first and which members
// a failed read leaves alone: everything after the failing control keeps its value.
std::string CNavloreView::unlabelledName(int id) const
{
    if (id != IDC_LIST)
        return "쓰지 않는 칸";
    switch (m_nMode) {
    case kModeCharacter:
        return "인물 목록";
    case kModeFleet:
        return "함대 목록";
    case kModeCity:
        return "도시 목록";
    case kModeItem:
        return "아이템 목록";
    default:
        return "목록";
    }
}

void CNavloreView::DoDataExchange(DataExchange& dx)
{
    ddxControl(dx, IDC_PAIR_DATA, m_btnPairData);
    ddxControl(dx, IDC_COMBO6, m_combos[5]);
    ddxControl(dx, IDC_COMBO7, m_combos[6]);
    ddxControl(dx, IDC_COMBO5, m_combos[4]);
    ddxControl(dx, IDC_COMBO4, m_combos[3]);
    ddxControl(dx, IDC_COMBO3, m_combos[2]);
    ddxControl(dx, IDC_COMBO2, m_combos[1]);
    ddxControl(dx, IDC_COMBO1, m_combos[0]);
    ddxControl(dx, IDC_APPLY, m_btnApply);
    ddxControl(dx, IDC_MAXIMUM, m_btnMaximum);
    ddxControl(dx, IDC_LIST, m_list);

    exchangeFields(dx, tm4EditFields(), Tm4Values{m_copy});
    ddxText(dx, IDC_BASE_CHARACTER, m_strBaseCharacter);

    ddxText(dx, IDC_LABEL_VALUE2, m_strValueLabels[1]);
    ddxText(dx, IDC_LABEL_VALUE3, m_strValueLabels[2]);
    ddxText(dx, IDC_LABEL_VALUE4, m_strValueLabels[3]);
    ddxText(dx, IDC_LABEL_VALUE5, m_strValueLabels[4]);
    ddxText(dx, IDC_LABEL_VALUE6, m_strValueLabels[5]);
    ddxText(dx, IDC_LABEL_COMBO1, m_strComboLabels[0]);
    ddxText(dx, IDC_LABEL_COMBO2, m_strComboLabels[1]);
    ddxText(dx, IDC_LABEL_COMBO3, m_strComboLabels[2]);
    ddxText(dx, IDC_LABEL_COMBO4, m_strComboLabels[3]);
    ddxText(dx, IDC_LABEL_COMBO5, m_strComboLabels[4]);
    ddxText(dx, IDC_LABEL_SHARE1, m_strShareLabels[0]);
    ddxText(dx, IDC_LABEL_SHARE2, m_strShareLabels[1]);
    ddxText(dx, IDC_LABEL_SHARE3, m_strShareLabels[2]);
    ddxText(dx, IDC_LABEL_VALUE1, m_strValueLabels[0]);
    ddxText(dx, IDC_CAPTION_VALUES, m_strCaptionValues);
    ddxText(dx, IDC_CAPTION_COMBOS, m_strCaptionCombos);
    ddxText(dx, IDC_CAPTION_SHARES, m_strCaptionShares);
    ddxText(dx, IDC_CAPTION_RECRUIT, m_strCaptionRecruit);
    ddxText(dx, IDC_CAPTION_SHARE_TAKE, m_strCaptionShareTake);
    ddxText(dx, IDC_LABEL_COMBO7, m_strComboLabels[6]);
    ddxText(dx, IDC_LABEL_COMBO6, m_strComboLabels[5]);

    ddxInt(dx, IDC_VALUE5, m_nValues[4]);
    ddxInt(dx, IDC_VALUE6, m_nValues[5]);
    ddxInt(dx, IDC_SHARE3, m_nShares[2]);
    ddxInt(dx, IDC_SHARE1, m_nShares[0]);
    ddxInt(dx, IDC_SHARE2, m_nShares[1]);
    ddxInt(dx, IDC_VALUE1, m_nValues[0]);
    ddxLong(dx, IDC_VALUE2, m_nValues[1], 0, kInvestMax);
    ddxInt(dx, IDC_VALUE3, m_nValues[2]);
    ddxLong(dx, IDC_VALUE4, m_nValues[3], 0, kInvestMax);
    ddxInt(dx, IDC_SAVE_SLOT, m_nSaveSlot);
    ddxRadio(dx, IDC_SHARE_TAKE, m_nShareChoice);
    ddxRadio(dx, IDC_RECRUIT, m_nRecruit);
    ddxText(dx, IDC_CAPTION_ITEM, m_strCaptionItem);
    ddxRadio(dx, IDC_ITEM_OWNED, m_nItemChoice);
}

// --- File commands -------------------------------------------------------------------------

void CNavloreView::OnFileOpen()
{
    // The edits of the save open now are asked about before another one is chosen.
    if (!canLeaveSave())
        return;
    const auto path = chooseSaveToOpen(tm4::kFormat);
    if (!path)
        return;
    openFile(*path);
}

void CNavloreView::openFile(const std::string& path)
{
    m_session.open(path, false);
}

FileError CNavloreView::readSave(const std::string& path)
{
    // The form forgets what it showed; the mode stays, but its list is emptied by showRead.
    m_copy.m_strFirstName.clear();
    m_copy.m_strMiddleName.clear();
    m_copy.m_strFamilyName.clear();
    m_copy.m_strFactionName.clear();
    m_strBaseCharacter.clear();
    m_copy.m_lMoney = 0;
    clearLabelsAndValues();
    m_nSaveSlot = 0;
    m_nShareChoice = m_nRecruit = m_nItemChoice = -1;

    // A file that cannot be read, is too short or names no protagonist leaves the working copy
    // empty.
    clearWorkingCopy(m_copy);
    return tm4::load(path, m_copy);
}

void CNavloreView::showRead(bool opened)
{
    // Open empties the list and the combo boxes 1111 to 1116, not the seventh (1117): that is the
    // character mode's level combo, whose table is the same for every save and which only that
    // mode shows; any mode button empties all seven before filling its own.
    m_list.ResetContent();
    for (std::size_t i = 0; i < kCombosEmptiedByOpen; ++i)
        m_combos[i].ResetContent();
    m_nCurIndex = -1;
    m_nCurItem = -1;

    m_btnPairData.EnableWindow(m_copy.m_nPairFlag != 1);
    if (opened) {
        const auto& names = protagonistNames();
        if (m_copy.m_nVariant >= 1 && static_cast<std::size_t>(m_copy.m_nVariant) <= names.size())
            m_strBaseCharacter = names[static_cast<std::size_t>(m_copy.m_nVariant - 1)];
        m_nSaveSlot = saveSlotFromFileName(m_session.path());
    }
    updateData(false);
}

void CNavloreView::OnFileSave()
{
    saveFile();
}

bool CNavloreView::saveFile()
{
    return m_session.save();
}

FileError CNavloreView::writeSave(const std::string& path, const SaveSession& session)
{
    return tm4::save(path, m_copy, session);
}

// --- Mode buttons ------------------------------------------------------------------------------

void CNavloreView::clearLabelsAndValues()
{
    for (auto& label : m_strValueLabels)
        label.clear();
    for (auto& label : m_strComboLabels)
        label.clear();
    for (auto& label : m_strShareLabels)
        label.clear();
    m_nShareHolders.fill(kNoHolder);
    m_strCaptionValues.clear();
    m_strCaptionCombos.clear();
    m_strCaptionShares.clear();
    m_strCaptionRecruit.clear();
    m_strCaptionShareTake.clear();
    m_strCaptionItem.clear();
    m_nValues.fill(0);
    m_nShares.fill(0);
}

bool CNavloreView::beginMode(int mode)
{
    // Keeps the protagonist fields typed so far; a value that a check refuses keeps the mode as
    // it is, with what was typed, to be corrected.
    if (!updateDataAllOrNothing())
        return false;
    m_nMode = mode;
    for (auto& combo : m_combos)
        combo.ShowWindow(true);
    m_list.ResetContent();
    for (auto& combo : m_combos)
        combo.ResetContent();
    m_nCurIndex = -1;
    m_nCurItem = -1;
    clearLabelsAndValues();
    updateData(false);
    return true;
}

void CNavloreView::OnCharacterEdit()
{
    if (beginMode(kModeCharacter))
        enterCharacterMode();
}

void CNavloreView::OnFleetEdit()
{
    // The fleet list comes from the file alone: without one the button does nothing.
    if (!m_session.isOpen())
        return;
    if (beginMode(kModeFleet))
        enterFleetMode();
}

void CNavloreView::OnCityEdit()
{
    if (beginMode(kModeCity))
        enterCityMode();
}

void CNavloreView::OnItemEdit()
{
    if (beginMode(kModeItem))
        enterItemMode();
}

// --- The shared controls -----------------------------------------------------------------------

int CNavloreView::selectedEntry(int count) const
{
    const int k = m_list.GetCurSel();
    return k >= 0 && k < count ? k : -1;
}

void CNavloreView::OnSelchangeList()
{
    // Values typed but not applied are dropped: the controls are not read first.
    if (m_session.isOpen()) {
        switch (m_nMode) {
        case kModeCharacter:
            showCharacter();
            break;
        case kModeFleet:
            showShip();
            break;
        case kModeCity:
            showCity();
            break;
        case kModeItem:
            showItem();
            break;
        default:
            break;
        }
    }
    updateData(false);
}

void CNavloreView::OnApply()
{
    applyEdit();
}

bool CNavloreView::applyEdit()
{
    // All or nothing: a refused value leaves every member and record as it was, and the typed
    // texts stay in the controls to be corrected.
    if (!updateDataAllOrNothing())
        return false;
    m_nShareChoice = -1;
    updateData(false);
    if (!m_session.isOpen())
        return true;
    switch (m_nMode) {
    case kModeCharacter:
        applyCharacter();
        break;
    case kModeFleet:
        applyShip();
        break;
    case kModeCity:
        applyCity();
        break;
    default:
        break;
    }
    return true;
}

void CNavloreView::OnMaximum()
{
    if (m_session.isOpen()) {
        switch (m_nMode) {
        case kModeCharacter:
            maximumCharacter();
            break;
        case kModeFleet:
            maximumShip();
            break;
        case kModeCity:
            maximumCity();
            break;
        default:
            break;
        }
    }
    updateData(false);
}

void CNavloreView::OnPairData()
{
    // Reaches the file with the next Save.
    m_copy.m_nPairFlag = 1;
    m_btnPairData.EnableWindow(false);
}

} // namespace navlore
