// Fuzzes one save format's decoder and encoder alone (NAVLORE_FUZZ_FORMAT: "tm4", "tm3" or
// "sidestory"): any bytes of any length as the file's image. It aborts unless
//  - decode reads nothing past the image (the image holds exactly the input's bytes, so that
//    AddressSanitizer reports a read beyond them) and refuses an image shorter than the format's
//    saves as TooShort;
//  - the working copy decoded from an image, encoded back into that image, changes no byte at all
//    (nothing was edited);
//  - a working copy that holds other values (decoded from the image with the bytes of every field
//    a save may write shifted along by one), encoded into the image, changes no byte outside the
//    fields a save of either image may write (tests/support/SaveFields), nor the length; and when
//    encode refuses it (another protagonist), no byte at all;
//  - what that encode left decodes to a working copy that, encoded back, changes nothing again;
// and, for the inputs whose middle byte is a multiple of 32 (about one in 32: these go through
// the files in memory, many times the cost of the rest),
//  - the file (in memory) under a name of this game is taken for this game, by any editor; under
//    a name of no game it is taken for a game only when that game's decode takes it, and for this
//    game when this game's saves carry a mark and its decode takes it;
//  - loaded from that file, the working copy is what decode gives (or the same refusal), and saved
//    back with nothing edited it leaves the file as it was;
//  - the working copy with other values, saved into that file on a failing disk (the input's byte
//    a third of the way in chooses: a write that stops halfway, with later writes that work or
//    fail, a failing flush or close, an open for writing refused, another program holding the file,
//    failing reads, a failing copy, rename or folder flush of the backup or the journal), through the editors' save session with its backup and journal in memory, leaves the
//    file as encode leaves the image when the save succeeds, changed only inside the fields a save
//    writes when it says it was written in part, and else exactly as it was; every backup made
//    holds the file as it was, and a save that succeeded leaves no journal.

#include "fuzz/FuzzHarness.h"

#include "core/Backup.h"
#include "core/FileAccessMemory.h"
#include "core/Journal.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = NAVLORE_FUZZ_FORMAT "_format";

const SaveFormat& format()
{
    static const SaveFormat& f = *findSaveFormat(NAVLORE_FUZZ_FORMAT);
    return f;
}

void expectUnchanged(const Bytes& before, const Bytes& after, const char* what)
{
    if (before == after)
        return;
    const auto at = reliability::changesOutside(before, after, {}, 1);
    fuzz::failCheck(kFuzzer, std::string(what) + ": byte " +
                                 (at.empty() ? std::string("?") : std::to_string(at[0])) +
                                 " changed");
}

// The image with the bytes of `ranges` taken as one run and shifted along it by one: other values
// in every field a save writes, the rest of the file as it was.
Bytes shiftedFields(const Bytes& image, const std::vector<ByteRange>& ranges)
{
    Bytes run;
    for (const auto& r : ranges)
        run.insert(run.end(), image.begin() + static_cast<std::ptrdiff_t>(r.offset),
                   image.begin() + static_cast<std::ptrdiff_t>(r.offset + r.length));
    if (run.size() < 2)
        return image;
    std::rotate(run.begin(), run.begin() + 1, run.end());
    Bytes out = image;
    std::size_t at = 0;
    for (const auto& r : ranges) {
        std::copy_n(run.begin() + static_cast<std::ptrdiff_t>(at), r.length,
                    out.begin() + static_cast<std::ptrdiff_t>(r.offset));
        at += r.length;
    }
    return out;
}

// Where the file is kept in memory, under a name of this game.
std::string namedPath()
{
    std::string named(format().savedNames[0]);
    if (named.starts_with('*'))
        named = "savedat1" + named.substr(1);
    return "/saves/" + named;
}

// The faults of the disk that a save of the file meets, chosen by kind (0 to 15).
fuzz::MemoryFaults faultsOfKind(int kind)
{
    fuzz::MemoryFaults faults;
    switch (kind) {
    case 1: // a full disk: the first write stops halfway, the rest go through
        faults.writeStopsHalfway = 1;
        break;
    case 2: // a pulled stick: the first write stops halfway, nothing after it is written
        faults.writeStopsHalfway = 1;
        faults.laterWritesFail = true;
        break;
    case 3:
        faults.writeStopsHalfway = 2;
        faults.laterWritesFail = true;
        break;
    case 4:
        faults.flushFails = 1;
        break;
    case 5:
        faults.writeOpenFails = OpenFailure::ReadOnly;
        break;
    case 7:
        faults.readsFail = true;
        break;
    case 8: // the close after the writes (a network share that reports its error late)
        faults.closeFails = 1;
        break;
    case 9:
        faults.writeOpenFails = OpenFailure::AccessDenied;
        break;
    case 10:
        faults.writeOpenFails = OpenFailure::InUse;
        break;
    case 11: // the backup's copy, then its record, then the journal's copy
    case 12:
    case 13:
        faults.copyFails = kind - 10;
        break;
    case 14:
        faults.renameFails = 1 + kind % 2;
        break;
    case 15:
        faults.syncFails = 1;
        break;
    default: // 0: none; 6: another program holds the file
        break;
    }
    return faults;
}

// The working copy `edited` (values other than the file's) saved into the file on a failing disk;
// `expected` is the file as encode leaves it, `other` the image the values were decoded from.
void checkFailingSave(const Bytes& file, const AnyWorkingCopy& edited, const Bytes& expected,
                      const Bytes& other, const std::vector<ByteRange>& ranges)
{
    const int kind = file[file.size() / 3] % 16;
    MemoryFileAccess files;
    const auto named = namedPath();
    files.write(named, file);
    fuzz::FaultyMemoryAccess access(files, {});
    const auto loaded = format().newWorkingCopy();
    if (loaded->load(named) != FileError::None)
        fuzz::failCheck(kFuzzer, "a file that decodes refused by load");
    const auto saving = edited.clone();
    saving->snapshot() = loaded->snapshot();
    access.failFromNow(faultsOfKind(kind));
    std::unique_ptr<FileHandle> holder;
    if (kind == 6) {
        holder = files.open(named, FileAccessMode::ReadWrite);
        (void)holder->lockExclusive();
    }
    const auto saved = saving->save(named, saveSession());
    holder.reset();
    const auto* now = files.find(named);
    const auto what = "a save on a disk with faults of kind " + std::to_string(kind) + ", " +
                      std::to_string(static_cast<int>(saved)) + ": ";
    if (!now || now->size() != file.size())
        fuzz::failCheck(kFuzzer, what + "the file's length changed");
    if (saved == FileError::None) {
        if (*now != expected)
            fuzz::failCheck(kFuzzer, what + "the file is not as encode leaves it");
        if (kind == 2 || kind == 5 || kind == 6 || kind == 7 || kind == 9 || kind == 10)
            fuzz::failCheck(kFuzzer, what + "succeeded, yet nothing could be written");
    } else if (saved == FileError::PartlyWritten) {
        auto both = ranges;
        const auto otherRanges = reliability::writtenRanges(format(), other);
        both.insert(both.end(), otherRanges.begin(), otherRanges.end());
        if (!reliability::changesOutside(file, *now, both, 1).empty())
            fuzz::failCheck(kFuzzer, what + "changed bytes outside the fields a save writes");
    } else if (*now != file) {
        fuzz::failCheck(kFuzzer, what + "refused, yet the file changed");
    }
    const auto backups = backupFolder() + "/" + std::string(format().backupFolder);
    for (const auto& name : files.regularFiles(backups)) {
        const auto* copy = files.find(backups + "/" + name);
        if (name.ends_with(".bak") && (!copy || *copy != file))
            fuzz::failCheck(kFuzzer, what + "the backup " + name + " is not the file as it was");
    }
    if (saved == FileError::None && files.find(journalPath(*files.identity(named))))
        fuzz::failCheck(kFuzzer, what + "a journal left after the save succeeded");
}

// Which game the file is taken for, by its name and by its content.
void checkFormatOfFile(const Bytes& file, FileError decoded)
{
    MemoryFileAccess files;
    setFileAccess(&files);
    const auto named = namedPath();
    const std::string unnamed = "/saves/unknown.bin";
    files.write(named, file);
    files.write(unnamed, file);
    const auto* byName = formatOfAnyFile(named);
    const auto* byContent = formatOfAnyFile(unnamed);
    for (const auto* editing : saveFormats()) {
        if (formatOfFile(named, *editing) != &format())
            fuzz::failCheck(kFuzzer, "a file under a name of this game taken for another in the " +
                                         std::string(editing->id) + " editor");
        const auto* taken = formatOfFile(unnamed, *editing);
        if (taken && taken->newWorkingCopy()->decode(SaveImage(file)) != FileError::None)
            fuzz::failCheck(kFuzzer, "a file taken by its content for " + std::string(taken->id) +
                                         ", whose decode refuses it");
    }
    // Loaded, and saved back with nothing edited.
    const auto loaded = format().newWorkingCopy();
    const auto load = loaded->load(named);
    if (load != decoded)
        fuzz::failCheck(kFuzzer, "loaded as " + std::to_string(static_cast<int>(load)) +
                                     ", decoded as " + std::to_string(static_cast<int>(decoded)));
    if (load == FileError::None) {
        const auto saved = loaded->save(named, SaveSession{});
        const auto* now = files.find(named);
        if (saved != FileError::None || !now || *now != file)
            fuzz::failCheck(
                kFuzzer, "saved with nothing edited: " + std::to_string(static_cast<int>(saved)) +
                             (now && *now == file ? ", the file as it was" : ", the file changed"));
    }
    setFileAccess(nullptr);
    if (byName != &format())
        fuzz::failCheck(kFuzzer, "a file under a name of this game taken for another");
    if (byContent && byContent->newWorkingCopy()->decode(SaveImage(file)) != FileError::None)
        fuzz::failCheck(kFuzzer, "a file taken by its content for " + std::string(byContent->id) +
                                     ", whose decode refuses it");
    if (format().carriesMark && decoded == FileError::None && byContent != &format())
        fuzz::failCheck(kFuzzer, "a save of this game not taken for it by its content");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The backups and journals of the saves go to the files in memory.
    ::setenv("XDG_DATA_HOME", fuzz::kMemoryDataHome, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes file(data, data + size);
    const auto copy = format().newWorkingCopy();
    const auto decoded = copy->decode(SaveImage(file));
    if ((file.size() < format().minFileSize) != (decoded == FileError::TooShort))
        fuzz::failCheck(kFuzzer, "a " + std::to_string(file.size()) + "-byte image decoded as " +
                                     std::to_string(static_cast<int>(decoded)));
    const bool throughFiles = !file.empty() && file[file.size() / 2] % 32 == 0;
    if (throughFiles)
        checkFormatOfFile(file, decoded);
    if (decoded != FileError::None)
        return 0;

    SaveImage same(file);
    if (copy->encode(same) != FileError::None)
        fuzz::failCheck(kFuzzer, "the image just decoded refused by encode");
    expectUnchanged(file, same.bytes(), "encoded with nothing edited");

    // In the order of the file, as changesOutside walks them.
    auto ranges = reliability::writtenRanges(format(), file);
    std::sort(ranges.begin(), ranges.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
    const Bytes other = shiftedFields(file, ranges);
    const auto edited = format().newWorkingCopy();
    if (edited->decode(SaveImage(other)) != FileError::None)
        return 0;
    SaveImage image(file);
    if (edited->encode(image) != FileError::None) {
        expectUnchanged(file, image.bytes(), "a refused encode");
        return 0;
    }
    // The fields of the file first; those of the other image (other ship slots taken, say) only
    // when a byte outside the first changed.
    auto outside = reliability::changesOutside(file, image.bytes(), ranges, 1);
    if (!outside.empty()) {
        auto both = ranges;
        const auto otherRanges = reliability::writtenRanges(format(), other);
        both.insert(both.end(), otherRanges.begin(), otherRanges.end());
        outside = reliability::changesOutside(file, image.bytes(), both, 1);
    }
    if (!outside.empty())
        fuzz::failCheck(
            kFuzzer,
            "encoded with other values: byte " + std::to_string(outside[0]) + " changed, in " +
                reliability::fieldAt(reliability::writtenFields(format(), file), outside[0]));

    const auto again = format().newWorkingCopy();
    if (again->decode(image) != FileError::None)
        fuzz::failCheck(kFuzzer, "what encode wrote refused by decode");
    SaveImage twice = image;
    if (again->encode(twice) != FileError::None)
        fuzz::failCheck(kFuzzer, "what encode wrote refused by encode");
    expectUnchanged(image.bytes(), twice.bytes(), "encoded again with nothing edited");
    if (throughFiles)
        checkFailingSave(file, *edited, image.bytes(), other, ranges);
    return 0;
}
