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

// Combo 1112, by cannon type index; the last entry is "none".
constexpr std::string_view kCannonNames[] = {
    "세이커", "데미 캘버린", "캘버린",   "캐논 페드로", "데미 캐논",
    "캐논",   "중 캐논",     "캬로네드", "없음",
};

// Combo 1111, by ship type index.
constexpr std::string_view kShipTypeNames[] = {
    "발사",   "한자콕",   "다우",   "버스",   "타렛테", "라티나", "레돈다", "벨간틴", "나오",
    "카락",   "갤리온",   "지벡",   "피네스", "슬루프", "프리깃", "바그",   "쉽",     "정크",
    "경갤리", "플랜더스", "갤리스", "라레알", "철갑선", "안택선", "관선",
};

static_assert(std::size(kCannonNames) == lateral::kCannonTypeCount + 1);
static_assert(std::size(kShipTypeNames) == lateral::kShipTypeCount);

// The file's money is unsigned 32-bit; the money edit shows what fits a signed 32-bit number, so
// 2^31 and more shows as 2147483647.
std::int32_t shownMoney(std::int64_t money)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(money, 0, std::numeric_limits<std::int32_t>::max()));
}

bool isShipType(int type)
{
    return type >= 0 && type < static_cast<int>(lateral::kShipTypeCount);
}

} // namespace

CTmLateralDlg::CTmLateralDlg() : CSaveDialog(IDD_LATERAL) {}

CTmLateralDlg::~CTmLateralDlg() = default;

bool CTmLateralDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CTmLateralDlg> map[] = {
        {IDC_LAT_SHIP_LIST, Notify::SelChange, &CTmLateralDlg::OnSelchangeShipList},
        {IDC_LAT_SAVE, Notify::Clicked, &CTmLateralDlg::OnSaveSideStory},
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
    ddxInt(dx, IDC_LAT_LEADERSHIP, m_nLeadership, 0, 255);
    ddxInt(dx, IDC_LAT_SEAMANSHIP, m_nSeamanship, 0, 255);
    ddxInt(dx, IDC_LAT_KNOWLEDGE, m_nKnowledge, 0, 255);
    ddxInt(dx, IDC_LAT_CHARM, m_nCharm, 0, 255);
    ddxInt(dx, IDC_LAT_COURAGE, m_nCourage, 0, 255);
    ddxInt(dx, IDC_LAT_INTUITION, m_nIntuition, 0, 255);
    ddxInt(dx, IDC_LAT_SWORDSMANSHIP, m_nSwordsmanship, 0, 255);
    ddxInt(dx, IDC_LAT_SAIL_LEVEL, m_nSailLevel, 0, 255);
    ddxInt(dx, IDC_LAT_BATTLE_LEVEL, m_nBattleLevel, 0, 255);
    ddxInt(dx, IDC_LAT_SAIL_EXP, m_nSailExp, 0, 9999);
    ddxInt(dx, IDC_LAT_BATTLE_EXP, m_nBattleExp, 0, 9999);
    ddxLong(dx, IDC_LAT_MONEY, m_lMoney, 0, 100000000);
    ddxInt(dx, IDC_LAT_AGE, m_nAge, 0, 255);
    ddxLong(dx, IDC_LAT_TRADE_FAME, m_lTradeFame, 0, 50000);
    ddxLong(dx, IDC_LAT_PIRATE_FAME, m_lPirateFame, 0, 50000);
    ddxLong(dx, IDC_LAT_ADVENTURE_FAME, m_lAdventureFame, 0, 50000);
    ddxRadio(dx, IDC_LAT_LEARN_ALL, m_nLearnAll);
    ddxBytes(dx, IDC_LAT_NAME1, m_strName1);
    ddxBytes(dx, IDC_LAT_NAME2, m_strName2);
    ddxInt(dx, IDC_LAT_MAX_CANNONS, m_nMaxCannons, 0, 255);
    ddxInt(dx, IDC_LAT_CANNONS, m_nCannons, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_CREW, m_nMaxCrew, 0, 1000);
    ddxInt(dx, IDC_LAT_CREW, m_nCrew, 0, 1000);
    ddxInt(dx, IDC_LAT_TURNING, m_nTurning, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_TURNING, m_nMaxTurning, 0, 255);
    ddxInt(dx, IDC_LAT_PROPULSION, m_nPropulsion, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_PROPULSION, m_nMaxPropulsion, 0, 255);
    ddxInt(dx, IDC_LAT_DURABILITY, m_nDurability, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_DURABILITY, m_nMaxDurability, 0, 255);
    ddxInt(dx, IDC_LAT_REQUIRED_CREW, m_nRequiredCrew, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_CARGO, m_nMaxCargo, 0, 32767);
    ddxInt(dx, IDC_LAT_MAX_CAPACITY, m_nMaxCapacity, 0, 32767);
}

bool CTmLateralDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Slot 0 is always listed; the fleet ends at the first empty slot after it, so a list
    // position is the fleet slot.
    m_lbShips.AddString(cp949::decode(m_save.ships[0].name));
    for (std::size_t s = 1; s < m_save.ships.size(); ++s) {
        if (m_save.ships[s].tableIndex == lateral::kEmptySlot)
            break;
        m_lbShips.AddString(cp949::decode(m_save.ships[s].name));
    }
    for (const auto name : kCannonNames)
        m_cbCannon.AddString(name);
    for (const auto name : kShipTypeNames)
        m_cbShipType.AddString(name);
    return true;
}

FileError CTmLateralDlg::readSave(const std::string& path)
{
    SideStorySave save;
    const auto error = navlore::ReadSideStorySave(path, save);
    if (error != FileError::None)
        return error;

    m_nLeadership = save.leadership;
    m_nSeamanship = save.seamanship;
    m_nKnowledge = save.knowledge;
    m_nCharm = save.charm;
    m_nCourage = save.courage;
    m_nIntuition = save.intuition;
    m_nSwordsmanship = save.swordsmanship;
    m_nSailLevel = save.sailLevel;
    m_nBattleLevel = save.battleLevel;
    m_nSailExp = save.sailExp;
    m_nBattleExp = save.battleExp;
    m_moneyAsRead = save.money;
    m_lMoney = shownMoney(save.money);
    m_nAge = save.age;
    m_lTradeFame = save.tradeFame;
    m_lPirateFame = save.pirateFame;
    m_lAdventureFame = save.adventureFame;
    m_strName1 = save.name1;
    m_strName2 = save.name2;
    m_save = std::move(save);
    return FileError::None;
}

SideStorySave CTmLateralDlg::workingCopy() const
{
    SideStorySave save = m_save;
    save.leadership = m_nLeadership;
    save.seamanship = m_nSeamanship;
    save.knowledge = m_nKnowledge;
    save.charm = m_nCharm;
    save.intuition = m_nIntuition;
    save.courage = m_nCourage;
    save.swordsmanship = m_nSwordsmanship;
    save.sailLevel = m_nSailLevel;
    save.battleLevel = m_nBattleLevel;
    save.sailExp = m_nSailExp;
    save.battleExp = m_nBattleExp;
    save.age = m_nAge;
    // While the money edit shows what the file's money was shown as, the money goes back as
    // read: money of 2^31 and more included.
    save.money = m_lMoney == shownMoney(m_moneyAsRead) ? m_moneyAsRead : m_lMoney;
    save.tradeFame = m_lTradeFame;
    save.pirateFame = m_lPirateFame;
    save.adventureFame = m_lAdventureFame;
    save.name1 = m_strName1;
    save.name2 = m_strName2;
    save.learnAll = m_nLearnAll;
    return save;
}

void CTmLateralDlg::StoreShipFields(int index)
{
    storeShipFieldsInto(m_save, index);
}

void CTmLateralDlg::storeShipFieldsInto(SideStorySave& save, int index) const
{
    auto& ship = save.ships[static_cast<std::size_t>(index)];
    ship.maxCannons = m_nMaxCannons;
    ship.cannons = m_nCannons;
    ship.maxCrew = m_nMaxCrew;
    ship.crew = m_nCrew;
    ship.turning = m_nTurning;
    ship.propulsion = m_nPropulsion;
    ship.durability = m_nDurability;
    ship.maxDurability = m_nMaxDurability;
    ship.maxCargo = m_nMaxCargo;
    if (!isShipType(ship.shipType))
        return;
    auto& type = save.shipTypes[static_cast<std::size_t>(ship.shipType)];
    type.maxTurning = m_nMaxTurning;
    type.maxPropulsion = m_nMaxPropulsion;
    type.requiredCrew = m_nRequiredCrew;
    type.maxCapacity = m_nMaxCapacity;
}

void CTmLateralDlg::ShowShipFields(int index)
{
    const auto& ship = m_save.ships[static_cast<std::size_t>(index)];
    m_nMaxCannons = ship.maxCannons;
    m_nCannons = ship.cannons;
    m_nMaxCrew = ship.maxCrew;
    m_nCrew = ship.crew;
    m_nTurning = ship.turning;
    m_nPropulsion = ship.propulsion;
    m_nDurability = ship.durability;
    m_nMaxDurability = ship.maxDurability;
    m_nMaxCargo = ship.maxCargo;

    const int shown = m_cbShipType.GetCurSel();
    const LateralShipType type =
        isShipType(shown) ? m_save.shipTypes[static_cast<std::size_t>(shown)] : LateralShipType{};
    m_nMaxTurning = type.maxTurning;
    m_nMaxPropulsion = type.maxPropulsion;
    m_nRequiredCrew = type.requiredCrew;
    m_nMaxCapacity = type.maxCapacity;
}

void CTmLateralDlg::OnSelchangeShipList()
{
    // A value that a check refuses keeps the ship that is shown: its message has shown, the
    // list goes back to that ship, and what the person typed stays to be corrected.
    if (!updateDataAllOrNothing()) {
        m_lbShips.SetCurSel(m_nCurShip);
        return;
    }
    if (m_nCurShip >= 0)
        StoreShipFields(m_nCurShip);

    const int selected = m_lbShips.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_save.ships.size()))
        return;
    m_nCurShip = selected;
    auto& ship = m_save.ships[static_cast<std::size_t>(selected)];
    m_cbShipType.SetCurSel(ship.shipType);
    ship.touched = 1;
    m_cbCannon.SetCurSel(ship.cannonType);
    ShowShipFields(selected);
    updateData(false);
}

void CTmLateralDlg::OnSelchangeShipType()
{
    const int ship = m_lbShips.GetCurSel();
    const int type = m_cbShipType.GetCurSel();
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
    m_save.ships[static_cast<std::size_t>(ship)].cannonType = cannon;
}

void CTmLateralDlg::OnLearnAll()
{
    m_nLearnAll = 0;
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
    if (!updateDataAllOrNothing())
        return false;
    storeShownShip(m_save);
    return true;
}

FileError CTmLateralDlg::writeSave(const std::string& path, const SaveSession& session)
{
    auto copy = workingCopy();
    const auto error = WriteSideStorySave(path, copy, session);
    // After a save the file holds what was written: the next save checks against that.
    m_save.snapshot = std::move(copy.snapshot);
    return error;
}

void CTmLateralDlg::rememberSaved()
{
    m_savedBytes = encoded(workingCopy());
}

void CTmLateralDlg::storeShownShip(SideStorySave& save) const
{
    const int selected = m_lbShips.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(save.ships.size()))
        return;
    auto& ship = save.ships[static_cast<std::size_t>(selected)];
    if (const int type = m_cbShipType.GetCurSel(); type >= 0)
        ship.shipType = type;
    if (const int cannon = m_cbCannon.GetCurSel(); cannon >= 0)
        ship.cannonType = cannon;
    storeShipFieldsInto(save, selected);
}

SideStorySave CTmLateralDlg::pendingCopy() const
{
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
    return encoded(pendingCopy()) != m_savedBytes;
}

Bytes CTmLateralDlg::encoded(SideStorySave copy) const
{
    // A ship shown once is written back at every later save: each is compared as written.
    for (auto& ship : copy.ships)
        ship.touched = 1;
    SaveImage image(m_save.snapshot.bytes);
    if (lateral::encode(copy, image) != FileError::None)
        return {};
    return std::move(image).takeBytes();
}

} // namespace navlore
