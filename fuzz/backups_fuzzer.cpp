// Fuzzes backup file names, their .origin records and the backup listing (core/Backup), with the
// backups folder of one game in memory (core/FileAccessMemory). An input is the game (its first
// byte, modulo the number of formats), then one file of that folder a line ('\n'): its name, and
// after a tab what it holds. "*" as what it holds is the game's save at /saves/<its save name>
// (a backup whose record can name it); what starts with '@' also sets the file's time made (the
// line's number). It aborts unless
//  - every name backupFileName gives is the name itself up to kLongestBackupFileName bytes, and
//    else its start, cut between UTF-8 characters (or empty, for a start of continuation bytes
//    alone), with "~" and eight hexadecimal digits;
//  - the listing changes no file, lists every file whose name is a backup's name (the save's file
//    name, ".", YYYYMMDD-HHMMSS, "-N" for N from 2 to 9999 without leading zeros, ".bak") once and
//    no other, each with the file name, time stamp, sequence and size its name and file give, and
//    newest first;
//  - an origin listed is the whole record beside the backup, an absolute path without line breaks
//    that names a save of the game as long as the backup;
//  - a backup made then of the game's save (with at most the first byte modulo 3, plus one, kept)
//  is there afterwards with its record, and the only files gone are backups of that
//    file name, their records, and temporary copies that a backup left long before.

#include "fuzz/FuzzHarness.h"

#include "core/Backup.h"
#include "core/FileAccessMemory.h"
#include "core/SaveFile.h"
#include "core/TextLines.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"
#include "tests/reliability/SaveGenerators.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "backups";
constexpr std::string_view kBak = ".bak";
constexpr std::string_view kOrigin = ".origin";
constexpr std::string_view kTemporaryPrefix = ".navlore-backup-";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

bool digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

struct NameParts {
    std::string fileName;
    std::string stamp;
    int sequence = 1;
};

// A backup's name taken apart, written out apart from Backup.cpp's own reading of it.
std::optional<NameParts> backupNameParts(std::string_view name)
{
    if (!name.ends_with(kBak))
        return std::nullopt;
    auto rest = name.substr(0, name.size() - kBak.size());
    int sequence = 1;
    const auto stampAt = [](std::string_view text) {
        // ".YYYYMMDD-HHMMSS" at the end of text after a file name of at least one byte.
        return text.size() > 16 && text[text.size() - 16] == '.' &&
               digits(text.substr(text.size() - 15, 8)) && text[text.size() - 7] == '-' &&
               digits(text.substr(text.size() - 6));
    };
    if (!stampAt(rest)) {
        const auto dash = rest.rfind('-');
        if (dash == std::string_view::npos)
            return std::nullopt;
        const auto number = rest.substr(dash + 1);
        if (!digits(number) || number.size() > 4 || number[0] == '0' || number == "1")
            return std::nullopt;
        sequence = std::atoi(std::string(number).c_str());
        rest = rest.substr(0, dash);
        if (!stampAt(rest))
            return std::nullopt;
    }
    return NameParts{std::string(rest.substr(0, rest.size() - 16)),
                     std::string(rest.substr(rest.size() - 15)), sequence};
}

// The game's save, at /saves/<its first save name, "*" made "savedat1">.
struct GameSave {
    std::string path;
    Bytes bytes;
};
const GameSave& gameSave(const SaveFormat& format)
{
    static std::map<std::string_view, GameSave> saves;
    auto& save = saves[format.id];
    if (save.path.empty()) {
        std::string name(format.savedNames[0]);
        if (name.starts_with('*'))
            name = "savedat1" + name.substr(1);
        save.path = "/saves/" + name;
        reliability::Rng rng(3);
        save.bytes = reliability::generateSave(format, rng);
    }
    return save;
}

void checkBackupFileName(std::string_view name)
{
    const auto shortened = backupFileName(name);
    if (name.size() <= kLongestBackupFileName) {
        if (shortened != name)
            fail("a short file name's backups named otherwise");
        return;
    }
    const auto keep = shortened.size() - 9;
    if (shortened.size() > kLongestBackupFileName ||
        name.substr(0, keep) != shortened.substr(0, keep) || shortened[keep] != '~' ||
        shortened.substr(keep + 1).find_first_not_of("0123456789abcdef") != std::string::npos ||
        (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80))
        fail("a long file name's backups named '" + shortened + "'");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("XDG_DATA_HOME", fuzz::kMemoryDataHome, 1);
    setSaveGameOf(&gameOfSave);
    setBackupClock([] { return std::int64_t{1700000000}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto formats = saveFormats();
    const auto& format = *formats[data[0] % formats.size()];
    const auto& save = gameSave(format);
    const std::string gameFolder(format.backupFolder);
    const auto folder = backupFolder() + "/" + gameFolder;

    fuzz::MemoryFiles memory;
    auto& files = memory.files;
    files.write(save.path, save.bytes);
    std::map<std::string, Bytes> written;
    std::set<std::string> madeLongAgo; // given a time made, long before the backup clock's
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::int64_t line = -1; // the number of the entry, from 0
    for (const auto entry : TextLines(text)) {
        ++line;
        const auto tab = entry.find('\t');
        const auto name = entry.substr(0, tab);
        checkBackupFileName(name);
        if (name.empty() || name.find_first_of("/\\") != std::string_view::npos)
            continue;
        const auto content =
            tab == std::string_view::npos ? std::string_view() : entry.substr(tab + 1);
        const Bytes bytes = content == "*" ? save.bytes : Bytes(content.begin(), content.end());
        const auto path = folder + "/" + std::string(name);
        files.write(path, bytes);
        if (content.starts_with('@')) {
            files.setMadeAt(path, line);
            madeLongAgo.emplace(name);
        }
        written[std::string(name)] = bytes;
    }
    const auto before = files.fileCount();

    const auto listed = listBackups(gameFolder);
    if (files.fileCount() != before)
        fail("the listing added or removed files");
    std::size_t expected = 0;
    for (const auto& [name, bytes] : written) {
        const auto* now = files.find(folder + "/" + name);
        if (!now || *now != bytes)
            fail("the listing changed " + name);
        expected += backupNameParts(name) ? 1 : 0;
    }
    if (listed.size() != expected)
        fail("listed " + std::to_string(listed.size()) + " backups of " + std::to_string(expected) +
             " there");
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& entry = listed[i];
        const auto name = entry.path.substr(folder.size() + 1);
        const auto parts = backupNameParts(name);
        if (!entry.path.starts_with(folder + "/") || !parts || !written.contains(name))
            fail("listed " + entry.path + ", no backup there");
        if (entry.fileName != parts->fileName || entry.stamp != parts->stamp ||
            entry.sequence != parts->sequence || entry.size != written[name].size())
            fail("listed " + name + " with another file name, time, sequence or size");
        if (i > 0 && listed[i - 1].path == entry.path)
            fail("listed " + name + " twice");
        if (!entry.origin.empty()) {
            const auto record = written.find(name + std::string(kOrigin));
            if (record == written.end() ||
                std::string(record->second.begin(), record->second.end()) != entry.origin ||
                entry.origin != save.path || entry.size != save.bytes.size())
                fail("listed " + name + " as a copy of " + entry.origin);
        }
        if (i == 0)
            continue;
        const auto& newer = listed[i - 1];
        const bool byTime = newer.madeAt && entry.madeAt && *newer.madeAt != *entry.madeAt;
        if (byTime
                ? *newer.madeAt < *entry.madeAt
                : std::pair(newer.stamp, newer.sequence) < std::pair(entry.stamp, entry.sequence))
            fail("listed " + entry.path + " after " + newer.path + ", which is older");
    }

    // A backup of the game's save made now, with few kept. (Always of the one file name: the
    // program remembers every backup it made until it ends, so that it never removes one.)
    const auto fileName = backupFileName(fileNameOf(save.path));
    setBackupsKept(data[0] % 3 + 1);
    const auto made = backUpSave(
        gameFolder, fileName, save.bytes.size(),
        [&](std::uint64_t offset, std::span<std::uint8_t> out) {
            std::copy_n(save.bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(),
                        out.begin());
            return true;
        },
        save.path);
    setBackupsKept(kBackupsKept);
    if (made.error != BackupError::None)
        fail("no backup made");
    const auto* copy = files.find(made.path);
    const auto* record = files.find(made.path + std::string(kOrigin));
    if (!copy || *copy != save.bytes || !record ||
        std::string(record->begin(), record->end()) != save.path)
        fail("the backup just made, or its record, is not there whole");
    for (const auto& [name, bytes] : written) {
        if (const auto* now = files.find(folder + "/" + name)) {
            if (*now != bytes && folder + "/" + name != made.path + std::string(kOrigin))
                fail("making a backup of " + fileName + " changed " + name);
            continue;
        }
        // What a backup killed while writing its copy left, long ago.
        if (name.starts_with(kTemporaryPrefix) && madeLongAgo.contains(name))
            continue;
        auto backup = std::string_view(name);
        if (backup.ends_with(kOrigin))
            backup.remove_suffix(kOrigin.size());
        const auto parts = backupNameParts(backup);
        if (!parts || parts->fileName != fileName)
            fail("making a backup of " + fileName + " removed " + name);
    }
    return 0;
}
