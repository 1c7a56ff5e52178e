#include "features/Editors.h"

#include "features/sidestory/SideStoryFields.h"
#include "features/tallomar3/Tm3Fields.h"
#include "features/tallomar4/ModeValues.h"
#include "features/tallomar4/Tm4Fields.h"
#include "formats/FormatRegistry.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace navlore {
namespace {

bool menuHas(const std::vector<MenuItem>& items, int command)
{
    return std::any_of(items.begin(), items.end(), [command](const MenuItem& item) {
        return item.command == command || menuHas(item.items, command);
    });
}

// Every format but the main form's own is edited in a dialog the main menu opens, and each
// entry's command, template and dialog belong together.
TEST(EditorsTest, EveryOtherFormatHasADialogTheMenuOpens)
{
    const auto& menu = resources().menus.at(IDR_MAINFRAME).items;
    for (const auto* format : saveFormats().subspan(1)) {
        const auto* entry = editorDialogOf(*format);
        ASSERT_NE(entry, nullptr) << format->id;
        EXPECT_TRUE(entry->openWith) << format->id;
    }
    EXPECT_EQ(editorDialogOf(*saveFormats().front()), nullptr);
    for (const auto& entry : menuDialogs()) {
        EXPECT_TRUE(menuHas(menu, entry.command)) << entry.command;
        EXPECT_EQ(menuDialogOfCommand(entry.command), &entry);
        EXPECT_EQ(menuDialogOfTemplate(entry.templateId), &entry);
        EXPECT_EQ(entry.create()->templateId(), entry.templateId);
    }
}

// An edit table row names a control of its dialog of the kind the row exchanges, and, where the
// table is all the dialog's edits, every edit box of the dialog has its row: a control added to a
// template without a row, or a row with the wrong id, is caught here. Names are unique, ASCII and
// "part.field".
template <class Values>
void expectTableFitsTemplate(std::span<const EditField<Values>> table, int templateId,
                             bool everyEdit = true)
{
    const auto& dialog = dialogTemplate(templateId);
    std::set<std::string_view> names;
    std::set<int> controls;
    for (const auto& field : table) {
        SCOPED_TRACE(std::string(field.name));
        const auto* control = dialog.control(field.control);
        ASSERT_NE(control, nullptr);
        if (field.kind == EditKind::Radio)
            EXPECT_EQ(control->kind, ControlKind::Radio);
        else
            EXPECT_TRUE(control->kind == ControlKind::Edit || control->kind == ControlKind::Static);
        EXPECT_EQ(field.kind == EditKind::Text, field.text != nullptr);
        EXPECT_EQ(field.kind != EditKind::Text, field.number != nullptr);
        EXPECT_FALSE(field.label.empty());
        EXPECT_TRUE(names.insert(field.name).second) << "named twice";
        EXPECT_TRUE(controls.insert(field.control).second) << "control bound twice";
        EXPECT_NE(field.name.find('.'), std::string_view::npos);
        EXPECT_TRUE(std::all_of(field.name.begin(), field.name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.';
        }));
    }
    for (const auto& control : dialog.controls) {
        if (everyEdit && control.kind == ControlKind::Edit)
            EXPECT_TRUE(controls.count(control.id)) << "edit " << control.id << " has no row";
    }
}

TEST(EditorsTest, EditTablesFitTheirTemplates)
{
    expectTableFitsTemplate(tm3EditFields(), IDD_TM3);
    expectTableFitsTemplate(sideStoryEditFields(), IDD_LATERAL);
    // The form's value edits below are its modes' (ModeValueRowsFitTheSixValueEdits).
    expectTableFitsTemplate(tm4EditFields(), IDD_NAVLORE_FORM, false);
}

// The value rows of the main form's modes: each names one of the six value edits at most once,
// and the names of all modes are unique and ASCII.
TEST(EditorsTest, ModeValueRowsFitTheSixValueEdits)
{
    std::set<std::string_view> names;
    const auto check = [&names](auto rows) {
        std::set<std::size_t> edits;
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name));
            EXPECT_LT(row.edit, 6u);
            EXPECT_TRUE(edits.insert(row.edit).second) << "edit used twice";
            EXPECT_TRUE(names.insert(row.name).second) << "named twice";
            EXPECT_FALSE(row.label.empty());
            EXPECT_GT(row.max, 0);
            EXPECT_TRUE(std::all_of(row.name.begin(), row.name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '[' ||
                       c == ']';
            }));
        }
    };
    check(characterValues());
    check(shipValues());
    check(cityValues());
}

} // namespace
} // namespace navlore
