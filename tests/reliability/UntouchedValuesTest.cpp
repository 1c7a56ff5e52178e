// A person who opens a save, goes through every mode and every list entry of the editor, presses
// apply and saves, without typing or choosing anything, leaves the file exactly as a plain open
// and save does, whatever the file holds: values above what the editors let a person enter,
// bytes that load as negative numbers, money of 2^31 and more, codes that no table of the editor
// knows.

#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/SaveFields.h"

#include "res/resource.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <string>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::TempDir;

constexpr int kSavesPerFormat = 30;

// A generated save in which, field by field, about half of the fields hold random bytes instead
// of values the game keeps there. A Side Story save keeps its fames, so that it still tells the
// same protagonist.
Bytes wildSave(const SaveFormat& format, Rng& rng)
{
    Bytes file = generateSave(format, rng);
    for (const auto& field : writtenFields(format, file)) {
        if (field.name == "fames" || !rng.chance(50))
            continue;
        for (std::size_t i = 0; i < field.range.length; ++i)
            file[field.range.offset + i] = static_cast<std::uint8_t>(rng.next());
    }
    return file;
}

void selectEveryEntry(Window& window, int list, const std::function<void()>& after = {})
{
    const int count = window.getCount(list);
    for (int k = 0; k < count; ++k) {
        ASSERT_TRUE(window.userSelect(list, k)) << "list " << list << " entry " << k;
        if (after)
            after();
    }
}

// Every mode of the main form, every entry of its list with apply pressed on it; the city mode
// comes last so that the save's own apply acts on a city too.
void visitForm(Window& form)
{
    for (const int mode : {IDC_BTN_ITEM, IDC_BTN_CHARACTER, IDC_BTN_FLEET, IDC_BTN_CITY}) {
        ASSERT_TRUE(form.userClick(mode));
        ASSERT_TRUE(form.userClick(IDC_APPLY));
        selectEveryEntry(form, IDC_LIST, [&form] { ASSERT_TRUE(form.userClick(IDC_APPLY)); });
    }
}

// Every list of the dialog, every entry.
void visitDialog(const SaveFormat& format, Window& dialog)
{
    if (format == tm3::kFormat) {
        selectEveryEntry(dialog, IDC_TM3_SKILL_LIST);
        selectEveryEntry(dialog, IDC_TM3_SHIP_LIST);
    } else {
        selectEveryEntry(dialog, IDC_LAT_SHIP_LIST);
    }
}

// Opens `path` in a fresh editor, visits it when asked, saves; false when the file was refused.
bool openAndSave(const SaveFormat& format, const std::string& path, bool visit)
{
    EditorDriver driver(format);
    return driver.open(path, [&](OpenEditor& editor) {
        if (visit) {
            if (format == tm4::kFormat)
                visitForm(editor.window);
            else
                visitDialog(format, editor.window);
        }
        editor.save();
    });
}

class UntouchedValuesTest : public ::testing::TestWithParam<const SaveFormat*> {};

TEST_P(UntouchedValuesTest, VisitingEverythingAndSavingChangesOnlyWhatOpenAndSaveChanges)
{
    const auto& format = *GetParam();
    TempDir dir;
    for (int seed = 0; seed < kSavesPerFormat; ++seed) {
        SCOPED_TRACE(std::string(facts(format).id) + " seed " + std::to_string(seed));
        Rng rng(static_cast<std::uint64_t>(seed) * 131 + 17);
        const Bytes file = wildSave(format, rng);
        const auto fields = writtenFields(format, file);
        ASSERT_FALSE(fields.empty());

        const auto plainPath = dir.write("plain", file);
        ASSERT_TRUE(openAndSave(format, plainPath, false));
        const auto visitedPath = dir.write("visited", file);
        ASSERT_TRUE(openAndSave(format, visitedPath, true));
        if (HasFatalFailure())
            return;

        const Bytes plain = readFile(plainPath);
        EXPECT_TRUE(test::sameBytes(savedWithoutEdits(format, file), plain, fieldNames(fields)))
            << "a plain open and save";
        EXPECT_TRUE(test::sameBytes(plain, readFile(visitedPath), fieldNames(fields)))
            << "the visiting session";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, UntouchedValuesTest, ::testing::ValuesIn(saveFormats()),
                         test::FormatName());

} // namespace
} // namespace navlore::reliability
