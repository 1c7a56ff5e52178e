#include "features/sidestory/tmlateral.h"

#include "core/Cp949.h"
#include "framework/DataExchange.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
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

CTmLateralDlg::CTmLateralDlg() : CDialog(IDD_LATERAL) {}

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
    ddxInt(dx, IDC_LAT_LEADERSHIP, m_save.leadership, 0, 255);
    ddxInt(dx, IDC_LAT_SEAMANSHIP, m_save.seamanship, 0, 255);
    ddxInt(dx, IDC_LAT_KNOWLEDGE, m_save.knowledge, 0, 255);
    ddxInt(dx, IDC_LAT_CHARM, m_save.charm, 0, 255);
    ddxInt(dx, IDC_LAT_COURAGE, m_save.courage, 0, 255);
    ddxInt(dx, IDC_LAT_INTUITION, m_save.intuition, 0, 255);
    ddxInt(dx, IDC_LAT_SWORDSMANSHIP, m_save.swordsmanship, 0, 255);
    ddxInt(dx, IDC_LAT_SAIL_LEVEL, m_save.sailLevel, 0, 255);
    ddxInt(dx, IDC_LAT_BATTLE_LEVEL, m_save.battleLevel, 0, 255);
    ddxInt(dx, IDC_LAT_SAIL_EXP, m_save.sailExp, 0, 9999);
    ddxInt(dx, IDC_LAT_BATTLE_EXP, m_save.battleExp, 0, 9999);
    ddxLong(dx, IDC_LAT_MONEY, m_lMoney, 0, 100000000);
    ddxInt(dx, IDC_LAT_AGE, m_save.age, 0, 255);
    ddxLong(dx, IDC_LAT_TRADE_FAME, m_save.tradeFame, 0, 50000);
    ddxLong(dx, IDC_LAT_PIRATE_FAME, m_save.pirateFame, 0, 50000);
    ddxLong(dx, IDC_LAT_ADVENTURE_FAME, m_save.adventureFame, 0, 50000);
    ddxRadio(dx, IDC_LAT_LEARN_ALL, m_save.learnAll);
    ddxBytes(dx, IDC_LAT_NAME1, m_save.name1);
    ddxBytes(dx, IDC_LAT_NAME2, m_save.name2);
    ddxInt(dx, IDC_LAT_MAX_CANNONS, m_shipShown.maxCannons, 0, 255);
    ddxInt(dx, IDC_LAT_CANNONS, m_shipShown.cannons, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_CREW, m_shipShown.maxCrew, 0, 1000);
    ddxInt(dx, IDC_LAT_CREW, m_shipShown.crew, 0, 1000);
    ddxInt(dx, IDC_LAT_TURNING, m_shipShown.turning, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_TURNING, m_typeShown.maxTurning, 0, 255);
    ddxInt(dx, IDC_LAT_PROPULSION, m_shipShown.propulsion, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_PROPULSION, m_typeShown.maxPropulsion, 0, 255);
    ddxInt(dx, IDC_LAT_DURABILITY, m_shipShown.durability, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_DURABILITY, m_shipShown.maxDurability, 0, 255);
    ddxInt(dx, IDC_LAT_REQUIRED_CREW, m_typeShown.requiredCrew, 0, 255);
    ddxInt(dx, IDC_LAT_MAX_CARGO, m_shipShown.maxCargo, 0, 32767);
    ddxInt(dx, IDC_LAT_MAX_CAPACITY, m_typeShown.maxCapacity, 0, 32767);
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

FileError CTmLateralDlg::load(const std::string& path)
{
    SideStorySave save;
    const auto error = navlore::ReadSideStorySave(path, save);
    if (error != FileError::None)
        return error;

    m_strPathName = path;
    m_moneyAsRead = save.money;
    m_lMoney = shownMoney(save.money);
    m_save = std::move(save);
    return FileError::None;
}

void CTmLateralDlg::StoreShipFields(int index)
{
    auto& ship = m_save.ships[static_cast<std::size_t>(index)];
    ship.maxCannons = m_shipShown.maxCannons;
    ship.cannons = m_shipShown.cannons;
    ship.maxCrew = m_shipShown.maxCrew;
    ship.crew = m_shipShown.crew;
    ship.turning = m_shipShown.turning;
    ship.propulsion = m_shipShown.propulsion;
    ship.durability = m_shipShown.durability;
    ship.maxDurability = m_shipShown.maxDurability;
    ship.maxCargo = m_shipShown.maxCargo;
    if (isShipType(ship.shipType))
        m_save.shipTypes[static_cast<std::size_t>(ship.shipType)] = m_typeShown;
}

void CTmLateralDlg::ShowShipFields(int index)
{
    // Only the bound values of the copies are ever read.
    m_shipShown = m_save.ships[static_cast<std::size_t>(index)];
    const int shown = m_cbShipType.GetCurSel();
    m_typeShown =
        isShipType(shown) ? m_save.shipTypes[static_cast<std::size_t>(shown)] : LateralShipType{};
}

void CTmLateralDlg::OnSelchangeShipList()
{
    // A failed check shows its message; the change of ship goes on with the members as they are.
    updateData(true);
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
    m_save.learnAll = 0;
}

void CTmLateralDlg::OnSaveSideStory()
{
    // A failed check shows its message; the save goes on with the members as they are.
    updateData(true);

    const int selected = m_lbShips.GetCurSel();
    if (selected >= 0 && selected < static_cast<int>(m_save.ships.size())) {
        auto& ship = m_save.ships[static_cast<std::size_t>(selected)];
        if (const int type = m_cbShipType.GetCurSel(); type >= 0)
            ship.shipType = type;
        if (const int cannon = m_cbCannon.GetCurSel(); cannon >= 0)
            ship.cannonType = cannon;
        StoreShipFields(selected);
    }

    // A dialog that holds no loaded save has no file to write.
    if (m_strPathName.empty()) {
        showNoSaveOpen();
        return;
    }
    // While the money edit shows what the file's money was shown as, the money goes back as
    // read: money of 2^31 and more included.
    m_save.money = m_lMoney == shownMoney(m_moneyAsRead) ? m_moneyAsRead : m_lMoney;
    // A save leaves in m_save.snapshot what the file now holds: the next save checks against that.
    const auto error = WriteSideStorySave(m_strPathName, m_save, saveSession());
    if (error != FileError::None)
        showFileError(kCannotSaveFile, error);
}

void openSideStoryEditor()
{
    const auto path = host().openFileDialog(std::string(lateral::kFormat.fileFilter));
    if (!path)
        return;

    CTmLateralDlg dialog;
    dialog.m_nCurShip = -1;
    if (const auto error = dialog.load(*path); error != FileError::None) {
        showFileError(lateral::kFormat.cannotOpen, error);
        return;
    }
    dialog.DoModal();
}

} // namespace navlore
