// 변경 내용 보기 on the main form, over random edits of the character mode: the list names exactly
// the values the edits changed, each with the value the file holds and the one a save would write.

#include "features/tallomar4/ModeValues.h"
#include "tests/features/tallomar4/FormFixture.h"

#include <random>

namespace navlore {
namespace {

using namespace test;

class ChangeListTest : public FormTest {
protected:
    // The rows 변경 내용 보기 shows now.
    std::vector<std::string> shownRows()
    {
        std::vector<std::string> rows;
        host.modalActions.push_back([&rows](CDialog& d) {
            EXPECT_EQ(d.templateId(), IDD_CHANGES);
            rows = d.control(IDC_CHANGES_LIST)->items;
        });
        view.dispatch(ID_FILE_VIEW_CHANGES, Notify::Command);
        return rows;
    }
};

TEST_F(ChangeListTest, RandomEditsOfTheCharacterModeAreListedExactly)
{
    const auto values = characterValues();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Tm4Image image(1);
        // Abilities and mood of every character from the seed: what the file holds.
        for (int k = 0; k < 5; ++k) {
            const auto record = tm4file::characterRecord(1, k);
            for (std::size_t a = 0; a < 6; ++a)
                image.u8(record + 2 + a, random() % 100);
        }
        open(image);
        click(IDC_BTN_CHARACTER);

        // (character, value row) -> (the file's value, the value applied last)
        std::map<std::pair<int, std::size_t>, std::pair<int, int>> edits;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < count; ++e) {
            const int k = static_cast<int>(random() % 5);
            const auto row = random() % values.size();
            const int value = static_cast<int>(random() % (values[row].max + 1));
            select(IDC_LIST, k);
            const int edit = IDC_VALUE1 + static_cast<int>(values[row].edit);
            const auto before = std::stoi(view.text(edit));
            edits.try_emplace({k, row}, before, before).first->second.second = value;
            type(edit, std::to_string(value));
            click(IDC_APPLY);
        }
        std::vector<std::string> expected;
        for (const auto& [where, change] : edits) {
            if (change.first == change.second)
                continue;
            std::string label(values[where.second].label);
            while (!label.empty() && (label.back() == ':' || label.back() == ' '))
                label.pop_back();
            expected.push_back("인물 " + std::to_string(where.first + 1) + " · " + label + ": " +
                               std::to_string(change.first) + " → " +
                               std::to_string(change.second));
        }
        if (expected.empty())
            expected.push_back("바뀐 내용이 없습니다.");
        EXPECT_EQ(shownRows(), expected);

        // Saved, the file holds them and the list is empty again.
        save();
        EXPECT_EQ(shownRows(), std::vector<std::string>{"바뀐 내용이 없습니다."});
    }
}

} // namespace
} // namespace navlore
