// City mode of the main form: the 97 cities, their values, investments and the three shares,
// driven as a person would.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/NameTables.h"
#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "tests/features/tallomar4/ModeSave.h"

#include <functional>
#include <vector>

namespace navlore {
namespace {

using namespace test;

// An empty subclass so each test runs on the FormTest fixture, starting from a form with no file
// open.
class CityModeTest : public FormTest {};

TEST_F(CityModeTest, ShareLabelsNameTheHoldersAndApplyStoresOnlyThePlayersAndFreeShares)
{
    auto b = modeSave();
    // City 4: faction 5 holds 20, owner 0 (the player's faction in variant 1) holds 30, and 40 has
    // no holder (-1).
    putShares(b, 4, {{{5, 20}, {0, 30}, {-1, 40}}});
    open(b);
    pick(IDC_BTN_CITY, 4);
    EXPECT_EQ(view.text(IDC_LABEL_SHARE1), factionNames().at(5));
    // Owner 0 shows the faction name that modeSave wrote into the save, not a name from the table;
    // a share without a holder shows an empty label.
    EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "해적단");
    EXPECT_EQ(view.text(IDC_LABEL_SHARE3), "");
    EXPECT_EQ(view.text(IDC_SHARE1), "20");
    EXPECT_EQ(view.text(IDC_SHARE2), "30");
    EXPECT_EQ(view.text(IDC_SHARE3), "40");

    // New percents are typed into all three edits, but only the player's share and the free share
    // take them; faction 5 keeps 20.
    type(IDC_SHARE1, "31");
    type(IDC_SHARE2, "32");
    type(IDC_SHARE3, "33");
    click(IDC_APPLY);
    const auto& shares = view.workingCopy().m_cities[4].shares;
    EXPECT_EQ(shares[0].owner, 5);
    EXPECT_EQ(shares[0].percent, 20);
    EXPECT_EQ(shares[1].owner, 0);
    EXPECT_EQ(shares[1].percent, 32);
    // The free share keeps owner -1 while its percent changes.
    EXPECT_EQ(shares[2].owner, -1);
    EXPECT_EQ(shares[2].percent, 33);
}

TEST_F(CityModeTest, PlayersShareGoesToTheOwnFactionOfTheVariant)
{
    // Each variant has its own faction id, 13 for variant 6, 1 for variant 2 and 21 for variant 5;
    // a share held by that id counts as the player's.
    for (const auto& [variant, own] : {std::pair{6, 13}, std::pair{2, 1}, std::pair{5, 21}}) {
        SCOPED_TRACE(variant);
        auto b = modeSave(variant);
        putShares(b, 0, {{{own, 50}, {-1, 0}, {-1, 0}}});
        open(b);
        pick(IDC_BTN_CITY, 0);
        // The own faction shows under the player's faction name, not the table's.
        EXPECT_EQ(view.text(IDC_LABEL_SHARE1), "해적단");
        // The player already holds share 1, so take gives no second share and label 2 stays empty.
        click(IDC_SHARE_TAKE);
        EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "");
        // Monopoly after take: apply gives the player's share 100 and clears the monopoly radio.
        click(IDC_SHARE_MONOPOLY);
        click(IDC_APPLY);
        EXPECT_FALSE(view.isChecked(IDC_SHARE_MONOPOLY));
        EXPECT_EQ(view.workingCopy().m_cities[0].shares[0].owner, own);
        EXPECT_EQ(view.workingCopy().m_cities[0].shares[0].percent, 100);
    }
}

TEST_F(CityModeTest, ShareButtonsWorkOnTheLabelsAndEditsOnly)
{
    // labels and percents are what the form shows after the buttons, before any apply; the working
    // copy must stay as it was.
    struct Case {
        const char* what;
        std::array<std::pair<int, int>, 3> shares;
        std::vector<int> buttons;
        std::array<const char*, 3> labels;
        std::array<int, 3> percents;
    };
    const std::string f5 = factionNames().at(5);
    const std::string f7 = factionNames().at(7);
    // Traced: on an empty city, take gives share 1 ten percent, and a second take adds nothing.
    // Beside 95 held, take gets only the 5 left. Beside the player's own 30, it takes a third
    // share of 10. With all three shares held, take replaces the third holder's label and keeps
    // its 5. Monopoly gives 100 and empties the other labels.
    const Case cases[] = {
        {"empty city",
         {{{-1, 0}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {"해적단", "", ""},
         {10, 0, 0}},
        {"second press",
         {{{-1, 0}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE, IDC_SHARE_TAKE},
         {"해적단", "", ""},
         {10, 0, 0}},
        {"95 held",
         {{{5, 95}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {f5.c_str(), "해적단", ""},
         {95, 5, 0}},
        {"player then other",
         {{{0, 30}, {5, 20}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {"해적단", f5.c_str(), "해적단"},
         {30, 20, 10}},
        {"all held",
         {{{5, 60}, {7, 35}, {9, 5}}},
         {IDC_SHARE_TAKE},
         {f5.c_str(), f7.c_str(), "해적단"},
         {60, 35, 5}},
        {"monopoly",
         {{{5, 60}, {7, 35}, {9, 5}}},
         {IDC_SHARE_MONOPOLY},
         {"해적단", "", ""},
         {100, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = modeSave();
        putShares(b, 1, c.shares);
        open(b);
        pick(IDC_BTN_CITY, 1);
        // A copy of the city before the buttons, used to check that the buttons change only the
        // form.
        const auto before = view.workingCopy().m_cities[1];
        for (int button : c.buttons)
            click(button);
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(view.text(IDC_LABEL_SHARE1 + static_cast<int>(s)), c.labels[s]) << s;
            EXPECT_EQ(view.m_nShares[s], c.percents[s]) << s;
        }
        // m_nShareChoice follows the last button: 0 after take, 1 after monopoly.
        EXPECT_EQ(view.m_nShareChoice, c.buttons.back() == IDC_SHARE_TAKE ? 0 : 1);
        EXPECT_EQ(view.workingCopy().m_cities[1].shares[0].percent, before.shares[0].percent);
    }
}

TEST_F(CityModeTest, MonopolyThenApplyLeavesTheOtherOwnersWithNothing)
{
    auto b = modeSave();
    putShares(b, 2, {{{5, 60}, {7, 35}, {9, 5}}});
    open(b);
    pick(IDC_BTN_CITY, 2);
    click(IDC_SHARE_MONOPOLY);
    click(IDC_APPLY);
    save();
    // The share bytes start 12 bytes into the city record, owner then percent for each share.
    // Share 1's owner becomes 0 and its percent 100; the percents of shares 2 and 3 drop to 0
    // while their owners 7 and 9 stay.
    const auto at = tm4file::city(2) + 12;
    EXPECT_EQ(savedChanges(),
              (std::map<std::size_t, int>{{at, 0}, {at + 1, 100}, {at + 3, 0}, {at + 5, 0}}));
}

TEST_F(CityModeTest, CityValuesAreStoredWithinTheirBounds)
{
    struct Case {
        int edit;
        const char* typed;
        // Member pointer to the CityEntry field this edit fills, read before and after the apply.
        int CityEntry::*field;
        int stored;
        bool message; // outside the edit's own range
    };
    // Commerce and armament are clamped to 0..9999 without a message. The two invest edits refuse
    // a value outside their own range with one message and leave the field as it was, yet they
    // take 999999.
    const Case cases[] = {
        {1065, "12000", &CityEntry::commerce, 9999, false},
        {1065, "-4", &CityEntry::commerce, 0, false},
        {1067, "10000", &CityEntry::armament, 9999, false},
        {1067, "9998", &CityEntry::armament, 9998, false},
        // Outside the edit's own range: refused, the record as it was.
        {1066, "5000000", &CityEntry::commerceInvest, -1, true},
        {1068, "-7", &CityEntry::armamentInvest, -1, true},
        {1068, "999999", &CityEntry::armamentInvest, 999999, false},
    };
    open(modeSave());
    click(IDC_BTN_CITY);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
        host.messages.clear();
        select(IDC_LIST, 0);
        // Read before typing, so a refused value can be compared with the record as it was.
        const int before = view.workingCopy().m_cities[0].*c.field;
        type(c.edit, c.typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_cities[0].*c.field, c.message ? before : c.stored);
        EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u);
    }

    // The free second share's percent is clamped to 0..100: 150 stores 100 and -5 stores 0.
    const std::pair<const char*, int> percents[] = {{"150", 100}, {"-5", 0}, {"100", 100}};
    for (const auto& [typed, stored] : percents) {
        SCOPED_TRACE(typed);
        select(IDC_LIST, 0); // no holders: every label is empty
        type(IDC_SHARE2, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_cities[0].shares[1].percent, stored);
    }

    // Maximum fills the four edits with 9999, 999999, 9999 and 999999.
    click(IDC_MAXIMUM);
    EXPECT_EQ(view.text(IDC_VALUE1), "9999");
    EXPECT_EQ(view.text(IDC_VALUE2), "999999");
    EXPECT_EQ(view.text(IDC_VALUE3), "9999");
    EXPECT_EQ(view.text(IDC_VALUE4), "999999");
}

// With no faction name every share without a holder shows an empty label, like the player's
// own; a faction whose name is the player's faction name shows that name. Apply takes neither
// for a share the player just took.
TEST_F(CityModeTest, ShareOwnersChangeOnlyForSharesThePlayerTakes)
{
    struct Case {
        const char* what;
        std::string faction;
        std::array<std::pair<int, int>, 3> shares; // owner, percent
        // Each percent is typed one higher; owners stay, and only shares the player may edit take
        // the new percent.
        std::array<std::pair<int, int>, 3> stored; // after typing each percent + 1
    };
    // With no faction name, owners 26, -1 and 0 all take their typed percents 11, 21 and 31. With
    // the name set, faction 5 keeps 40 while owners 0 and 26 take 31 and 1.
    const Case cases[] = {
        {"no faction name", "", {{{26, 10}, {-1, 20}, {0, 30}}}, {{{26, 11}, {-1, 21}, {0, 31}}}},
        {"a faction of the same name",
         "세력 6",
         {{{5, 40}, {0, 30}, {26, 0}}},
         {{{5, 40}, {0, 31}, {26, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = modeSave();
        b.bytes(13924, cp949Bytes(c.faction) + '\0');
        putShares(b, 3, c.shares);
        open(b);
        pick(IDC_BTN_CITY, 3);
        for (int s = 0; s < 3; ++s)
            type(IDC_SHARE1 + s, std::to_string(c.shares[static_cast<std::size_t>(s)].second + 1));
        click(IDC_APPLY);
        save();
        const SaveImage image(test::readFile(path));
        for (std::size_t s = 0; s < 3; ++s) {
            // Owner and percent are read back as signed bytes, so an owner of -1 compares as -1.
            EXPECT_EQ(image.i8(14246 + 2 * s), c.stored[s].first) << s;
            EXPECT_EQ(image.i8(14247 + 2 * s), c.stored[s].second) << s;
        }
    }
}

// The labels only show names; apply and the share buttons go by the holder each share shows. So
// the same keystrokes on the same save give the same bytes whatever the player's name table
// calls the factions: empty, all alike, or like the player's own faction ("해적단").
TEST_F(CityModeTest, SharesGoByHolderWhateverTheFactionsAreCalled)
{
    // A step types text into an edit, or clicks the control when typed is nullptr.
    struct Step {
        int id;
        const char* typed; // nullptr: a click
    };
    using Shares = std::array<std::pair<int, int>, 3>; // owner, percent
    struct Case {
        const char* what;
        Shares shares;
        std::vector<Step> steps;
        Shares stored;
    };
    const Step take{IDC_SHARE_TAKE, nullptr}, monopoly{IDC_SHARE_MONOPOLY, nullptr};
    const Step apply{IDC_APPLY, nullptr};
    // Owner 26 counts as free, like -1: take puts the player's 10 there. Typing beside another
    // faction's share changes nothing, and with every share held, take keeps the third share's 5
    // under the player.
    const Case cases[] = {
        {"10 % beside two holders",
         {{{5, 30}, {6, 20}, {26, 0}}},
         {take, apply},
         {{{5, 30}, {6, 20}, {0, 10}}}},
        {"99 typed beside another faction",
         {{{5, 30}, {6, 20}, {26, 0}}},
         {{IDC_SHARE1, "99"}, apply},
         {{{5, 30}, {6, 20}, {26, 0}}}},
        {"percents typed beside each holder",
         {{{5, 30}, {0, 20}, {26, 0}}},
         {{IDC_SHARE1, "31"}, {IDC_SHARE2, "21"}, {IDC_SHARE3, "1"}, apply},
         {{{5, 30}, {0, 21}, {26, 1}}}},
        {"10 % after the player's own share",
         {{{0, 30}, {6, 20}, {-1, 0}}},
         {take, apply},
         {{{0, 30}, {6, 20}, {0, 10}}}},
        {"10 % with every share held",
         {{{5, 60}, {6, 35}, {7, 5}}},
         {take, apply},
         {{{5, 60}, {6, 35}, {0, 5}}}},
        {"10 % twice on a city without holders",
         {{{-1, 0}, {-1, 0}, {-1, 0}}},
         {take, take, apply},
         {{{0, 10}, {-1, 0}, {-1, 0}}}},
        {"monopoly", {{{5, 60}, {6, 35}, {7, 5}}}, {monopoly, apply}, {{{0, 100}, {6, 0}, {7, 0}}}},
    };
    const auto builtIn = test::tablesInUse();
    // Copies the tables in use and lets the lambda rewrite only the faction names.
    auto named = [&builtIn](const std::function<void(std::vector<std::string>&)>& rename) {
        auto tables = builtIn;
        rename(tables.factions);
        return tables;
    };
    // Five namings, among them empty names and names equal to the player's faction name; none may
    // change what is saved.
    const std::pair<const char*, NameTables> tables[] = {
        {"built-in names", builtIn},
        {"empty names", named([](auto& f) { f.assign(24, ""); })},
        {"one name for all", named([](auto& f) { f.assign(24, "같은 세력"); })},
        {"faction 6 named like the player's", named([](auto& f) { f[6] = "해적단"; })},
        {"every faction named like the player's", named([](auto& f) { f.assign(24, "해적단"); })},
    };
    for (const auto& c : cases) {
        Bytes first;
        // Each case runs under every table, each time on a fresh save with the shares on city 7.
        for (const auto& [names, table] : tables) {
            SCOPED_TRACE(std::string(c.what) + ", " + names);
            // The table stays in use until the end of this iteration; its destructor restores the
            // tables that were in use before.
            test::ScopedNameTables inUse(table);
            auto b = modeSave();
            putShares(b, 7, c.shares);
            open(b);
            pick(IDC_BTN_CITY, 7);
            for (const auto& step : c.steps) {
                if (step.typed)
                    type(step.id, step.typed);
                else
                    click(step.id);
            }
            save();
            const auto saved = test::readFile(path);
            const SaveImage image(saved);
            for (std::size_t s = 0; s < 3; ++s) {
                EXPECT_EQ(image.i8(tm4file::city(7) + 12 + 2 * s), c.stored[s].first) << s;
                EXPECT_EQ(image.i8(tm4file::city(7) + 13 + 2 * s), c.stored[s].second) << s;
            }
            // The first table's save is the reference, and every later save must match it byte for
            // byte.
            if (first.empty())
                first = saved;
            EXPECT_TRUE(test::sameBytes(first, saved));
        }
    }
}

// The labels show the holders' names as the table in use has them, the player's faction under
// the player's faction name.
TEST_F(CityModeTest, ShareLabelsShowTheNamesOfTheTableInUse)
{
    auto table = test::tablesInUse();
    // Every faction name is empty except faction 7's, which matches the player's faction name.
    table.factions.assign(24, "");
    table.factions[7] = "해적단";
    test::ScopedNameTables inUse(table);
    auto b = modeSave();
    putShares(b, 2, {{{5, 30}, {7, 20}, {26, 0}}});
    open(b);
    pick(IDC_BTN_CITY, 2);
    // Take puts the player into the third share, held by 26 at 0, with 10 percent.
    click(IDC_SHARE_TAKE);
    // Faction 5 now has an empty name, so its label is empty even though it holds 30.
    EXPECT_EQ(view.text(IDC_LABEL_SHARE1), "");
    EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "해적단");
    EXPECT_EQ(view.text(IDC_LABEL_SHARE3), "해적단");
    EXPECT_EQ(view.text(IDC_SHARE3), "10");
}

TEST_F(CityModeTest, CityListHasBlankLinesForUnusedCities)
{
    // No file is opened, and the city list still fills.
    click(IDC_BTN_CITY);
    const auto& items = view.control(IDC_LIST)->items;
    ASSERT_EQ(items.size(), 97u);
    EXPECT_EQ(items[0], "런던");
    EXPECT_EQ(items[85], "기주");
    EXPECT_EQ(items[94], "부산");
    EXPECT_EQ(items[96], "카라카스");
    // Indexes 86, 88, 90, 92 and 95 are blank lines; every other city has a name.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].empty(), i == 86 || i == 88 || i == 90 || i == 92 || i == 95) << i;
}

} // namespace
} // namespace navlore
