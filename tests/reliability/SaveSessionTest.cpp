// Every editor saves through the one save session: a step added to it once runs before the first
// write of each editor's save, with the folder of that editor's game, and its error stops each of
// them the same way.

#include "core/SaveSession.h"
#include "framework/FileMessages.h"
#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::sameBytes;
using test::TempDir;
using test::TempUserFolders;

// A step added to the program's save session for the life of the object.
class AddedStep final {
public:
    explicit AddedStep(SaveSession::Step step) : m_key(saveSession().addStep(std::move(step))) {}
    AddedStep(const AddedStep&) = delete;
    AddedStep& operator=(const AddedStep&) = delete;
    ~AddedStep() { saveSession().removeStep(m_key); }

private:
    int m_key;
};

TEST(SaveSessionTest, AStepAddedOnceRunsInEveryEditorsSave)
{
    TempUserFolders folders;
    TempDir dir;
    struct Seen {
        std::string folder, fileName;
        bool unchanged; // the file still held what the editor read
    };
    std::vector<Seen> seen;
    FileError refusal = FileError::None;
    const AddedStep step([&](const PendingSave& pending, const SaveTarget& target) {
        seen.push_back({std::string(target.gameFolder), fileNameOf(pending.path),
                        pending.current == target.snapshot.bytes});
        return refusal;
    });

    for (const auto* each : saveFormats()) {
        const auto& format = *each;
        SCOPED_TRACE(std::string(format.id));
        Rng rng(31);
        const auto file = generateSave(format, rng);
        const auto path = dir.write(test::facts(format).fileName, file);
        EditorDriver editor(format);
        seen.clear();
        ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), "12345"));
            refusal = FileError::Locked;
            e.save();
            EXPECT_TRUE(sameBytes(file, readFile(path))) << "written before the step";
            refusal = FileError::None;
            e.save();
        }));
        const Seen expected{test::facts(format).backupFolder, test::facts(format).fileName, true};
        ASSERT_EQ(seen.size(), 2u);
        for (const auto& s : seen) {
            EXPECT_EQ(s.folder, expected.folder);
            EXPECT_EQ(s.fileName, expected.fileName);
            EXPECT_TRUE(s.unchanged);
        }
        EXPECT_EQ(editor.host.messages,
                  std::vector<std::string>{cannotSaveText() + "\n" +
                                           reasonText(FileError::Locked)});
        EXPECT_TRUE(
            sameBytes(withRewrite(savedWithoutEdits(format, file), editor.moneyBytes(file, 12345)),
                      readFile(path)));
    }
}

} // namespace
} // namespace navlore::reliability
