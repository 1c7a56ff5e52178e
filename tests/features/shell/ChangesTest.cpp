// 변경 내용 보기 and 백업과 비교: the list of what a save, or restoring a backup, would change,
// played as a person would in script mode (so on every host the scripts run on).

#include "core/Backup.h"
#include "core/Json.h"
#include "res/resource.h"
#include "tests/support/Script.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace navlore {
namespace {

using test::readFile;
using test::runScript;
using test::Tm4Image;
namespace tm4file = test::tm4file;

using Rows = std::vector<std::string>;

// The rows of every list of the changes dialog the script showed ("show 1641"), in order.
std::vector<Rows> shownLists(const std::string& out)
{
    std::vector<Rows> lists;
    std::size_t at = 0;
    while (at < out.size()) {
        auto end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        const auto event = readJson(std::string_view(out).substr(at, end - at));
        at = end + 1;
        if (!event || !event->member("id") || event->member("id")->text != "1641")
            continue;
        Rows rows;
        for (const auto& item : event->member("items")->items)
            rows.push_back(item.text);
        lists.push_back(std::move(rows));
    }
    return lists;
}

const std::string kNothing = "바뀐 내용이 없습니다.";

// The main form: nothing changed; a value typed and not yet taken; one a check refuses; values
// applied in the character mode; and after the save, nothing again. The file is not touched by
// looking.
TEST(ChangesScript, TheMainFormListsWhatTheNextSaveWouldChange)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto original = Tm4Image(1).u32(tm4file::variant(1).money, 5000).bytes();
    const auto save = dir.write("savedat0.tm4", original);
    const std::string look = "command 32784\nshow 1641\nclose\n";
    const auto run = runScript("file " + save + "\ncommand 57601\n" + look + "type 1003 6000\n" +
                               look +                      // typed, taken by a save
                               "type 1003 -5\n" + look +   // refused by the check
                               "type 1003 5000\n" + look + // back to what the file holds
                               "click 1061\nselect 1060 0\ntype 1065 77\nclick 1072\n" + look +
                               "command 57603\n" + look);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lists = shownLists(run.out);
    ASSERT_EQ(lists.size(), 6u) << run.out;
    EXPECT_EQ(lists[0], Rows{kNothing});
    EXPECT_EQ(lists[1], Rows{"자금: 6000 (입력 중, 저장할 때 씁니다)"});
    EXPECT_EQ(lists[2], Rows{"자금: -5 (입력 중, 쓰지 않습니다: 0와(과) 99999999 사이의 정수를 "
                             "입력하십시오.)"});
    EXPECT_EQ(lists[3], Rows{kNothing});
    ASSERT_EQ(lists[4].size(), 1u);
    EXPECT_TRUE(lists[4][0].starts_with("인물 1 · 체력: ") && lists[4][0].ends_with(" → 77"))
        << lists[4][0];
    EXPECT_EQ(lists[5], Rows{kNothing});
}

// A choice made with a radio button (an item owned) is listed by its label, with the texts of its
// entries, and leaves no byte outside the fields to count.
TEST(ChangesScript, AChoiceIsListedByItsLabelAndEntries)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto original = Tm4Image(1).u8(tm4file::item(0), 0).bytes();
    const auto save = dir.write("savedat0.tm4", original);
    const auto run = runScript("file " + save + "\ncommand 57601\nclick 1062\nselect 1060 0\n" +
                               "click 1131\ncommand 32784\nshow 1641\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(shownLists(run.out), (std::vector<Rows>{{"아이템 1 · 보유: 아니요 → 예"}}))
        << run.out;
}

// In the Tallomar 3 and Side Story editors too, a combo box's choice is listed by its label with
// the texts of its entries.
TEST(ChangesScript, TheOtherEditorsListAChoiceByItsEntries)
{
    const struct {
        const char* fileName;
        Bytes bytes;
        int command;
        std::string choose;
        const char* row;
    } cases[] = {
        {"savedata.cds", test::Tm3Image().u8(test::tm3file::kJob, 2).bytes(), ID_EDIT_TM3,
         "select " + std::to_string(IDC_TM3_JOB) + " 3\n", "직업: 사냥꾼 → 정복자"},
        // A job that no entry has shows as the number the file holds.
        {"savedata.cds", test::Tm3Image().u8(test::tm3file::kJob, 77).bytes(), ID_EDIT_TM3,
         "select " + std::to_string(IDC_TM3_JOB) + " 3\n", "직업: 77 → 정복자"},
        {"oejeon.dat",
         test::SideStoryImage::playing(Protagonist::First).ship(0, 0, 3, 17, "A").bytes(),
         ID_EDIT_SIDESTORY,
         "select " + std::to_string(IDC_LAT_SHIP_LIST) + " 0\nselect " +
             std::to_string(IDC_LAT_CANNON) + " 5\n",
         "배 1 · 대포: 세이커 → 캐논"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        test::TempUserFolders folders;
        test::TempDir dir;
        const auto save = dir.write(c.fileName, c.bytes);
        const auto run = runScript("file " + save + "\ncommand " + std::to_string(c.command) +
                                   "\n" + c.choose + "click " +
                                   std::to_string(IDC_TM3_VIEW_CHANGES) +
                                   "\nshow 1641\nclose\nclose\nanswer 아니요\n");
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_EQ(shownLists(run.out), (std::vector<Rows>{{c.row}})) << run.out;
        EXPECT_EQ(readFile(save), c.bytes);
    }
}

// The Tallomar 3 and Side Story editors show the same list from a button of their own.
TEST(ChangesScript, TheOtherEditorsListWhatTheirSaveWouldChange)
{
    const struct {
        const char* fileName;
        Bytes bytes;
        int command, money;
        const char* row;
    } cases[] = {
        {"savedata.cds", test::Tm3Image().bytes(), ID_EDIT_TM3, IDC_TM3_MONEY,
         "소지금: 1234 (입력 중, 저장할 때 씁니다)"},
        {"oejeon.dat", test::SideStoryImage::playing(Protagonist::First).bytes(), ID_EDIT_SIDESTORY,
         IDC_LAT_MONEY, "자금: 1234 (입력 중, 저장할 때 씁니다)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        test::TempUserFolders folders;
        test::TempDir dir;
        const auto save = dir.write(c.fileName, c.bytes);
        const auto view = "click " + std::to_string(IDC_TM3_VIEW_CHANGES) + "\nshow 1641\nclose\n";
        const auto run = runScript("file " + save + "\ncommand " + std::to_string(c.command) +
                                   "\n" + view + "type " + std::to_string(c.money) + " 1234\n" +
                                   view + "close\nanswer 아니요\n");
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_EQ(shownLists(run.out), (std::vector<Rows>{{kNothing}, {c.row}})) << run.out;
        EXPECT_EQ(readFile(save), c.bytes);
    }
    static_assert(IDC_TM3_VIEW_CHANGES == IDC_LAT_VIEW_CHANGES);
}

TEST(ChangesScript, WithNoSaveOpenItSaysSo)
{
    test::TempUserFolders folders;
    const auto run = runScript("command 32784\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"event":"message","text":)" +
                           jsonString("열려 있는 세이브파일이 없습니다.")),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(R"("id":148)"), std::string::npos) << run.out;
}

// 백업과 비교: the chosen backup's fields against the save now, the file left as it is.
TEST(ChangesScript, ABackupIsComparedWithTheSaveBeforeItIsRestored)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto older = Tm4Image(1).u32(tm4file::variant(1).money, 5000).bytes();
    auto now = Tm4Image(1).u32(tm4file::variant(1).money, 7000).bytes();
    const auto save = dir.write("savedat0.tm4", now);
    const auto read = [&older](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::copy_n(older.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    ASSERT_EQ(
        backUpSave("tallomar4", "savedat0.tm4", older.size(), read, absoluteSavePath(save)).error,
        BackupError::None);
    const auto run = runScript("file " + save +
                               "\ncommand 57601\ncommand 32779\nselect 1623 0\n"
                               "click 1625\nshow 1640\nshow 1641\nclose\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(shownLists(run.out), (std::vector<Rows>{{"자금: 7000 → 5000"}})) << run.out;
    EXPECT_EQ(readFile(save), now);
}

} // namespace
} // namespace navlore
