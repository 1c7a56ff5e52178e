// Fleet mode of the main form: the ships with their type, sails, cannon and durability, driven as
// a person would.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/NameTables.h"
#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "tests/features/tallomar4/ModeSave.h"

#include <vector>

namespace navlore {
namespace {

using namespace test;

// An empty subclass so each test runs on the FormTest fixture.
class FleetModeTest : public FormTest {};

TEST_F(FleetModeTest, SailCodesShowTheirEntryAndUnknownCodesShowNone)
{
    struct Case {
        std::array<int, 3> codes;
        std::array<const char*, 3> shown;
        std::array<int, 3> stored;
    };
    // Codes 0, 1, 3, 5, 7, 9 and 15 each show an entry; 2 and -1 show "없음" like code 0, yet apply
    // stores every code unchanged.
    const Case cases[] = {
        {{1, 15, 0}, {"라틴세일", "스테이,스퀘어,톱세일", "없음"}, {1, 15, 0}},
        {{3, 5, 7}, {"스퀘어세일", "라틴,톱세일", "스퀘어,톱세일"}, {3, 5, 7}},
        // Codes the table does not know show as "없음" and stay while they show.
        {{9, 2, -1}, {"스테이,스퀘어세일", "없음", "없음"}, {9, 2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes[0]);
        auto b = modeSave();
        // A ship of type 9 with cannon 2, durability 300 and the name "Hind" with its terminating
        // zero; the list shows the name.
        b.ship(0, 9, c.codes, 2, 300, std::string("Hind\0", 5));
        open(b);
        pick(IDC_BTN_FLEET, 0);
        EXPECT_EQ(view.control(IDC_LIST)->items.at(0), "Hind");
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(view.text(IDC_COMBO2 + m), c.shown[static_cast<std::size_t>(m)]) << m;
        EXPECT_EQ(view.text(IDC_COMBO1), "슬루프");
        EXPECT_EQ(view.text(IDC_COMBO5), "페드로");
        EXPECT_EQ(view.text(IDC_VALUE1), "300");
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_ships[0].sails, c.stored);
    }
}

TEST_F(FleetModeTest, DurabilityIsStoredWithinZeroTo999AndAnUnknownCannonIsKept)
{
    auto b = modeSave();
    b.ship(0, 9, {1, 1, 1}, 9).ship(1, 9, {1, 1, 1}, 3);
    open(b);
    click(IDC_BTN_FLEET);
    for (const auto& [typed, stored] : std::vector<std::pair<const char*, int>>{
             {"5000", 999}, {"999", 999}, {"-3", 0}, {"7", 7}}) {
        SCOPED_TRACE(typed);
        select(IDC_LIST, 0);
        type(IDC_VALUE1, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_ships[0].durability, stored);
    }
    // Cannon 9 has no entry: shown as none, kept on apply.
    EXPECT_EQ(view.getCurSel(IDC_COMBO5), -1);
    EXPECT_EQ(view.workingCopy().m_ships[0].cannon, 9);
    select(IDC_LIST, 1);
    // Ship 1's cannon 3 shows as entry 3, and choosing entry 5 stores cannon 5.
    EXPECT_EQ(view.getCurSel(IDC_COMBO5), 3);
    select(IDC_COMBO5, 5);
    click(IDC_APPLY);
    EXPECT_EQ(view.workingCopy().m_ships[1].cannon, 5);

    // Maximum only fills the edit with 999; ship 1 keeps durability 500 because nothing is
    // applied.
    click(IDC_MAXIMUM);
    EXPECT_EQ(view.text(IDC_VALUE1), "999");
    EXPECT_EQ(view.workingCopy().m_ships[1].durability, 500);
}

TEST_F(FleetModeTest, ALargerMastClassGetsItsRigOnSave)
{
    struct Case {
        int from, to; // ship types
        bool rig12, rig23;
    };
    // Apply only records the old and new mast class. Save then writes the type at byte 20 of the
    // ship slot, plus the rig bytes of each class step climbed; a smaller or equal class adds no
    // rig.
    const Case cases[] = {
        {9, 6, true, true},   // 슬루프 (1) to 갤리온 (3)
        {9, 3, true, false},  // to 나오 (2)
        {3, 4, false, true},  // 나오 (2) to 카락 (3)
        {6, 9, false, false}, // smaller: nothing
        {0, 1, false, false}, // same class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        auto b = modeSave();
        b.ship(2, c.from, {1, 3, 0}, 1, 100);
        open(b);
        pick(IDC_BTN_FLEET, 0);
        select(IDC_COMBO1, c.to);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_ships[0].mastClass, tm4file::mastClass(c.from));
        EXPECT_EQ(view.workingCopy().m_ships[0].newMastClass, tm4file::mastClass(c.to));
        save();

        // The ship written at slot 2 is the one edited through list entry 0, and offsets count
        // from its slot.
        const auto slot = tm4file::shipSlot(2);
        std::map<std::size_t, int> expected{{slot + 20, c.to}};
        if (c.rig12) {
            for (const auto& [offset, value] : tm4file::kRigOneToTwo)
                expected[slot + offset] = value;
        }
        if (c.rig23) {
            for (const auto& [offset, value] : tm4file::kRigTwoToThree)
                expected[slot + offset] = value;
        }
        // Nothing but the type byte and the expected rig bytes may change.
        EXPECT_EQ(savedChanges(), expected);
    }
}

TEST_F(FleetModeTest, FleetButtonDoesNothingWithoutAFile)
{
    // With no file open, the fleet button is ignored: the form stays in city mode with its 97
    // entries.
    click(IDC_BTN_CITY);
    click(IDC_BTN_FLEET);
    EXPECT_EQ(view.m_nMode, CNavloreView::kModeCity);
    EXPECT_EQ(view.getCount(IDC_LIST), 97);
}

} // namespace
} // namespace navlore
