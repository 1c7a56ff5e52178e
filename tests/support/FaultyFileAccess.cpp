/*
 * FaultyFile wraps a real handle from the platform's file access. It checks the faults of the
 * FaultyFileAccess that made it, and bumps that object's shared counters of writes, flushes and
 * closes, so the counts run over every file opened meanwhile. The access installs itself when
 * constructed and puts the platform's access back when destroyed, so only files opened during its
 * life are wrapped. An open for writing can be made to fail before the platform is asked at all.
 * Info, locking, mayExist and lookUp pass straight to the platform.
 */
#include "tests/support/FaultyFileAccess.h"

namespace navlore::test {

namespace {

class FaultyFile final : public FileHandle {
public:
    FaultyFile(FaultyFileAccess& access, std::unique_ptr<FileHandle> real, FileAccessMode mode)
        : m_access(access), m_real(std::move(real)), m_mode(mode)
    {}

    std::optional<FileInfo> info() override { return m_real->info(); }

    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        const auto& at = m_access.faults.readFailsAt;
        // A read fails when its range [offset, offset+length) holds the offset. With readFailsAt
        // 100, a read of 8 bytes at 96 fails, but a read of 4 bytes at 96 passes.
        if (at && *at >= offset && *at < offset + length)
            return std::nullopt;
        return m_real->readAt(offset, buffer, length);
    }

    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        // The counter rises before any check, so writes are numbered from 1 across all files.
        // beforeFirstWrite runs before the first write reaches the real file.
        const int n = ++m_access.writes;
        const auto& f = m_access.faults;
        if (n == 1 && f.beforeFirstWrite)
            f.beforeFirstWrite();
        // Writes pass when no fault is set, before the chosen write, and after it unless
        // laterWritesFail. With writeFails 3, writes 1 and 2 pass, write 3 fails, and write 4
        // passes.
        if (f.writeFails == 0 || n < f.writeFails || (n > f.writeFails && !f.laterWritesFail))
            return m_real->writeAt(offset, data, length);
        // Returns the short count from the real write. A one-byte write writes nothing.
        if (f.failingWriteHalfDone && n == f.writeFails)
            return m_real->writeAt(offset, data, length / 2);
        return 0;
    }

    bool flush() override
    {
        // On the chosen flush the real flush still runs, but failure is reported.
        if (++m_access.flushes == m_access.faults.flushFails) {
            (void)m_real->flush(); // the data may or may not have reached the disk
            return false;
        }
        return m_real->flush();
    }

    LockResult lockExclusive() override { return m_real->lockExclusive(); }

    bool close() override
    {
        // Runs before the real close, while the file is still open.
        if (m_mode == FileAccessMode::ReadWrite && m_access.faults.beforeWritableClose)
            m_access.faults.beforeWritableClose();
        const bool closed = m_real->close();
        // The real close has already happened, so the file ends up closed even when failure is
        // reported.
        if (++m_access.closes != m_access.faults.closeFails)
            return closed;
        if (m_access.faults.afterFailedClose)
            m_access.faults.afterFailedClose();
        return false;
    }

private:
    FaultyFileAccess& m_access;
    std::unique_ptr<FileHandle> m_real;
    FileAccessMode m_mode;
};

} // namespace

FaultyFileAccess::FaultyFileAccess(FileFaults f) : faults(f)
{
    setFileAccess(this);
}

FaultyFileAccess::~FaultyFileAccess()
{
    setFileAccess(nullptr);
}

std::unique_ptr<FileHandle> FaultyFileAccess::open(const std::string& path, FileAccessMode mode)
{
    if (faults.opened)
        faults.opened(path);
    // Returns the chosen failure without opening the real file. Opens for reading are unaffected.
    if (mode == FileAccessMode::ReadWrite && faults.writeOpenFails) {
        m_lastFailure = *faults.writeOpenFails;
        return nullptr;
    }
    auto real = platformFileAccess().open(path, mode);
    // Copied after every real open, including a successful one.
    m_lastFailure = platformFileAccess().lastOpenFailure();
    if (!real)
        return nullptr;
    return std::make_unique<FaultyFile>(*this, std::move(real), mode);
}

bool FaultyFileAccess::mayExist(const std::string& path)
{
    return platformFileAccess().mayExist(path);
}

PathInfo FaultyFileAccess::lookUp(const std::string& path)
{
    return platformFileAccess().lookUp(path);
}

} // namespace navlore::test
