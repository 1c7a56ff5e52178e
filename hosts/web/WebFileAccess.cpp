#include "hosts/web/WebFileAccess.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>
#include <vector>

// clang-format off
// Whether path is a copy of a file picked with its handle (only those wait for the browser).
EM_JS(int, navlore_js_is_picked, (const char* path), {
    return Module.navloreHost.files.picked[UTF8ToString(path)] ? 1 : 0;
});
// Whether the per-user data folder is kept in the page's storage.
EM_JS(int, navlore_js_data_persists, (), {
    return Module.navloreHost.files.persists() ? 1 : 0;
});
// Reads the picked file behind path again into the in-memory copy (in place, so that its
// identity stays). 1 when done, 0 when it cannot be read now.
EM_ASYNC_JS(int, navlore_js_refresh_file, (const char* path), {
    return await Module.navloreHost.files.refresh(UTF8ToString(path));
});
// Writes the ranges (count pairs of offset and length, from the in-memory copy's bytes) to the
// picked file behind path in one writable stream: 1 when committed, 0 when not, 2 when path has
// no picked file (the copy in memory is all there is).
EM_ASYNC_JS(int, navlore_js_write_ranges, (const char* path, const double* ranges, int count), {
    var list = [];
    for (var i = 0; i < count; ++i)
        list.push([HEAPF64[(ranges >> 3) + 2 * i], HEAPF64[(ranges >> 3) + 2 * i + 1]]);
    return await Module.navloreHost.files.writeRanges(UTF8ToString(path), list);
});
// After a save of a file without a picked handle: the page offers it as a download.
EM_JS(void, navlore_js_saved_in_memory, (const char* path), {
    Module.navloreHost.files.savedInMemory(UTF8ToString(path));
});
// After a save: the per-user data folder (the backup made before it) goes to the page's storage.
EM_ASYNC_JS(void, navlore_js_persist_data, (), {
    await Module.navloreHost.files.persistData();
});
// clang-format on

namespace navlore {

namespace {

class WebFile final : public FileHandle {
public:
    WebFile(std::unique_ptr<FileHandle> inner, std::string path)
        : m_inner(std::move(inner)), m_path(std::move(path))
    {}

    std::optional<FileInfo> info() override { return m_inner->info(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        return m_inner->readAt(offset, buffer, length);
    }
    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        const auto written = m_inner->writeAt(offset, data, length);
        if (written > 0) {
            m_ranges.push_back({static_cast<double>(offset), static_cast<double>(written)});
            m_wrote = true;
        }
        return written;
    }
    bool flush() override
    {
        if (!m_inner->flush())
            return false;
        if (m_ranges.empty())
            return true;
        std::vector<double> flat;
        for (const auto& [offset, length] : m_ranges) {
            flat.push_back(offset);
            flat.push_back(length);
        }
        const int written = navlore_js_is_picked(m_path.c_str())
                                ? navlore_js_write_ranges(m_path.c_str(), flat.data(),
                                                          static_cast<int>(m_ranges.size()))
                                : 2;
        if (written == 0)
            return false;
        m_ranges.clear();
        m_inMemoryOnly = written == 2;
        return true;
    }
    LockResult lockExclusive() override { return m_inner->lockExclusive(); }
    bool close() override
    {
        const bool closed = m_inner->close();
        if (closed && m_inMemoryOnly)
            navlore_js_saved_in_memory(m_path.c_str());
        if (m_wrote && navlore_js_data_persists())
            navlore_js_persist_data();
        return closed;
    }

private:
    std::unique_ptr<FileHandle> m_inner;
    std::string m_path;
    std::vector<std::pair<double, double>> m_ranges; // (offset, length) written since the flush
    bool m_inMemoryOnly = false;
    bool m_wrote = false;
};

class WebAccess final : public FileAccess {
public:
    OpenFailure lastOpenFailure() const override
    {
        return m_refreshFailed ? OpenFailure::Other : platformFileAccess().lastOpenFailure();
    }

    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override
    {
        m_refreshFailed =
            navlore_js_is_picked(path.c_str()) && !navlore_js_refresh_file(path.c_str());
        if (m_refreshFailed)
            return nullptr;
        auto inner = platformFileAccess().open(path, mode);
        if (!inner || mode == FileAccessMode::Read)
            return inner;
        return std::make_unique<WebFile>(std::move(inner), path);
    }

private:
    bool m_refreshFailed = false;
};

} // namespace

FileAccess& webFileAccess()
{
    static WebAccess access;
    return access;
}

} // namespace navlore
