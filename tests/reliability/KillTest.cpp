// A save killed at every step that changes a file in turn: the backup's copy, its rename, the
// journal's copy and rename, each write of the save (and halfway through each), the flush and the
// journal's removal. Each save runs in a child process that kills itself at the k-th step; a
// second child then opens the file, as the next run of the program would. Whatever step the kill
// hit, after that Open the file holds the bytes from before the save or from after it, never a
// mix, and the person is told exactly when a mix was put back. Both the first save of an Open
// (which makes the backup) and a second save of the same Open are killed.

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/SaveSession.h"
#include "framework/FileMessages.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace navlore {
namespace {

using test::readFile;
using test::writeFile;

// Kills the process at the k-th step that changes a file (counted from 1 once armed).
struct KillSwitch {
    int at = 0;
    int steps = 0;
    bool armed = false;
    void step()
    {
        if (armed && ++steps == at)
            ::raise(SIGKILL);
    }
};

KillSwitch g_kill;

class KillingFile final : public FileHandle {
public:
    explicit KillingFile(std::unique_ptr<FileHandle> real) : m_real(std::move(real)) {}
    std::optional<FileInfo> info() override { return m_real->info(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        return m_real->readAt(offset, buffer, length);
    }
    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        g_kill.step();
        const auto half = length / 2;
        auto done = m_real->writeAt(offset, data, half);
        g_kill.step(); // a write torn halfway, as a power cut can leave it
        done += m_real->writeAt(offset + half, data + half, length - half);
        return done;
    }
    bool flush() override
    {
        g_kill.step();
        return m_real->flush();
    }
    LockResult lockExclusive() override { return m_real->lockExclusive(); }
    bool close() override { return m_real->close(); }

private:
    std::unique_ptr<FileHandle> m_real;
};

class KillingFileAccess final : public FileAccess {
public:
    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override
    {
        auto real = platformFileAccess().open(path, mode);
        return real ? std::make_unique<KillingFile>(std::move(real)) : nullptr;
    }
};

class KillingBackupFiles final : public BackupFiles {
public:
    explicit KillingBackupFiles(BackupFiles& real) : m_real(real) {}
    bool makeFolders(const std::string& folder) override { return m_real.makeFolders(folder); }
    std::optional<std::string> writeTemporaryCopy(const std::string& folder, std::uint64_t size,
                                                  const SaveReader& read,
                                                  BackupError& error) override
    {
        // Before each piece is copied: the temporary file exists, partly written.
        const SaveReader killing = [&](std::uint64_t offset, std::span<std::uint8_t> out) {
            g_kill.step();
            return read(offset, out);
        };
        const auto path = m_real.writeTemporaryCopy(folder, size, killing, error);
        g_kill.step(); // written and flushed, not renamed yet
        return path;
    }
    BackupRename renameNoReplace(const std::string& from, const std::string& to) override
    {
        g_kill.step();
        return m_real.renameNoReplace(from, to);
    }
    bool syncFolder(const std::string& folder) override
    {
        g_kill.step();
        return m_real.syncFolder(folder);
    }
    void removeFile(const std::string& path) override
    {
        g_kill.step();
        m_real.removeFile(path);
    }
    std::vector<std::string> regularFiles(const std::string& folder) override
    {
        return m_real.regularFiles(folder);
    }
    std::optional<std::int64_t> madeAt(const std::string& path) override
    {
        return m_real.madeAt(path);
    }
    void setMadeAt(const std::string& path, std::int64_t since1970) override
    {
        m_real.setMadeAt(path, since1970);
    }

private:
    BackupFiles& m_real;
};

constexpr std::size_t kSize = 40000;

Bytes version(int n)
{
    Bytes b(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // Eight ranges more than a page apart: eight writes per save.
    for (int v = 1; v <= n; ++v) {
        for (std::size_t r = 0; r < 8; ++r) {
            for (std::size_t i = 0; i < 16; ++i)
                b[200 + r * 4800 + i] = static_cast<std::uint8_t>(b[200 + r * 4800 + i] + 17 * v);
        }
    }
    return b;
}

int saveVersion(const std::string& path, SaveSnapshot& snapshot, int n)
{
    const auto error = saveSession().save({path, "tallomar4", snapshot}, [n](SaveImage& image) {
        image = SaveImage(version(n));
        return FileError::None;
    });
    return static_cast<int>(error);
}

// Runs body in a child process; its exit status (-1 when it was killed).
int inChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct States {
    int kills = 0;
    std::map<std::string, int> seen; // "left by the kill -> after the next Open"
};

// Kills the save of version `second` (the first save of the Open when it is 1, else after a
// first save of version 1) at each step in turn until a save runs to its end.
States killEachStep(int second)
{
    States states;
    for (int k = 1;; ++k) {
        test::TempDir dir;
        test::TempUserFolders folders;
        const auto path = dir.path() + "/savedat1.tm4";
        writeFile(path, version(0));
        const auto before = second == 1 ? version(0) : version(1);
        const auto after = version(second);

        const int saved = inChild([&] {
            KillingFileAccess access;
            KillingBackupFiles backups(backupFiles());
            setFileAccess(&access);
            setBackupFiles(&backups);
            auto snapshot = readSaveFile(path, kSize).snapshot;
            if (second > 1 && saveVersion(path, snapshot, 1) != 0)
                return 2;
            g_kill = {k, 0, true};
            return saveVersion(path, snapshot, second);
        });
        if (saved == 0)
            break;
        EXPECT_EQ(saved, -1) << "step " << k;
        ++states.kills;

        const auto left = readFile(path);
        const char* leftState = left == before ? "before" : left == after ? "after" : "a mix";
        // The next run of the program opens the file.
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        const int opened = inChild([&] {
            const auto read = readSaveFile(path, kSize);
            std::string told;
            for (const auto& notice : takeJournalNotices())
                told += journalNoticeText(notice) + "\n";
            (void)::write(pipeEnds[1], told.data(), told.size());
            return read.error == FileError::None ? 0 : 1;
        });
        ::close(pipeEnds[1]);
        std::string told;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        EXPECT_EQ(opened, 0) << "step " << k;

        const auto now = readFile(path);
        const std::string nowState = now == before ? "before" : now == after ? "after" : "a mix";
        EXPECT_NE(nowState, "a mix") << "step " << k;
        // Told exactly when a mix was put back, and only ever that.
        const std::string expectedTold = std::string(leftState) == "a mix"
                                             ? std::string("지난번 저장이 끝나지 못해 저장하기 전의 내용으로 되돌렸습니다.") + "\n"
                                             : std::string();
        EXPECT_EQ(told, expectedTold) << "step " << k;
        // Never a journal left behind once the file has been opened.
        EXPECT_TRUE(readFile(journalPath(readSaveFile(path, kSize).snapshot.identity)).empty());
        (void)takeJournalNotices();
        ++states.seen[std::string(leftState) + " -> " + nowState + (told.empty() ? "" : ", told")];
    }
    return states;
}

TEST(KillTest, AKilledSaveIsBeforeOrAfterAtTheNextOpen)
{
    for (const int second : {1, 2}) {
        SCOPED_TRACE(second == 1 ? "the first save of an Open" : "the second save of an Open");
        const auto states = killEachStep(second);
        // The backup (first save only), the journal and eight writes twice over: every one of
        // them was a place to die.
        EXPECT_GE(states.kills, second == 1 ? 25 : 20);
        std::string report;
        for (const auto& [state, count] : states.seen)
            report += "  " + state + ": " + std::to_string(count) + "\n";
        std::printf("%s: %d kills\n%s", second == 1 ? "first save" : "second save", states.kills,
                    report.c_str());
        EXPECT_TRUE(states.seen.contains("a mix -> before, told"));
    }
}

} // namespace
} // namespace navlore
