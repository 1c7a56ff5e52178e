// City mode of the main form: the 97 cities with their commerce, armament, investments and the
// three holders of shares in each city.

#include "features/tallomar4/NavloreView.h"

#include "core/Cp949.h"
#include "features/tallomar4/ModeValues.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"

#include <algorithm>
#include <iterator>

namespace navlore {

namespace {

constexpr int kPercentMax = 100;
constexpr int kShareStep = 10;
constexpr int kFactionCount = 24; // faction ids 0..23 name a faction

// List 1060, by city index. The empty texts are cities the game never uses; they are listed as
// blank lines all the same.
constexpr std::array<const char*, tm4::kCityCount> kCityNames{
    "런던",
    "브리스틀",
    "암스테르담",
    "브뤼즈",
    "낭트",
    "함부르크",
    "뤼베크",
    "스톡홀름",
    "오슬로",
    "코펜하겐",
    "리가",
    "리스본",
    "세우타",
    "세빌리아",
    "발렌시아",
    "제노바",
    "마르세이유",
    "시라쿠사",
    "베네치아",
    "아테네",
    "크레타",
    "키프로스",
    "이스탄불",
    "라구사",
    "베이루트",
    "알렉산드리아",
    "트리폴리",
    "알제",
    "튀니스",
    "산조르제",
    "마데이라",
    "라스팔마스",
    "베르데",
    "르완다",
    "소팔라",
    "케이프타운",
    "모잠비크",
    "모가디슈",
    "바스라",
    "아덴",
    "무스카트",
    "호르무즈",
    "캘리컷",
    "고아",
    "세이론",
    "캘커타",
    "아바",
    "말라카",
    "브루네이",
    "마닐라",
    "바타비아",
    "팔렘방",
    "테르나테",
    "암보이나",
    "항주",
    "천주",
    "마카오",
    "한성",
    "나가사키",
    "오사카",
    "나하",
    "하바나",
    "산토도밍고",
    "산후안",
    "자메이카",
    "베라크루스",
    "메리다",
    "포르투벨류",
    "말라카이보",
    "페르남부크",
    "트루히요",
    "카옌",
    "시에라리온",
    "상투메",
    "마다가스카르",
    "몸바사",
    "소코트라",
    "디우",
    "마드라스",
    "마술리파트남",
    "아친",
    "기아딘",
    "반자르마신",
    "마카사르",
    "수라바야",
    "기주",
    "",
    "아바즈",
    "",
    "단수이",
    "",
    "나폴리",
    "",
    "메나도",
    "부산",
    "",
    "카라카스",
};
static_assert(std::none_of(std::begin(kCityNames), std::end(kCityNames),
                          [](const char* name) { return name == nullptr; }));

// The holder of a share the player takes while the save tells no protagonist (no file open):
// shown under the player's faction name, stored nowhere.
constexpr int kPlayerWithoutFaction = -2;

// Who the player is among the holders: the own faction id of the protagonist.
int playerHolder(int variant)
{
    const int own = ownFactionId(variant);
    return own >= 0 ? own : kPlayerWithoutFaction;
}

} // namespace

// The label shows the holder's name: the faction's own, or the player's faction name for the
// protagonist's faction; nothing for no holder.
void CNavloreView::setShareHolder(std::size_t s, int holder)
{
    m_nShareHolders[s] = holder;
    if (holder == kPlayerWithoutFaction || (holder >= 0 && holder == ownFactionId(m_copy.m_nVariant))) {
        m_strShareLabels[s] = cp949::decode(m_copy.m_strFactionName);
    } else if (holder >= 0 && holder < kFactionCount &&
               static_cast<std::size_t>(holder) < factionNames().size()) {
        m_strShareLabels[s] = factionNames()[static_cast<std::size_t>(holder)];
    } else {
        m_strShareLabels[s].clear();
    }
}

void CNavloreView::enterCityMode()
{
    for (const char* name : kCityNames)
        m_list.AddString(name);

    m_strCaptionValues = "도시발전";
    labelValues(cityValues(), m_strValueLabels);
    m_strCaptionShares = "도시점유(%)";
    m_strCaptionShareTake = "도시점유율얻기";

    for (auto& combo : m_combos)
        combo.ShowWindow(false);
    updateData(false);
}

void CNavloreView::showCity()
{
    const int k = selectedEntry(tm4::kCityCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& city = m_copy.m_cities[static_cast<std::size_t>(k)];
    showValues(cityValues(), city, m_nValues);
    for (std::size_t s = 0; s < city.shares.size(); ++s) {
        const int owner = city.shares[s].owner;
        setShareHolder(s, owner >= 0 && owner < kFactionCount ? owner : kNoHolder);
        m_nShares[s] = city.shares[s].percent;
    }
}

// Apply goes by the holder each share shows, whatever its label reads. A share with no holder
// takes the percent shown and keeps its owner; one the player holds or took goes to the
// protagonist's own faction with the percent shown; another faction's share is not changed at
// all. Only the values the person changed are held to their ranges.
void CNavloreView::applyCity()
{
    const int k = selectedEntry(tm4::kCityCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& city = m_copy.m_cities[static_cast<std::size_t>(k)];
    applyValues(cityValues(), m_nValues, city);

    const int own = ownFactionId(m_copy.m_nVariant);
    for (std::size_t s = 0; s < city.shares.size(); ++s) {
        auto& share = city.shares[s];
        const int holder = m_nShareHolders[s];
        const int percent = editedValue(m_nShares[s], share.percent, 0, kPercentMax);
        if (holder == kNoHolder) {
            share.percent = percent;
        } else if (holder == own && own >= 0) {
            share.owner = own;
            share.percent = percent;
        }
    }
}

void CNavloreView::maximumCity()
{
    maximumValues(cityValues(), m_nValues);
}

// Takes a 10 % share for the player: the first share without a holder, unless the player
// already holds the share just before it; with every share held, the third holder is replaced.
// The total is kept at 100 by shrinking the new share.
void CNavloreView::OnShareTake()
{
    m_nShareChoice = 0;
    const int player = playerHolder(m_copy.m_nVariant);
    const auto& holders = m_nShareHolders;
    auto& percents = m_nShares;
    auto take = [&](std::size_t s) {
        setShareHolder(s, player);
        percents[s] = kShareStep;
        int total = 0;
        for (std::size_t i = 0; i <= s; ++i)
            total += percents[i];
        if (total > kPercentMax)
            percents[s] = kPercentMax - (total - percents[s]);
    };
    if (holders[0] == kNoHolder) {
        take(0);
    } else if (holders[1] == kNoHolder) {
        if (holders[0] != player)
            take(1);
    } else if (holders[2] == kNoHolder) {
        if (holders[1] != player)
            take(2);
    } else if (holders[2] != player) {
        take(2);
    }
    updateData(false);
}

// Takes the whole city for the player: share 1 with 100, the other two without a holder and 0.
void CNavloreView::OnShareMonopoly()
{
    m_nShareChoice = 1;
    setShareHolder(0, playerHolder(m_copy.m_nVariant));
    setShareHolder(1, kNoHolder);
    setShareHolder(2, kNoHolder);
    m_nShares = {kPercentMax, 0, 0};
    updateData(false);
}

} // namespace navlore
