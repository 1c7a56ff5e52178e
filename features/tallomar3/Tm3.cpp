/*
 * Runs the Tallomar 3 editor dialog. readSave loads the save into m_saveData and copies the
 * protagonist values into the shown members that the edit boxes are bound to. The combo boxes and
 * the skill list write m_saveData as soon as an entry is chosen. The ship list moves the shown
 * ship values into ships[m_nCurrentShip] before it shows another ship. At a save, the session runs
 * takeShownValues and then writeSave, which includes the fleet only when a ship has been shown.
 * Unsaved changes are measured against two baselines, with and without the fleet, picked the same
 * way.
 */
#include "features/tallomar3/Tm3.h"

#include "core/Cp949.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <span>
#include <string_view>

namespace navlore {

namespace {

// Entries are added in table order, so a position equals the value kept in the file.
void fill(CListBox& box, std::span<const std::string_view> texts)
{
    for (const auto text : texts)
        box.AddString(text);
}

} // namespace

CTm3Dlg::CTm3Dlg() : CSaveDialog(IDD_TM3) {}

CTm3Dlg::~CTm3Dlg() = default;

bool CTm3Dlg::dispatch(int id, Notify code)
{
    // Listed ids are handled here first; anything else goes on to CDialog::dispatch.
    static const MessageEntry<CTm3Dlg> map[] = {
        {IDC_TM3_SKILL_LIST, Notify::SelChange, &CTm3Dlg::OnSelchangeSkillList},
        {IDC_TM3_SKILL_LEVEL, Notify::SelChange, &CTm3Dlg::OnSelchangeSkillLevel},
        {IDC_TM3_BLOOD_TYPE, Notify::SelChange, &CTm3Dlg::OnSelchangeBloodType},
        {IDC_TM3_NATION, Notify::SelChange, &CTm3Dlg::OnSelchangeNation},
        {IDC_TM3_JOB, Notify::SelChange, &CTm3Dlg::OnSelchangeJob},
        {IDC_TM3_SHIP_LIST, Notify::SelChange, &CTm3Dlg::OnSelchangeShipList},
        {IDC_TM3_SHIP_TYPE, Notify::SelChange, &CTm3Dlg::OnSelchangeShipType},
        {IDC_TM3_CANNON, Notify::SelChange, &CTm3Dlg::OnSelchangeCannon},
        {IDC_TM3_FIGUREHEAD, Notify::SelChange, &CTm3Dlg::OnSelchangeFigurehead},
        {IDC_TM3_SAVE, Notify::Clicked, &CTm3Dlg::OnSave},
        {IDC_TM3_VIEW_CHANGES, Notify::Clicked, &CTm3Dlg::OnViewChanges},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

std::string CTm3Dlg::unlabelledName(int id) const
{
    // Any other id gets an empty name.
    return id == IDC_TM3_SKILL_LIST ? "기능과 언어" : std::string();
}

void CTm3Dlg::DoDataExchange(DataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    ddxControl(dx, IDC_TM3_FIGUREHEAD, m_cbFigurehead);
    ddxControl(dx, IDC_TM3_CANNON, m_cbCannon);
    ddxControl(dx, IDC_TM3_SHIP_TYPE, m_cbShipType);
    ddxControl(dx, IDC_TM3_SKILL_LEVEL, m_cbLevel);
    ddxControl(dx, IDC_TM3_JOB, m_cbJob);
    ddxControl(dx, IDC_TM3_NATION, m_cbNation);
    ddxControl(dx, IDC_TM3_BLOOD_TYPE, m_cbBloodType);
    ddxControl(dx, IDC_TM3_SHIP_LIST, m_lbShips);
    ddxControl(dx, IDC_TM3_SKILL_LIST, m_lbSkills);

    // The edit boxes exchange with m_shown and m_shownShip through shownValues(), never with
    // m_saveData directly.
    exchangeFields(dx, tm3EditFields(), shownValues());
}

bool CTm3Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Only the first shipCount records are listed, so a list position is an index into ships.
    for (int k = 0; k < m_saveData.shipCount; ++k) {
        const auto& ship = m_saveData.ships[static_cast<std::size_t>(k)];
        m_lbShips.AddString(cp949::decode(ship.name));
    }

    const auto& texts = tm3ChoiceTexts();
    fill(m_lbSkills, texts.skills);
    fill(m_cbFigurehead, texts.figureheads);
    fill(m_cbCannon, texts.cannons);
    fill(m_cbLevel, texts.levels);
    fill(m_cbShipType, texts.shipTypes);
    fill(m_cbJob, texts.jobs);
    fill(m_cbNation, texts.nations);
    fill(m_cbBloodType, texts.bloodTypes);

    // A value outside its table leaves the combo without a selection.
    m_cbBloodType.SetCurSel(m_saveData.bloodType);
    m_cbNation.SetCurSel(m_saveData.nation);
    m_cbJob.SetCurSel(m_saveData.job);
    return true;
}

FileError CTm3Dlg::readSave(const std::string& path)
{
    if (const auto error = m_saveData.Load(path); error != FileError::None)
        return error;
    // The forgotten index keeps a stale position from pointing past a smaller fleet in the newly
    // loaded save.
    m_nCurrentShip = -1;
    copyFields(tm3EditFields(), kTm3Protagonist, Tm3Values{m_saveData, m_shownShip},
               shownValues());
    return FileError::None;
}

void CTm3Dlg::copyProtagonistToSave()
{
    copyProtagonistTo(m_saveData);
}

void CTm3Dlg::copyProtagonistTo(Tm3SaveData& data) const
{
    // Only the protagonist rows are copied, so data.ships[0] just completes the struct.
    copyFields(tm3EditFields(), kTm3Protagonist, shownValues(), Tm3Values{data, data.ships[0]});
}

Tm3Values CTm3Dlg::shownValues() const
{
    return {const_cast<Tm3SaveData&>(m_shown), const_cast<Tm3Ship&>(m_shownShip)};
}

void CTm3Dlg::copyShipToSave()
{
    copyShipTo(m_saveData);
}

bool CTm3Dlg::shipShown() const
{
    // Any of the loaded ships, the ninth and tenth included.
    return m_nCurrentShip >= 0 && m_nCurrentShip < m_saveData.shipCount;
}

void CTm3Dlg::copyShipTo(Tm3SaveData& data) const
{
    // The caller must make sure a ship is shown, because m_nCurrentShip is used here without a
    // check.
    auto& ship = data.ships[static_cast<std::size_t>(m_nCurrentShip)];
    copyFields(tm3EditFields(), kTm3Ship, shownValues(), Tm3Values{data, ship});
}

void CTm3Dlg::copyShipFromSave()
{
    // The same precondition as copyShipTo: m_nCurrentShip must index a loaded ship.
    auto& ship = m_saveData.ships[static_cast<std::size_t>(m_nCurrentShip)];
    copyFields(tm3EditFields(), kTm3Ship, Tm3Values{m_saveData, ship}, shownValues());
}

Tm3Ship* CTm3Dlg::selectedShip()
{
    const int sel = m_lbShips.GetCurSel();
    // Returns nullptr for no selection (-1) or a position past shipCount.
    if (sel < 0 || sel >= m_saveData.shipCount)
        return nullptr;
    return &m_saveData.ships[static_cast<std::size_t>(sel)];
}

void CTm3Dlg::OnSelchangeSkillList()
{
    // Nothing happens until a skill is selected, because the level combo has no skill to show.
    const int skill = m_lbSkills.GetCurSel();
    if (skill < 0)
        return;
    // A level the table does not hold leaves the combo empty.
    m_cbLevel.SetCurSel(m_saveData.skillLevel[static_cast<std::size_t>(skill)]);
}

void CTm3Dlg::OnSelchangeSkillLevel()
{
    const int skill = m_lbSkills.GetCurSel();
    const int level = m_cbLevel.GetCurSel();
    if (skill < 0 || level < 0)
        return;
    // The chosen level goes straight into the working copy for that skill.
    m_saveData.skillLevel[static_cast<std::size_t>(skill)] = level;
}

void CTm3Dlg::OnSelchangeBloodType()
{
    // The combo position is written at once; there is no edit-box step for it.
    m_saveData.bloodType = m_cbBloodType.GetCurSel();
}

void CTm3Dlg::OnSelchangeNation()
{
    m_saveData.nation = m_cbNation.GetCurSel();
}

void CTm3Dlg::OnSelchangeJob()
{
    m_saveData.job = m_cbJob.GetCurSel();
}

void CTm3Dlg::OnSelchangeShipList()
{
    // A value that a check refuses keeps the ship that is shown: its message has shown, the
    // list goes back to that ship, and what the person typed stays to be corrected.
    if (!updateDataAllOrNothing()) {
        // m_nCurrentShip still names the ship shown, so the list returns to it.
        m_lbShips.SetCurSel(m_nCurrentShip);
        return;
    }
    // The outgoing ship's values are stored before the index moves on.
    if (m_nCurrentShip != -1)
        copyShipToSave();

    const int sel = m_lbShips.GetCurSel();
    if (sel < 0 || sel >= m_saveData.shipCount)
        return;
    m_nCurrentShip = sel;
    // The record is copied into the shown members first, so that updateData(false) puts the new
    // ship into the edit boxes.
    copyShipFromSave();
    updateData(false);

    const auto& ship = m_saveData.ships[static_cast<std::size_t>(m_nCurrentShip)];
    // A value beyond a combo's texts leaves that combo without a selection.
    m_cbShipType.SetCurSel(ship.type);
    m_cbCannon.SetCurSel(ship.cannon);
    m_cbFigurehead.SetCurSel(ship.figurehead);
}

void CTm3Dlg::OnSelchangeShipType()
{
    auto* ship = selectedShip();
    const int type = m_cbShipType.GetCurSel();
    if (!ship || type < 0)
        return;
    // The mark tells the encoder to write the chosen type; a ship whose type was never chosen
    // keeps the file's type.
    ship->typeChanged = 1;
    ship->type = type;
}

void CTm3Dlg::OnSelchangeCannon()
{
    auto* ship = selectedShip();
    const int cannon = m_cbCannon.GetCurSel();
    if (!ship || cannon < 0)
        return;
    ship->cannon = cannon;
}

void CTm3Dlg::OnSelchangeFigurehead()
{
    auto* ship = selectedShip();
    const int figurehead = m_cbFigurehead.GetCurSel();
    if (!ship || figurehead < 0)
        return;
    ship->figurehead = figurehead;
}

void CTm3Dlg::OnSave()
{
    save();
}

bool CTm3Dlg::save()
{
    return m_session.save();
}

bool CTm3Dlg::takeShownValues()
{
    // A refused value returns false before anything reaches m_saveData.
    if (!updateDataAllOrNothing())
        return false;
    copyProtagonistToSave();
    // Ship values are stored only when a ship is shown, because copyShipToSave needs a valid
    // m_nCurrentShip.
    if (shipShown())
        copyShipToSave();
    return true;
}

FileError CTm3Dlg::writeSave(const std::string&, const SaveSession& session)
{
    // The fleet goes into the file once a ship has been shown; the path is the working copy's.
    return m_saveData.Store(shipShown(), session);
}

bool CTm3Dlg::isModified() const
{
    return m_session.isModified();
}

bool CTm3Dlg::differsFromSaved() const
{
    // Each mode is compared with the baseline encoded in the same mode, because fleet bytes are
    // written only once a ship is shown.
    const bool withFleet = shipShown();
    return encoded(withFleet) != (withFleet ? m_savedBytesWithFleet : m_savedBytes);
}

Bytes CTm3Dlg::encoded(bool withFleet) const
{
    // The shown values go into a copy, so this const comparison leaves the working copy unchanged.
    Tm3SaveData data = m_saveData;
    copyProtagonistTo(data);
    // rememberSaved asks for the fleet encoding even before a ship is shown; then the fleet is
    // encoded from m_saveData alone.
    if (withFleet && shipShown())
        copyShipTo(data);
    // Encoding starts from the last read or saved bytes, so anything the format does not model
    // stays as the file had it.
    SaveImage image(m_saveData.snapshot.bytes);
    // A failed encode returns empty bytes, which count as differing from a non-empty baseline.
    if (tm3::encode(data, image, withFleet) != FileError::None)
        return {};
    return std::move(image).takeBytes();
}

std::unique_ptr<AnyWorkingCopy> CTm3Dlg::pendingWorkingCopy() const
{
    // Built like encoded(true) but not turned into bytes: the working copy with the shown values
    // laid over it.
    Tm3SaveData data = m_saveData;
    copyProtagonistTo(data);
    if (shipShown())
        copyShipTo(data);
    return holding(tm3::kFormat, std::move(data));
}

void CTm3Dlg::rememberSaved()
{
    // Both baselines are kept, so that the next check can use whichever one matches the fleet mode
    // at that moment.
    m_savedBytes = encoded(false);
    m_savedBytesWithFleet = encoded(true);
}

} // namespace navlore
