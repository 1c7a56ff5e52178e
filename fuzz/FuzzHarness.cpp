#include "fuzz/FuzzHarness.h"

#include "tests/reliability/EditorSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace navlore::fuzz {

namespace {

// A folder for the save files of this process and the backups of them, in memory where the
// system offers it; removed when the fuzzer exits normally.
const std::string& workFolder()
{
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path base =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "navlore-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // The backups that the editors' saves make go into this folder too.
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workFolder(), ec);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

} // namespace

int runFuzzInput(const SaveFormat& format, const std::uint8_t* data, std::size_t size)
{
    const std::size_t choiceBytes = size < kChoiceBytes ? size : kChoiceBytes;
    const Bytes file(data, data + (size - choiceBytes));
    reliability::ByteChoices choices(data + (size - choiceBytes), choiceBytes);
    const auto result = reliability::runEditorSession(format, workFolder(), file, choices);
    if (result.faults.empty())
        return 0;
    std::fprintf(stderr, "\n%s: %zu-byte file, %s, %d actions, before the last save: %s\n",
                 std::string(format.id).c_str(), file.size(),
                 result.accepted ? "accepted" : "refused", result.actions,
                 result.tampered ? reliability::spoilName(result.spoil) : "not spoiled");
    for (const auto& fault : result.faults)
        std::fprintf(stderr, "  %s\n", fault.c_str());
    std::abort();
}

} // namespace navlore::fuzz
