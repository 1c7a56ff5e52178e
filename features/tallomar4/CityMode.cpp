// City mode of the main form: the 97 cities with their commerce, armament, investments and the
// three holders of shares in each city.

#include "features/tallomar4/NavloreView.h"

#include "core/Cp949.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"

#include <algorithm>
#include <vector>

namespace navlore {

namespace {

constexpr int kCityValueMax = 9999;
constexpr int kInvestmentMax = 999999;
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
static_assert(std::ranges::none_of(kCityNames, [](const char* name) { return name == nullptr; }));

// The faction names by id, with the protagonist's own faction under the player's faction name.
std::vector<std::string> factionTable(int variant, const std::string& factionNameBytes)
{
    auto names = factionNames();
    const int own = ownFactionId(variant);
    if (own >= 0 && static_cast<std::size_t>(own) < names.size())
        names[static_cast<std::size_t>(own)] = cp949::decode(factionNameBytes);
    return names;
}

// The label a share's holder is shown under: the faction's name, or empty for no holder.
std::string holderLabel(const std::vector<std::string>& factions, int owner)
{
    if (owner < 0 || owner >= kFactionCount || static_cast<std::size_t>(owner) >= factions.size())
        return {};
    return factions[static_cast<std::size_t>(owner)];
}

} // namespace

void CNavloreView::enterCityMode()
{
    for (const char* name : kCityNames)
        m_list.AddString(name);

    m_strCaptionValues = "도시발전";
    m_strValueLabels[0] = "상업치";
    m_strValueLabels[1] = "투자";
    m_strValueLabels[2] = "무장도";
    m_strValueLabels[3] = "투자";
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
    for (auto& label : m_strShareLabels)
        label.clear();
    const auto factions = factionTable(m_nVariant, m_strFactionName);
    m_nCurIndex = k;
    const auto& city = m_cities[static_cast<std::size_t>(k)];
    m_nValues[0] = city.commerce;
    m_nValues[1] = city.commerceInvest;
    m_nValues[2] = city.armament;
    m_nValues[3] = city.armamentInvest;
    for (std::size_t s = 0; s < city.shares.size(); ++s) {
        m_strShareLabels[s] = holderLabel(factions, city.shares[s].owner);
        m_nShares[s] = city.shares[s].percent;
    }
}

// The share labels say who holds each share. An empty label is a share with no holder (or the
// player's, while the faction has no name): its percent is stored, its owner stays. The player's
// faction name makes the share the protagonist's with the percent shown: a share taken with the
// share buttons, or the protagonist's own. Any other share is not changed at all, that of a
// faction that only carries the player's faction name included. Only the values the person
// changed are held to their ranges.
void CNavloreView::applyCity()
{
    const int k = selectedEntry(tm4::kCityCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& city = m_cities[static_cast<std::size_t>(k)];
    city.commerce = editedValue(m_nValues[0], city.commerce, 0, kCityValueMax);
    city.commerceInvest = editedValue(m_nValues[1], city.commerceInvest, 0, kInvestmentMax);
    city.armament = editedValue(m_nValues[2], city.armament, 0, kCityValueMax);
    city.armamentInvest = editedValue(m_nValues[3], city.armamentInvest, 0, kInvestmentMax);

    const auto factions = factionTable(m_nVariant, m_strFactionName);
    const auto player = cp949::decode(m_strFactionName);
    const auto* variant = variantByNumber(m_nVariant);
    for (std::size_t s = 0; s < city.shares.size(); ++s) {
        auto& share = city.shares[s];
        const auto& label = m_strShareLabels[s];
        const int percent = editedValue(m_nShares[s], share.percent, 0, kPercentMax);
        if (label.empty()) {
            share.percent = percent;
        } else if (label == player && variant) {
            const bool taken = label != holderLabel(factions, share.owner);
            if (taken || share.owner == variant->ownFactionId) {
                share.owner = variant->ownFactionId;
                share.percent = percent;
            }
        }
    }
}

void CNavloreView::maximumCity()
{
    m_nValues[0] = kCityValueMax;
    m_nValues[1] = kInvestmentMax;
    m_nValues[2] = kCityValueMax;
    m_nValues[3] = kInvestmentMax;
}

// Takes a 10 % share for the player: the first free share, unless the player already holds the
// share just before it; with every share taken, the third holder is replaced. The total is kept
// at 100 by shrinking the new share.
void CNavloreView::OnShareTake()
{
    m_nShareChoice = 0;
    const auto player = cp949::decode(m_strFactionName);
    auto& labels = m_strShareLabels;
    auto& percents = m_nShares;
    auto take = [&](std::size_t s) {
        labels[s] = player;
        percents[s] = kShareStep;
        int total = 0;
        for (std::size_t i = 0; i <= s; ++i)
            total += percents[i];
        if (total > kPercentMax)
            percents[s] = kPercentMax - (total - percents[s]);
    };
    if (labels[0].empty()) {
        take(0);
    } else if (labels[1].empty()) {
        if (labels[0] != player)
            take(1);
    } else if (labels[2].empty()) {
        if (labels[1] != player)
            take(2);
    } else if (labels[2] != player) {
        take(2);
    }
    updateData(false);
}

// Takes the whole city for the player: share 1 with 100, the other two emptied.
void CNavloreView::OnShareMonopoly()
{
    m_nShareChoice = 1;
    m_strShareLabels = {cp949::decode(m_strFactionName), std::string(), std::string()};
    m_nShares = {kPercentMax, 0, 0};
    updateData(false);
}

} // namespace navlore
