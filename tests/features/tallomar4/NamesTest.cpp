// Names the player gives inside the program: the rename dialog from each list, the names window
// with import and export of a names file, the tables written safely, and saves that never depend
// on the names.

#include "features/tallomar4/NamesDlg.h"

#include "core/AtomicWrite.h"
#include "core/System.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"
#include "tests/features/tallomar4/ModeSave.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navlore {
namespace {

using namespace test;

std::string readText(const std::string& path)
{
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pathFromUtf8(folder)))
        names.push_back(utf8FromPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::string& folder, const char* name)
{
    return utf8FromPath(pathFromUtf8(folder) / name);
}

// The built-in tables in use, a per-user data folder of the test's own, and a form on a recording
// host.
class NamesTest : public FormTest {
protected:
    ScopedNameTables builtIn{loadNameTables("")};
    TempUserFolders folders;
    std::string dataFolder() const { return folders.data(); }
    std::string tableFile(NameKind kind) const
    {
        return joined(dataFolder(), nameTableFileName(kind));
    }
    // The next rename dialog: chooses target entry `target`, types name and presses 확인.
    void renameTo(const std::string& name, int target = 0)
    {
        host.modalActions.push_back([name, target](CDialog& d) {
            if (target != 0) {
                ASSERT_TRUE(d.userSelect(IDC_RENAME_TARGET, target));
            }
            ASSERT_TRUE(d.userType(IDC_RENAME_NEW, name));
            d.keyEnter();
        });
        view.dispatch(ID_NAMES_RENAME, Notify::Command);
    }
    // Line k of a table file as written.
    std::string fileLine(NameKind kind, std::size_t k) const
    {
        std::istringstream in(readText(tableFile(kind)));
        std::string line;
        for (std::size_t i = 0; i <= k; ++i)
            std::getline(in, line);
        return line;
    }
};

TEST_F(NamesTest, RenamingFromEachListShowsTheNameAtOnceAndKeepsIt)
{
    auto b = modeSave(1);
    putShares(b, 4, {{{5, 20}, {7, 30}, {0, 40}}});
    putCharacter(b, 1, 0, {.equipment = {24, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot}});
    open(b);

    // A character: the "[k]" stays the program's.
    pick(IDC_BTN_CHARACTER, 1);
    renameTo("바다의 매");
    EXPECT_EQ(view.control(IDC_LIST)->items[1], "[2]바다의 매");
    EXPECT_EQ(view.getCurSel(IDC_LIST), 1);
    EXPECT_EQ(fileLine(NameKind::Character, 1), "[2]바다의 매");
    EXPECT_EQ(characterNames('B')[2], "[3]바다의 매");

    // An item, also shown in the character mode's weapon combo.
    pick(IDC_BTN_ITEM, 24);
    renameTo("명검");
    EXPECT_EQ(view.control(IDC_LIST)->items[24], "명검");
    EXPECT_EQ(fileLine(NameKind::Item, 24), "명검");
    pick(IDC_BTN_CHARACTER, 0);
    EXPECT_EQ(view.text(IDC_COMBO1), "명검");
    renameTo("더 좋은 명검", 0);
    EXPECT_EQ(view.text(IDC_COMBO1), "명검") << "the character, not its weapon, is the target";

    // A faction: the holders of the city's shares, the player's own faction left out.
    pick(IDC_BTN_CITY, 4);
    type(IDC_SHARE1, "25"); // typed, not applied: stays through the rename
    renameTo("북쪽 동맹", 1);
    EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "북쪽 동맹");
    EXPECT_EQ(view.text(IDC_LABEL_SHARE1), factionNames()[5]);
    EXPECT_EQ(view.text(IDC_SHARE1), "25");
    EXPECT_EQ(fileLine(NameKind::Faction, 7), "북쪽 동맹");

    // The protagonist: the last target wherever the form is.
    host.modalActions.push_back([](CDialog& d) {
        auto& rename = static_cast<CRenameDlg&>(d);
        const int last = static_cast<int>(rename.m_targets.size()) - 1;
        ASSERT_TRUE(d.userSelect(IDC_RENAME_TARGET, last));
        EXPECT_EQ(d.text(IDC_RENAME_PLACEHOLDER), "주인공 1");
        ASSERT_TRUE(d.userType(IDC_RENAME_NEW, "선장"));
        d.keyEnter();
    });
    view.dispatch(ID_NAMES_RENAME, Notify::Command);
    EXPECT_EQ(view.text(IDC_BASE_CHARACTER), "선장");
    EXPECT_EQ(fileLine(NameKind::Protagonist, 0), "선장");
    EXPECT_TRUE(host.messages.empty());

    // What the next start reads is what was named.
    const auto read = loadNameTables(dataFolder());
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.characters[1], "[2]바다의 매");
    EXPECT_EQ(read.factions[7], "북쪽 동맹");
}

TEST_F(NamesTest, VariantBRenamesTheCharacterItShows)
{
    open(modeSave(5));
    pick(IDC_BTN_CHARACTER, 1); // shows "[2]" with the name of table entry 3
    host.modalActions.push_back([](CDialog& d) {
        EXPECT_EQ(d.text(IDC_RENAME_PLACEHOLDER), "인물 3");
        ASSERT_TRUE(d.userType(IDC_RENAME_NEW, "셋째"));
        d.keyEnter();
    });
    view.dispatch(ID_NAMES_RENAME, Notify::Command);
    EXPECT_EQ(view.control(IDC_LIST)->items[1], "[2]셋째");
    EXPECT_EQ(characterNames('A')[2], "[3]셋째");
}

TEST_F(NamesTest, CancelAndNothingSelectedChangeNoName)
{
    click(IDC_BTN_ITEM);
    view.dispatch(ID_NAMES_RENAME, Notify::Command); // no file, no entry
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.dialogsShown.empty());
    select(IDC_LIST, 3);
    host.modalActions.push_back([](CDialog& d) {
        ASSERT_TRUE(d.userType(IDC_RENAME_NEW, "버려질 이름"));
        d.keyEscape();
    });
    view.dispatch(ID_NAMES_RENAME, Notify::Command);
    EXPECT_EQ(itemNames()[3], "특산품 4");
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(dataFolder())));
}

// --- The names file ------------------------------------------------------------------------

std::string sampleNamesFile()
{
    auto tables = loadNameTables("");
    tables.characters[0] = "[1]첫째";
    tables.items[207] = "마지막 보물";
    tables.factions[23] = "";
    tables.protagonists[6] = "Seven\tSeas";
    return exportNames(tables);
}

TEST(NamesFileTest, ExportAndImportGiveTheSameTables)
{
    const auto text = sampleNamesFile();
    EXPECT_EQ(text.rfind("# Navlore 이름표 1\n[character]\n1\t첫째\n2\t인물 2\n", 0), 0u);
    const auto imported = importNames(text, loadNameTables(""));
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.tables.characters[0], "[1]첫째");
    EXPECT_EQ(imported.tables.items[207], "마지막 보물");
    EXPECT_EQ(imported.tables.factions[23], "");
    EXPECT_EQ(imported.tables.protagonists[6], "Seven\tSeas");
    EXPECT_EQ(exportNames(imported.tables), text);

    // Written by hand: BOM, CR LF, comments, blank lines, any order, a section left out.
    std::string hand =
        "\xEF\xBB\xBF# Navlore 이름표 1\r\n\r\n# 우리 길드의 이름\r\n[protagonist]\r\n";
    for (int k = 7; k >= 1; --k)
        hand += std::to_string(k) + "\t영웅 " + std::to_string(k) + "\r\n";
    auto current = loadNameTables("");
    current.items[0] = "지금 이름";
    const auto fromHand = importNames(hand, current);
    ASSERT_TRUE(fromHand.ok) << fromHand.error;
    EXPECT_EQ(fromHand.tables.protagonists[0], "영웅 1");
    EXPECT_EQ(fromHand.tables.protagonists[6], "영웅 7");
    EXPECT_EQ(fromHand.tables.items[0], "지금 이름");
}

TEST(NamesFileTest, AFileThatDoesNotFitIsRefusedNamingTheLine)
{
    std::string protagonists = "[protagonist]\n";
    for (int k = 1; k <= 7; ++k)
        protagonists += std::to_string(k) + "\tP\n";
    const std::string header = "# Navlore 이름표 1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error; // what the message begins with
    };
    const Case cases[] = {
        {"empty", "", "1번째 줄: 머리줄 \"# Navlore 이름표 1\"이 와야 합니다."},
        {"missing header", protagonists, "1번째 줄: 머리줄"},
        {"other version", "# Navlore 이름표 2\n" + protagonists, "1번째 줄: 머리줄"},
        {"unknown section", header + "[ships]\n", "2번째 줄: 구역 이름으로"},
        {"name before a section", header + "1\tA\n", "2번째 줄: 이름보다 먼저 구역 이름"},
        {"wrong count", header + "[protagonist]\n1\tA\n2\tB\n[item]\n",
         "4번째 줄: [protagonist]에는 7줄이"},
        {"wrong count at the end", header + "[faction]\n1\tA\n", "3번째 줄: [faction]에는 24줄이"},
        {"number past the table", header + "[protagonist]\n8\tA\n",
         "3번째 줄: \"번호<TAB>이름\" (번호는 1부터 7까지)"},
        {"number zero", header + "[protagonist]\n0\tA\n", "3번째 줄: \"번호<TAB>이름\""},
        {"not a number", header + "[protagonist]\nx1\tA\n", "3번째 줄: \"번호<TAB>이름\""},
        {"no tab", header + "[protagonist]\n1 A\n", "3번째 줄: \"번호<TAB>이름\""},
        {"number twice", header + "[protagonist]\n1\tA\n1\tB\n", "4번째 줄: 번호 1이(가) 이미"},
        {"section twice", header + protagonists + "[protagonist]\n",
         "10번째 줄: [protagonist] 구역은 한 번만"},
        {"not UTF-8", header + "[protagonist]\n1\t\xB1\xE8\n", "3번째 줄: UTF-8 텍스트여야"},
    };
    auto current = loadNameTables("");
    current.protagonists[0] = "지금 이름";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto imported = importNames(c.text, current);
        EXPECT_FALSE(imported.ok);
        EXPECT_EQ(imported.error.rfind(c.error, 0), 0u) << imported.error;
    }
}

TEST_F(NamesTest, NamesWindowEditsImportsAndExports)
{
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    const auto good = dir.write("good.txt", bytes(sampleNamesFile()));
    const auto bad = dir.write("bad.txt", bytes("# Navlore 이름표 1\n[item]\n1\tA\n"));
    const auto exported = joined(dir.path(), "exported.txt");
    for (const auto& answer : {bad, good, exported})
        host.fileAnswers.push_back(answer);
    host.modalActions.push_back([&](CDialog& d) {
        // Faction 3 renamed in the window.
        ASSERT_TRUE(d.userSelect(IDC_NAMES_TABLE, 2));
        ASSERT_TRUE(d.userSelect(IDC_NAMES_LIST, 2));
        EXPECT_EQ(d.text(IDC_NAMES_EDIT), "세력 3");
        ASSERT_TRUE(d.userType(IDC_NAMES_EDIT, "남쪽 연합"));
        ASSERT_TRUE(d.userClick(IDC_NAMES_SET));
        EXPECT_EQ(d.control(IDC_NAMES_LIST)->items[2], "3  세력 3  남쪽 연합");
        // A bad file changes nothing; a good one puts its tables in the window.
        ASSERT_TRUE(d.userClick(IDC_NAMES_IMPORT));
        EXPECT_EQ(d.control(IDC_NAMES_LIST)->items[2], "3  세력 3  남쪽 연합");
        ASSERT_TRUE(d.userClick(IDC_NAMES_IMPORT));
        EXPECT_EQ(d.control(IDC_NAMES_LIST)->items[2], "3  세력 3  세력 3");
        ASSERT_TRUE(d.userSelect(IDC_NAMES_TABLE, 0));
        EXPECT_EQ(d.control(IDC_NAMES_LIST)->items[0], "1  인물 1  첫째");
        // A name typed for the selected row counts with 확인.
        ASSERT_TRUE(d.userSelect(IDC_NAMES_LIST, 4));
        ASSERT_TRUE(d.userType(IDC_NAMES_EDIT, "다섯째"));
        ASSERT_TRUE(d.userClick(IDC_NAMES_EXPORT));
        d.keyEnter();
    });
    click(IDC_BTN_ITEM);
    view.dispatch(ID_NAMES_TABLES, Notify::Command);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "이름표 파일을 가져올 수 없습니다.\n" + bad +
                                    "\n3번째 줄: [item]에는 208줄이 와야 하는데 1줄입니다.");
    EXPECT_EQ(host.saveSuggestions, std::vector<std::string>{"navlore_names.txt"});
    EXPECT_EQ(readText(exported), sampleNamesFile());
    EXPECT_EQ(characterNames()[4], "[5]다섯째");
    EXPECT_EQ(view.control(IDC_LIST)->items[207], "마지막 보물");
    EXPECT_EQ(protagonistNames()[6], "Seven\tSeas");
    // Only the tables that changed are written.
    EXPECT_EQ(filesIn(dataFolder()),
              (std::vector<std::string>{"character_names.txt", "faction_names.txt",
                                        "item_names.txt", "protagonist_names.txt"}));
    EXPECT_EQ(fileLine(NameKind::Character, 4), "[5]다섯째");
}

TEST_F(NamesTest, NamesWindowCancelKeepsEveryName)
{
    host.modalActions.push_back([](CDialog& d) {
        ASSERT_TRUE(d.userSelect(IDC_NAMES_LIST, 0));
        ASSERT_TRUE(d.userType(IDC_NAMES_EDIT, "X"));
        ASSERT_TRUE(d.userClick(IDC_NAMES_SET));
        d.keyEscape();
    });
    view.dispatch(ID_NAMES_TABLES, Notify::Command);
    EXPECT_EQ(characterNames()[0], "[1]인물 1");
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(dataFolder())));
}

// --- Written safely ------------------------------------------------------------------------

TEST(NameTableWriteTest, ATableIsReplacedWholeOrNotAtAll)
{
    TempDir dir;
    const auto folder = joined(dir.path(), "navlore");
    std::vector<std::string> old(7, "옛 이름");
    ASSERT_EQ(saveNameTable(folder, NameKind::Protagonist, old), "");
    const auto path = joined(folder, "protagonist_names.txt");
    EXPECT_EQ(readText(path), "옛 이름\n옛 이름\n옛 이름\n옛 이름\n옛 이름\n옛 이름\n옛 이름\n");
    EXPECT_EQ(loadNameTables(folder).protagonists, old);

    // A folder standing where an earlier build put its temporary file is passed by: the write
    // makes a file of its own, and the folder stays as it was.
    std::filesystem::create_directory(pathFromUtf8(path + ".navlore-tmp"));
    std::vector<std::string> fresh(7, "새 이름");
    EXPECT_EQ(saveNameTable(folder, NameKind::Protagonist, fresh), "");
    EXPECT_EQ(loadNameTables(folder).protagonists, fresh);
    EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(path + ".navlore-tmp")));
    std::filesystem::remove(pathFromUtf8(path + ".navlore-tmp"));
    ASSERT_EQ(saveNameTable(folder, NameKind::Protagonist, old), "");

    // The table's own place taken by a folder with a file in it: written, not renamed over it,
    // and no temporary file left behind.
    const auto items = joined(folder, "item_names.txt");
    std::filesystem::create_directories(pathFromUtf8(items) / "inside");
    EXPECT_NE(saveNameTable(folder, NameKind::Item, std::vector<std::string>(208, "I")), "");
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{"item_names.txt", "protagonist_names.txt"}));

#ifndef _WIN32
    // A folder that cannot be written (root writes anywhere: nothing to see then).
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        EXPECT_NE(saveNameTable(folder, NameKind::Protagonist, fresh), "");
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(loadNameTables(folder).protagonists, old);
        EXPECT_EQ(filesIn(folder),
                  (std::vector<std::string>{"item_names.txt", "protagonist_names.txt"}));
    }
#endif
}

TEST_F(NamesTest, ATableThatCannotBeWrittenSaysSoAndTheNameStaysInUse)
{
    // The data folder's place is taken by a file: no table can be written there.
    std::filesystem::create_directories(pathFromUtf8(folders.dataHome()));
    std::ofstream(pathFromUtf8(dataFolder())) << "not a folder";
    click(IDC_BTN_ITEM);
    select(IDC_LIST, 0);
    renameTo("이름");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind(
                  "이름표를 저장할 수 없습니다.\n" + tableFile(NameKind::Item) + "\n", 0),
              0u)
        << host.messages[0];
    EXPECT_EQ(view.control(IDC_LIST)->items[0], "이름");
    EXPECT_EQ(readText(dataFolder()), "not a folder");
}

// --- Saves never depend on names -----------------------------------------------------------

TEST_F(NamesTest, SavedBytesDoNotDependOnNames)
{
    auto b = modeSave(1);
    putShares(b, 4, {{{5, 20}, {7, 30}, {-1, 40}}});
    const auto edit = [&](bool rename) {
        open(b);
        pick(IDC_BTN_CITY, 4);
        if (rename) {
            // Both holders with no name at all, and alike.
            renameTo("", 0);
            renameTo("", 1);
        }
        click(IDC_SHARE_TAKE);
        type(IDC_SHARE3, "35");
        click(IDC_APPLY);
        pick(IDC_BTN_CHARACTER, 0);
        if (rename)
            renameTo("[2]인물 2");
        type(IDC_VALUE1, "99");
        click(IDC_APPLY);
        save();
        return readFile(path);
    };
    const auto plain = edit(false);
    const auto named = edit(true);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(factionNames()[5], "");
    EXPECT_EQ(factionNames()[7], "");
    EXPECT_EQ(named, plain);
}

} // namespace
} // namespace navlore
