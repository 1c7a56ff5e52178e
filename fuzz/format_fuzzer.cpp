// Fuzzes one save format's decoder and encoder alone (NAVLORE_FUZZ_FORMAT: "tm4", "tm3" or
// "lateral"): any bytes of any length as the file's image. It aborts unless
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
// and, for the inputs whose middle byte is a multiple of 8 (about one in eight: these go through
// the files in memory, several times the cost of the rest),
//  - the file (in memory) under a name of this game is taken for this game, by any editor; under
//    a name of no game it is taken for a game only when that game's decode takes it, and for this
//    game when this game's saves carry a mark and its decode takes it;
//  - loaded from that file, the working copy is what decode gives (or the same refusal), and saved
//    back with nothing edited it leaves the file as it was.

#include "fuzz/FuzzHarness.h"

#include "core/FileAccessMemory.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"

#include <algorithm>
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

// Which game the file is taken for, by its name and by its content.
void checkFormatOfFile(const Bytes& file, FileError decoded)
{
    MemoryFileAccess files;
    setFileAccess(&files);
    std::string named(format().savedNames[0]);
    if (named.starts_with('*'))
        named = "savedat1" + named.substr(1);
    named = "/saves/" + named;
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
            fuzz::failCheck(kFuzzer, "saved with nothing edited: " +
                                         std::to_string(static_cast<int>(saved)) +
                                         (now && *now == file ? ", the file as it was"
                                                              : ", the file changed"));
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes file(data, data + size);
    const auto copy = format().newWorkingCopy();
    const auto decoded = copy->decode(SaveImage(file));
    if ((file.size() < format().minFileSize) != (decoded == FileError::TooShort))
        fuzz::failCheck(kFuzzer, "a " + std::to_string(file.size()) + "-byte image decoded as " +
                                     std::to_string(static_cast<int>(decoded)));
    if (!file.empty() && file[file.size() / 2] % 8 == 0)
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
        fuzz::failCheck(kFuzzer, "encoded with other values: byte " + std::to_string(outside[0]) +
                                     " changed, in " +
                                     reliability::fieldAt(reliability::writtenFields(format(), file),
                                                          outside[0]));

    const auto again = format().newWorkingCopy();
    if (again->decode(image) != FileError::None)
        fuzz::failCheck(kFuzzer, "what encode wrote refused by decode");
    SaveImage twice = image;
    if (again->encode(twice) != FileError::None)
        fuzz::failCheck(kFuzzer, "what encode wrote refused by encode");
    expectUnchanged(image.bytes(), twice.bytes(), "encoded again with nothing edited");
    return 0;
}
