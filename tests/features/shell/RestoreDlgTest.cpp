#include "core/Backup.h"
#include "core/Json.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace navlore {
namespace {

using test::readFile;
using test::runScript;
using test::Tm3Image;
using test::Tm4Image;
namespace tm3file = test::tm3file;
namespace tm4file = test::tm4file;

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void backUp(const Bytes& bytes, std::string_view gameFolder, std::string_view fileName,
            const std::string& origin)
{
    const auto read = [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    ASSERT_EQ(backUpSave(gameFolder, fileName, bytes.size(), read, origin).error,
              BackupError::None);
}

// The open Tallomar 4 save: its backup from the first Save is listed, restored after the
// question, and the form shows the save again as the backup holds it. The bytes it replaced are
// a new backup, and the restored one is now the same as the file.
TEST(RestoreScript, TheOpenSaveGoesBackToItsBackupAndOpensInTheForm)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto original = Tm4Image(1).u32(tm4file::variant(1).money, 5000).bytes();
    const auto save = dir.write("savedat0.tm4", original);
    const auto run = runScript("file " + save +
                               "\ncommand 57601\ntype 1003 123\ncommand 57603\n"
                               "command 32779\nshow 1621\nshow 1623\nselect 1623 0\n"
                               "answer 예\nclick 1624\nshow 1003\n"
                               "command 32779\nshow 1623\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(save), original);
    EXPECT_NE(run.out.find(R"({"event":"control","id":1621,"kind":"combobox","text":)" +
                           jsonString(absoluteSavePath(save))),
              std::string::npos)
        << run.out;
    auto question = jsonString("세이브파일을 이 백업의 내용으로 되돌릴까요?\n" +
                               absoluteSavePath(save) + "\n백업: ");
    question.pop_back(); // the time of the backup follows
    EXPECT_NE(run.out.find(R"({"event":"question","text":)" + question), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("지금 파일은 먼저 백업해 둡니다.\",\"answer\":\"예\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1003,"kind":"edit","text":"5000")"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"({"event":"title","text":"savedat0.tm4 - Tallomar 에디터"})"),
              std::string::npos)
        << run.out;
    // Listed twice: before the restore one backup unlike the file; after it two, the older of
    // them (the restored one) the same as the file.
    EXPECT_EQ(count(run.out, "\"id\":147,\"state\":\"open\""), 2u) << run.out;
    EXPECT_EQ(count(run.out, "지금 파일과 같음"), 1u) << run.out;
    EXPECT_NE(run.out.find("33,037바이트\",\"2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("33,037바이트  지금 파일과 같음\"]}"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"message\""), std::string::npos) << run.out;
}

// The open save has no backups of its own but backups of its file name whose folder was not
// recorded (made in the browser): those are chosen first, and 복원 asks for the save to write.
TEST(RestoreScript, TheOpenSaveWithoutBackupsStartsOnItsNamesUnrecordedOnes)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto original = Tm4Image(1).u32(tm4file::variant(1).money, 5000).bytes();
    const auto older = Tm4Image(1).u32(tm4file::variant(1).money, 700).bytes();
    const auto save = dir.write("savedat0.tm4", original);
    backUp(older, "tallomar4", "savedat0.tm4", "");
    backUp(older, "tallomar4", "savedat9.tm4", "");
    const auto run = runScript("file " + save + "\ncommand 57601\ncommand 32779\nshow 1621\n" +
                               "select 1623 0\nfile " + save + "\nanswer 예\nclick 1624\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1621,"kind":"combobox","text":)" +
                           jsonString("savedat0.tm4 (폴더가 기록되지 않은 백업)")),
              std::string::npos)
        << run.out;
    EXPECT_EQ(readFile(save), older);
}

// With no save open, by game: a Tallomar 3 backup of another length is refused with the reason,
// one of the same length is restored and the Tallomar 3 editor opens on the save.
TEST(RestoreScript, AnotherGamesSaveByGameAndALengthThatDiffersIsRefused)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto now = Tm3Image().u24(tm3file::kMoney, 100).bytes();
    const auto save = dir.write("savedata.cds", now);
    const auto older = Tm3Image().u24(tm3file::kMoney, 777).bytes();
    auto longer = older;
    longer.push_back(0);
    backUp(older, "tallomar3", "savedata.cds", absoluteSavePath(save));
    backUp(longer, "tallomar3", "savedata.cds", absoluteSavePath(save));

    // The longer backup's record names a file of another length: it is listed by its file name
    // alone, first (the newest), and restoring it asks for the save.
    const auto run = runScript("command 32779\nselect 1620 1\nshow 1621\nshow 1623\n"
                               "select 1623 0\nfile " +
                               save +
                               "\nclick 1624\n"
                               "select 1621 1\nselect 1623 0\nanswer 예\nclick 1624\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(save), older);
    EXPECT_NE(run.out.find(R"({"event":"message","text":)" +
                           jsonString("백업에서 복원할 수 없습니다.\n백업의 크기(19,781바이트)가 "
                                      "세이브파일의 크기(19,780바이트)와 다릅니다. 이 "
                                      "세이브파일의 백업이 아닙니다.") +
                           "}"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(count(run.out, "\"event\":\"question\""), 1u) << run.out;
    const auto closed = run.out.find(R"({"event":"dialog","id":147,"state":"closed"})");
    const auto editor = run.out.find(R"({"event":"dialog","id":139,"state":"open"})");
    ASSERT_NE(closed, std::string::npos) << run.out;
    EXPECT_NE(editor, std::string::npos) << run.out;
    EXPECT_LT(closed, editor);
}

} // namespace
} // namespace navlore
