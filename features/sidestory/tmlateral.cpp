/*
 * Runs the Tallomar Side Story editor dialog. readSave reads a save into a local copy, moves it
 * into the working copy m_save, and fills the shown members that the edit boxes are bound to.
 * Edits stay in those shown members. Changing the selected ship stores the shown ship into m_save
 * and then shows the next one, while the type and cannon combo boxes write m_save at once. At a
 * save, the session takes the shown ship into m_save, and writeSave writes workingCopy(): m_save
 * with the shown protagonist, learn-all and money values laid over it. Unsaved changes are found
 * by encoding pendingCopy() and comparing it with the bytes kept by rememberSaved.
 */
#include "features/sidestory/tmlateral.h"

#include "core/Cp949.h"
#include "framework/DataExchange.h"
#include "res/resource.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

namespace navlore {

namespace {

// The file's money is unsigned 32-bit; the money edit shows what fits a signed 32-bit number, so
// 2^31 and more shows as 2147483647.
std::int32_t shownMoney(std::int64_t money)
{
    // The file's value is never negative, so only the top end matters: 3000000000 shows as
    // 2147483647, and 5000 shows as 5000.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(money, 0, std::numeric_limits<std::int32_t>::max()));
}

bool isShipType(int type)
{
    // Valid types run from 0 to kShipTypeCount - 1, so a true result can index shipTypes directly.
    return type >= 0 && type < static_cast<int>(sidestory::kShipTypeCount);
}

} // namespace

CTmLateralDlg::CTmLateralDlg() : CSaveDialog(IDD_LATERAL) {}

CTmLateralDlg::~CTmLateralDlg() = default;

bool CTmLateralDlg::dispatch(int id, Notify code)
{
    // This table is tried first; any id and notification it does not list goes on to
    // CDialog::dispatch.
    static const MessageEntry<CTmLateralDlg> map[] = {
        {IDC_LAT_SHIP_LIST, Notify::SelChange, &CTmLateralDlg::OnSelchangeShipList},
        {IDC_LAT_SAVE, Notify::Clicked, &CTmLateralDlg::OnSaveSideStory},
        {IDC_LAT_VIEW_CHANGES, Notify::Clicked, &CTmLateralDlg::OnViewChanges},
        {IDC_LAT_LEARN_ALL, Notify::Clicked, &CTmLateralDlg::OnLearnAll},
        {IDC_LAT_SHIP_TYPE, Notify::SelChange, &CTmLateralDlg::OnSelchangeShipType},
        {IDC_LAT_CANNON, Notify::SelChange, &CTmLateralDlg::OnSelchangeCannon},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

void CTmLateralDlg::DoDataExchange(DataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    ddxControl(dx, IDC_LAT_CANNON, m_cbCannon);
    ddxControl(dx, IDC_LAT_SHIP_TYPE, m_cbShipType);
    ddxControl(dx, IDC_LAT_SHIP_LIST, m_lbShips);
    // The edit boxes are bound to the shown members through shownValues(), not to m_save, so
    // DoDataExchange never touches the working copy.
    exchangeFields(dx, sideStoryEditFields(), shownValues());
}

bool CTmLateralDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Slot 0 is always listed; the fleet ends at the first empty slot after it, so a list
    // position is the fleet slot.
    m_lbShips.AddString(cp949::decode(m_save.ships[0].name));
    // List position s is fleet slot s only because the loop stops at the first empty slot instead
    // of skipping it.
    for (std::size_t s = 1; s < m_save.ships.size(); ++s) {
        if (m_save.ships[s].tableIndex == sidestory::kEmptySlot)
            break;
        m_lbShips.AddString(cp949::decode(m_save.ships[s].name));
    }
    // The combo entries are added in table order, so a combo position is the number the working
    // copy keeps.
    for (const auto name : sideStoryCannonNames())
        m_cbCannon.AddString(name);
    for (const auto name : sideStoryShipTypeNames())
        m_cbShipType.AddString(name);
    return true;
}

FileError CTmLateralDlg::readSave(const std::string& path)
{
    // Reading into a local means a failed read leaves m_save and the shown members as they were.
    SideStorySave save;
    const auto error = navlore::ReadSideStorySave(path, save);
    if (error != FileError::None)
        return error;

    // Only the protagonist and learn-all rows are shown now; the ship and type rows fill when a
    // ship is first picked in the list.
    for (const int part : {kSideStoryProtagonist, kSideStoryLearnAll})
        copyFields(sideStoryEditFields(), part,
                   SideStoryValues{save, m_shownShip, m_shownType, m_lMoney}, shownValues());
    // The full unsigned value is kept so that workingCopy can write it back unchanged while
    // m_lMoney still shows its clamped form.
    m_moneyAsRead = save.money;
    m_lMoney = shownMoney(save.money);
    m_save = std::move(save);
    return FileError::None;
}

SideStoryValues CTmLateralDlg::shownValues() const
{
    // The references point at mutable members. Non-const callers (readSave, ShowShipFields,
    // DoDataExchange) write through them.
    return {const_cast<SideStorySave&>(m_shown), const_cast<LateralShip&>(m_shownShip),
            const_cast<LateralShipType&>(m_shownType), const_cast<std::int32_t&>(m_lMoney)};
}

SideStorySave CTmLateralDlg::workingCopy() const
{
    SideStorySave save = m_save;
    int money = 0;
    // The ship and type references only complete the struct, because the protagonist and learn-all
    // rows do not use them; money is set below from m_lMoney, not through the rows.
    const SideStoryValues into{save, save.ships[0], save.shipTypes[0], money};
    copyFields(sideStoryEditFields(), kSideStoryProtagonist, shownValues(), into);
    copyFields(sideStoryEditFields(), kSideStoryLearnAll, shownValues(), into);
    // While the money edit shows what the file's money was shown as, the money goes back as
    // read: money of 2^31 and more included.
    save.money = m_lMoney == shownMoney(m_moneyAsRead) ? m_moneyAsRead : m_lMoney;
    return save;
}

void CTmLateralDlg::StoreShipFields(int index)
{
    storeShipFieldsInto(m_save, index);
}

void CTmLateralDlg::storeShipFieldsInto(SideStorySave& save, int index) const
{
    // index is not checked here: callers pass m_nCurShip once it is 0 or more, or a list selection
    // they have already range-checked.
    auto& ship = save.ships[static_cast<std::size_t>(index)];
    int money = 0;
    copyFields(sideStoryEditFields(), kSideStoryShip, shownValues(),
               SideStoryValues{save, ship, save.shipTypes[0], money});
    // A ship whose type is out of range still gets its own values, but the per-type values have no
    // record to go into.
    if (!isShipType(ship.shipType))
        return;
    // The type is taken from ship.shipType after the ship rows are copied, so a type chosen in the
    // combo gets the shown per-type values.
    auto& type = save.shipTypes[static_cast<std::size_t>(ship.shipType)];
    copyFields(sideStoryEditFields(), kSideStoryShipType, shownValues(),
               SideStoryValues{save, ship, type, money});
}

void CTmLateralDlg::ShowShipFields(int index)
{
    auto& ship = m_save.ships[static_cast<std::size_t>(index)];
    int money = 0;
    copyFields(sideStoryEditFields(), kSideStoryShip,
               SideStoryValues{m_save, ship, m_save.shipTypes[0], money}, shownValues());

    // The combo was just set to the ship's type by OnSelchangeShipList; a type the combo lacks
    // leaves it at -1.
    const int shown = m_cbShipType.GetCurSel();
    // A default record supplies the values shown when the combo has no valid type.
    LateralShipType none;
    auto& type = isShipType(shown) ? m_save.shipTypes[static_cast<std::size_t>(shown)] : none;
    copyFields(sideStoryEditFields(), kSideStoryShipType,
               SideStoryValues{m_save, ship, type, money}, shownValues());
}

void CTmLateralDlg::OnSelchangeShipList()
{
    // A value that a check refuses keeps the ship that is shown: its message has shown, the
    // list goes back to that ship, and what the person typed stays to be corrected.
    if (!updateDataAllOrNothing()) {
        // m_nCurShip is still the ship that was shown, because it changes only after the check
        // passes.
        m_lbShips.SetCurSel(m_nCurShip);
        return;
    }
    // The previous ship's fields go into m_save before the selection changes, otherwise they would
    // be lost.
    if (m_nCurShip >= 0)
        StoreShipFields(m_nCurShip);

    const int selected = m_lbShips.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_save.ships.size()))
        return;
    m_nCurShip = selected;
    auto& ship = m_save.ships[static_cast<std::size_t>(selected)];
    m_cbShipType.SetCurSel(ship.shipType);
    // A ship marked as shown is written back by every later save.
    ship.touched = 1;
    m_cbCannon.SetCurSel(ship.cannonType);
    ShowShipFields(selected);
    // Pushes the newly shown ship and type values out to the edit boxes.
    updateData(false);
}

void CTmLateralDlg::OnSelchangeShipType()
{
    const int ship = m_lbShips.GetCurSel();
    const int type = m_cbShipType.GetCurSel();
    // GetCurSel gives -1 when the combo has no selection; then the ship keeps its type.
    if (ship < 0 || ship >= static_cast<int>(m_save.ships.size()) || type < 0)
        return;
    // The per-type fields keep what they show; the next store puts it under the new type.
    m_save.ships[static_cast<std::size_t>(ship)].shipType = type;
}

void CTmLateralDlg::OnSelchangeCannon()
{
    const int ship = m_lbShips.GetCurSel();
    const int cannon = m_cbCannon.GetCurSel();
    if (ship < 0 || ship >= static_cast<int>(m_save.ships.size()) || cannon < 0)
        return;
    // The cannon goes straight into the working copy; it does not wait for a save the way edit-box
    // values do.
    m_save.ships[static_cast<std::size_t>(ship)].cannonType = cannon;
}

void CTmLateralDlg::OnLearnAll()
{
    // The learn-all value is kept among the shown members; workingCopy carries it into the written
    // save through the learn-all rows.
    m_shown.learnAll = 0;
}

void CTmLateralDlg::OnSaveSideStory()
{
    save();
}

bool CTmLateralDlg::save()
{
    return m_session.save();
}

bool CTmLateralDlg::takeShownValues()
{
    // A refused value returns false before anything is stored, so m_save stays unchanged.
    if (!updateDataAllOrNothing())
        return false;
    storeShownShip(m_save);
    return true;
}

FileError CTmLateralDlg::writeSave(const std::string& path, const SaveSession& session)
{
    // What is written is the working copy with the shown values laid over it; m_save itself keeps
    // its protagonist as read.
    auto copy = workingCopy();
    const auto error = WriteSideStorySave(path, copy, session);
    // After a save the file holds what was written: the next save checks against that.
    m_save.snapshot = std::move(copy.snapshot);
    return error;
}

void CTmLateralDlg::rememberSaved()
{
    // This is the baseline that differsFromSaved compares against after a read or a save.
    m_savedBytes = encoded(workingCopy());
}

void CTmLateralDlg::storeShownShip(SideStorySave& save) const
{
    // With no ship selected, nothing ship-related is stored.
    const int selected = m_lbShips.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(save.ships.size()))
        return;
    auto& ship = save.ships[static_cast<std::size_t>(selected)];
    // A combo with no selection (-1) leaves the stored type or cannon as it is.
    if (const int type = m_cbShipType.GetCurSel(); type >= 0)
        ship.shipType = type;
    if (const int cannon = m_cbCannon.GetCurSel(); cannon >= 0)
        ship.cannonType = cannon;
    storeShipFieldsInto(save, selected);
}

SideStorySave CTmLateralDlg::pendingCopy() const
{
    // The shown ship is stored into a copy, so this const check leaves m_save unchanged.
    SideStorySave copy = workingCopy();
    storeShownShip(copy);
    return copy;
}

bool CTmLateralDlg::isModified() const
{
    return m_session.isModified();
}

bool CTmLateralDlg::differsFromSaved() const
{
    // An encode failure gives empty bytes, which differ from any non-empty baseline.
    return encoded(pendingCopy()) != m_savedBytes;
}

Bytes CTmLateralDlg::encoded(SideStorySave copy) const
{
    // A ship shown once is written back at every later save: each is compared as written.
    for (auto& ship : copy.ships)
        ship.touched = 1;
    // Encoding starts from the bytes last read or saved, so parts the save format does not model
    // stay as the file had them.
    SaveImage image(m_save.snapshot.bytes);
    if (sidestory::encode(copy, image) != FileError::None)
        return {};
    return std::move(image).takeBytes();
}

} // namespace navlore
