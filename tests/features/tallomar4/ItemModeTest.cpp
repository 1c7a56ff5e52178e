// Item mode of the main form: the 208 items and their owned state, driven as a person would.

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
class ItemModeTest : public FormTest {};

TEST_F(ItemModeTest, ItemStateShowsAsItsRadioButton)
{
    Tm4Image b(1);
    b.u8(tm4file::item(0), 4).u8(tm4file::item(1), 0).u8(tm4file::item(2), 3);
    open(b);
    click(IDC_BTN_ITEM);
    // State 4 shows the owned radio (0), state 0 the not-owned radio (1) and state 3 neither (-1).
    // Returning to item 0 must show owned again after item 2 cleared the group.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, -1}, {0, 0}};
    for (const auto& [item, choice] : cases) {
        select(IDC_LIST, item);
        EXPECT_EQ(view.m_nItemChoice, choice) << item;
        EXPECT_EQ(view.radioGroupValue(IDC_ITEM_OWNED), choice) << item;
    }
}

TEST_F(ItemModeTest, OneMarkedItemWritesExactlyOneItemByte)
{
    Tm4Image b(1);
    b.u8(tm4file::item(7), 0).u8(tm4file::item(8), 0);
    open(b);
    pick(IDC_BTN_ITEM, 7);
    click(IDC_ITEM_OWNED);
    click(IDC_APPLY); // no apply step in item mode
    save();
    // Only item 7's byte changes, to 4.
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::item(7), 4}}));

    // Marked and marked back: written with its last state.
    select(IDC_LIST, 8);
    click(IDC_ITEM_OWNED);
    click(IDC_ITEM_NOT_OWNED);
    // Item 8 is dirty but holds state 0, the value it had, so the save changes no byte for it.
    EXPECT_TRUE(view.workingCopy().m_items[8].dirty);
    EXPECT_EQ(view.workingCopy().m_items[8].state, 0);
    save();
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::item(7), 4}}));
}

TEST_F(ItemModeTest, ItemButtonsNeedAnItemSelectedSinceTheListWasFilled)
{
    // Switching to character mode and back refills the list, so the item buttons change nothing
    // until an item is selected again.
    open(Tm4Image(1));
    pick(IDC_BTN_ITEM, 7);
    click(IDC_BTN_CHARACTER);
    click(IDC_ITEM_OWNED);
    click(IDC_BTN_ITEM);
    click(IDC_ITEM_NOT_OWNED);
    for (const auto& item : view.workingCopy().m_items)
        EXPECT_FALSE(item.dirty);
}

TEST_F(ItemModeTest, AllOwnedMarksEveryItem)
{
    Tm4Image b(1);
    b.u8(tm4file::item(30), 0).u8(tm4file::item(150), 3);
    open(b);
    click(IDC_BTN_CITY); // works in every mode
    click(IDC_ITEM_ALL_OWNED);
    save();
    const auto bytes = test::readFile(path);
    // Every item's byte becomes 4, including items 30 and 150, which held 0 and 3, and the byte
    // after each item keeps the filler.
    for (int i = 0; i < tm4file::kItems; ++i) {
        EXPECT_EQ(bytes[tm4file::item(i)], 4) << i;
        EXPECT_EQ(bytes[tm4file::item(i) + 1], Tm4Image::kFiller) << i;
    }
}

} // namespace
} // namespace navlore
