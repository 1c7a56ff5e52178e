// The whole program in script mode: open a save, look at the form, edit, save, and compare the
// file with what a save of the unchanged data would have left.

#include "tests/support/Script.h"
#include "core/System.h"
#include "tests/features/tallomar4/FormFixture.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace navlore {
namespace {

using test::cp949Bytes;
using test::Tm4Image;
namespace tm4file = test::tm4file;

struct SaveCase {
    int variant;
    const char* fileName;
};

class Tm4Script : public ::testing::TestWithParam<SaveCase> {
protected:
    // A save whose first character has abilities 1..6 and nothing the form would change.
    std::string writeSave()
    {
        const auto& c = GetParam();
        Tm4Image b(c.variant);
        b.bytes(tm4file::kFirstName, cp949Bytes("이순신") + '\0')
            .u32(tm4file::variant(c.variant).money, 77);
        firstAbility = tm4file::characterRecord(c.variant, 0) + 2;
        for (std::size_t i = 0; i < 6; ++i)
            b.u8(firstAbility + i, static_cast<std::uint32_t>(i + 1));
        moneyOffset = tm4file::variant(c.variant).money;
        original = b.bytes();
        return dir.write(c.fileName, original);
    }

    // Runs the script after opening the save, and gives what the save changed beyond what a save
    // of the unchanged data changes.
    std::map<std::size_t, int> runAndDiff(const std::string& path, const std::string& lines)
    {
        run = test::runScript("file " + path + "\ncommand 57601\n" + lines);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return test::differences(test::savedUnchanged(original), test::readFile(path));
    }

    test::TempDir dir;
    Bytes original;
    std::size_t firstAbility = 0;
    std::size_t moneyOffset = 0;
    test::ScriptRun run;
};

TEST_P(Tm4Script, OpenShowsTheFirstNameAndTheSlot)
{
    const auto path = writeSave();
    run = test::runScript("file " + path + "\ncommand 57601\nshow 1000\nshow 1032\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1000,"kind":"edit","text":"이순신",)"),
              std::string::npos)
        << run.out;
    const std::string slot = std::to_string(GetParam().fileName[7] - '0' + 1);
    EXPECT_NE(
        run.out.find(R"({"event":"control","id":1032,"kind":"static","text":")" + slot + "\""),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\"message\""), std::string::npos) << run.out;
}

TEST_P(Tm4Script, MoneyLandsAtTheVariantsOffsetOnly)
{
    const auto path = writeSave();
    const auto changes = runAndDiff(path, "type 1003 123\ncommand 57603\n");
    // 77 and 123 differ in the low byte only.
    EXPECT_EQ(changes, (std::map<std::size_t, int>{{moneyOffset, 123}}));
    EXPECT_EQ(SaveImage(test::readFile(path)).u32(moneyOffset), 123u);
}

TEST_P(Tm4Script, AbilityTypedAndAppliedLandsInTheFirstCharactersRecord)
{
    const auto path = writeSave();
    const auto changes =
        runAndDiff(path, "click 1061\nselect 1060 0\ntype 1065 250\nclick 1072\ncommand 57603\n");
    EXPECT_EQ(changes, (std::map<std::size_t, int>{{firstAbility, 100}}));
}

// A save and the script in a folder with a Korean name: the paths stay whole from the command
// line and the script to the file system (UTF-16 on Windows).
TEST_P(Tm4Script, ASaveInAFolderWithAKoreanNameOpensAndSaves)
{
    writeSave();
    const std::string folder = "세이브 폴더";
    ASSERT_TRUE(std::filesystem::create_directory(pathFromUtf8(dir.path() + "/" + folder)));
    const auto path = dir.write(folder + "/" + GetParam().fileName, original);
    const std::string lines =
        "file " + path + "\ncommand 57601\nshow 1000\ntype 1003 123\ncommand 57603\n";
    run = test::runScriptFile(
        dir.write(folder + "/돈 스크립트.txt", Bytes(lines.begin(), lines.end())));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1000,"kind":"edit","text":"이순신",)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\"message\""), std::string::npos) << run.out;
    EXPECT_EQ(test::differences(test::savedUnchanged(original), test::readFile(path)),
              (std::map<std::size_t, int>{{moneyOffset, 123}}));
}

// Variant 1 keeps character 0 in the protagonist block, variant 5 in the table; their money lies
// at the two ends of the money offsets.
// Renaming and the names window by their command and control ids; the names are kept in the
// per-user data folder and the export holds them.
TEST(Tm4ScriptNames, RenameAndExportByIds)
{
    test::ScopedNameTables builtIn(loadNameTables(""));
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto save =
        dir.write("savedat0.tm4", Tm4Image(1).u32(tm4file::variant(1).money, 5000).bytes());
    const auto exported = utf8FromPath(pathFromUtf8(dir.path()) / "names.txt");
    const auto run = test::runScript("file " + save +
                                     "\ncommand 57601\n"
                                     "click 1062\nselect 1060 24\n"
                                     "command 32776\nshow 1176\ntype 1178 명검\nkey enter\n"
                                     "show 1060\n"
                                     "command 32777\nselect 1179 2\nselect 1180 0\n"
                                     "type 1181 북방 동맹\nclick 1182\n"
                                     "file " + exported + "\nclick 1184\nkey enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1176,"kind":"static","text":"무기 1")"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"({"event":"control","id":1060,"kind":"listbox","text":"명검")"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("event":"save-file-dialog")"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"message\""), std::string::npos) << run.out;
    const auto file = test::readFile(exported);
    const std::string text(file.begin(), file.end());
    EXPECT_NE(text.find("\n25\t명검\n"), std::string::npos);
    EXPECT_NE(text.find("[faction]\n1\t북방 동맹\n"), std::string::npos);
    const auto kept = loadNameTables(utf8FromPath(pathFromUtf8(folders.dataHome()) / "navlore"));
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_EQ(kept.items[24], "명검");
    EXPECT_EQ(kept.factions[0], "북방 동맹");
}

INSTANTIATE_TEST_SUITE_P(Variants, Tm4Script,
                         ::testing::Values(SaveCase{1, "savedat0.tm4"}, SaveCase{5, "savedat7.tm4"},
                                           SaveCase{6, "savedat2.tm4"}),
                         [](const auto& param) {
                             return "Variant" + std::to_string(param.param.variant);
                         });

} // namespace
} // namespace navlore
