/*
 * Works out which registered save format a file belongs to, from its lower-cased file name matched
 * against each format's savedNames, or from a format's carriesMark test on the file's first
 * minFileSize bytes. Formats are tried in registry order, and the first one that matches wins.
 * formatOfFile trusts the editor's own format by name, then looks for another format's mark, then
 * falls back on the name. formatOfAnyFile tries the name first and the mark second. gameOfSave
 * makes the same choice but reads through a handle that is already open, and it also checks the
 * file's length.
 */
#include "formats/FormatOfFile.h"

#include "core/SaveFile.h"
#include "core/UserData.h"
#include "formats/FormatRegistry.h"

#include <algorithm>

namespace navlore {

namespace {

// A pattern starting with '*' matches by suffix, so "*.tm4" fits "save1.tm4". Any other pattern
// must equal the whole name.
bool nameFits(std::string_view name, std::string_view pattern)
{
    if (pattern.starts_with('*'))
        return name.ends_with(pattern.substr(1));
    return name == pattern;
}

const SaveFormat* formatOfName(const std::string& path)
{
    const auto name = asciiLower(fileNameOf(path));
    for (const auto* format : saveFormats()) {
        if (std::any_of(format->savedNames.begin(), format->savedNames.end(),
                        [&name](std::string_view pattern) { return nameFits(name, pattern); }))
            return format;
    }
    return nullptr;
}

bool carriesMark(const std::string& path, const SaveFormat& format)
{
    if (!format.carriesMark)
        return false;
    // A read that reports any error counts as no mark, so an unreadable file never matches by
    // content.
    const auto read = readSaveImage(path, format.minFileSize);
    return read.error == FileError::None && format.carriesMark(read.image);
}

const SaveFormat* formatOfMark(const std::string& path, const SaveFormat* besides)
{
    for (const auto* format : saveFormats()) {
        if (format != besides && carriesMark(path, *format))
            return format;
    }
    return nullptr;
}

} // namespace

const SaveFormat* formatOfFile(const std::string& path, const SaveFormat& editing)
{
    const auto* byName = formatOfName(path);
    // Only the editor's own format is accepted on its name alone. For any other name, editing is
    // left out of the mark search so that a renamed copy of another game's save is still caught.
    if (byName == &editing)
        return byName;
    if (const auto* byMark = formatOfMark(path, &editing))
        return byMark;
    return byName;
}

const SaveFormat* formatOfAnyFile(const std::string& path)
{
    if (const auto* byName = formatOfName(path))
        return byName;
    return formatOfMark(path, nullptr);
}

std::string gameOfSave(const std::string& path, FileHandle& file, std::uint64_t length)
{
    // A format matched by name or by mark still yields empty when the file is too short for it.
    // For example, a length of 100 against a minFileSize of 17186 gives "".
    const auto fits = [length](const SaveFormat* format) {
        return format && length >= format->minFileSize ? std::string(format->backupFolder)
                                                       : std::string();
    };
    if (const auto* byName = formatOfName(path))
        return fits(byName);
    for (const auto* format : saveFormats()) {
        if (!format->carriesMark || length < format->minFileSize)
            continue;
        Bytes head(format->minFileSize);
        const auto got = file.readAt(0, head.data(), head.size());
        // A failed or short read skips this format and goes on to the next rather than ending the
        // search.
        if (got && *got == head.size() && format->carriesMark(SaveImage(std::move(head))))
            return fits(format);
    }
    return {};
}

std::string saveFileKind(const SaveFormat& format)
{
    return std::string(format.title) + " 세이브파일";
}

} // namespace navlore
