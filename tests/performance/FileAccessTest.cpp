// How the Tallomar 4 form's Open and Save use the save file, counted by watching the system calls
// of a child process that runs the command: one open, one size query (is it a regular file, and
// its identity and length), one read, one close; a save also takes the file's lock and asks the
// identity and length again under it, reads the file once more to check it, writes once per group
// of changes (changes less than a page apart are one write) and flushes once when it wrote
// anything; after the writes it reads the file's first bytes and its length back and opens its
// path once more to see that the path still leads to it.

#include "tests/performance/FileAccessTracer.h"

#include "core/SaveFile.h"
#include "core/SaveImage.h"
#include "features/tallomar4/NavloreView.h"
#include "formats/tallomar4/Tm4Save.h"
#include "res/resource.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SaveFields.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/syscall.h>
#include <vector>

namespace navlore::test {
namespace {

// A save as the editor leaves it: every field that a save rewrites already holds what an
// unchanged save would write (names copied into the header, text fields zero-filled, ...).
Bytes savedImage()
{
    Tm4Image builder(1);
    builder.scramble(0x5A11);
    for (int h = 0; h < 12; ++h)
        builder.ship(h, h % tm4file::kShipTypes);
    return reliability::savedWithoutEdits(tm4::kFormat, builder.bytes());
}

FileCalls expectedOpenCalls()
{
    FileCalls calls;
    calls.opens = 1;
    calls.sizeQueries = 1;
    calls.reads = 1;
    calls.closes = 1;
    return calls;
}

FileCalls expectedSaveCalls(int writes)
{
    auto calls = expectedOpenCalls();
    calls.others[SYS_flock] = 1;
    calls.sizeQueries += 1; // under the lock
    calls.writes = writes;
    if (writes > 0) {
        calls.others[SYS_fdatasync] = 1;
        // The check after the writes: the handle's length, the first bytes read back, and the
        // path opened (is it a regular file, and which) and closed.
        calls.sizeQueries += 2;
        calls.reads += 1;
        calls.opens += 1;
        calls.closes += 1;
    }
    return calls;
}

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.OnInitialUpdate();
        original = savedImage();
        path = dir.write("savedat3.tm4", original);
    }

    // Runs one command of the form in a traced child.
    TraceResult trace(int command)
    {
        return traceFileCalls(path, [this, command] { view.dispatch(command, Notify::Command); });
    }

    void open()
    {
        host.fileAnswers.push_back(path);
        view.dispatch(ID_FILE_OPEN, Notify::Command);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    }

    RecordingHost host;
    TempDir dir;
    CNavloreView view;
    std::string path;
    Bytes original;
};

TEST_F(FileAccessTest, OpenReadsTheFileOnceAndWritesNothing)
{
    host.fileAnswers.push_back(path);
    const auto run = trace(ID_FILE_OPEN);
    if (run.status == TraceResult::Status::NotTraceable)
        GTEST_SKIP() << "this system does not allow ptrace";
    ASSERT_EQ(run.status, TraceResult::Status::Traced);
    EXPECT_EQ(run.calls, expectedOpenCalls()) << describe(run.calls);
    EXPECT_EQ(readFile(path), original);
}

// Each edit is typed into the form after Open; Save then writes each group of changed bytes with
// one write, and nothing more.
TEST_F(FileAccessTest, SaveWritesOncePerGroupOfChangesAndNothingWhenNothingChanged)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> typed; // control id, text
        int changedRanges;
        int writes;
    };
    const Case cases[] = {
        {"nothing changed", {}, 0, 0},
        {"money", {{IDC_MONEY, "1234567"}}, 1, 1},
        // The first name lives twice: in the header and in the protagonist block.
        {"money and first name", {{IDC_MONEY, "7654321"}, {IDC_FIRST_NAME, "해적왕"}}, 3, 3},
        // Money, three header names apart from each other, the three block names back to back,
        // the faction name: the header names one write, the block names and the faction name
        // another.
        {"every protagonist field",
         {{IDC_MONEY, "42"},
          {IDC_FIRST_NAME, "가"},
          {IDC_MIDDLE_NAME, "나"},
          {IDC_FAMILY_NAME, "다"},
          {IDC_FACTION_NAME, "상회"}},
         6,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("savedat3.tm4", original);
        open();
        for (const auto& [id, text] : c.typed)
            ASSERT_TRUE(view.userType(id, text));

        const auto run = trace(ID_FILE_SAVE);
        if (run.status == TraceResult::Status::NotTraceable)
            GTEST_SKIP() << "this system does not allow ptrace";
        ASSERT_EQ(run.status, TraceResult::Status::Traced);

        const auto saved = readFile(path);
        EXPECT_EQ(static_cast<int>(changedRanges(original, saved).size()), c.changedRanges);
        const auto writes = static_cast<int>(rangesToWrite(original, saved).size());
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(run.calls, expectedSaveCalls(writes)) << describe(run.calls);
    }
}

// The tracer itself: a file read through the C library still counts one open, its reads and its
// close, and a file it does not watch counts nothing.
TEST(FileAccessTracerTest, CountsCallsOnTheWatchedFileOnly)
{
    TempDir dir;
    const auto watched = dir.write("watched", Bytes(100, 1));
    const auto other = dir.write("other", Bytes(100, 2));
    const auto run = traceFileCalls(watched, [&] {
        for (const auto& p : {watched, other}) {
            if (FILE* f = std::fopen(p.c_str(), "r+")) {
                char buffer[16];
                (void)std::fread(buffer, 1, sizeof buffer, f);
                std::fseek(f, 0, SEEK_SET);
                std::fputc('x', f);
                std::fclose(f);
            }
        }
    });
    if (run.status == TraceResult::Status::NotTraceable)
        GTEST_SKIP() << "this system does not allow ptrace";
    ASSERT_EQ(run.status, TraceResult::Status::Traced);
    EXPECT_EQ(run.calls.opens, 1);
    EXPECT_GE(run.calls.reads, 1);
    EXPECT_EQ(run.calls.writes, 1);
    EXPECT_EQ(run.calls.closes, 1);
    EXPECT_EQ(readFile(watched)[0], 'x');
}

} // namespace
} // namespace navlore::test
