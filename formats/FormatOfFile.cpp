#include "formats/FormatOfFile.h"

#include "core/SaveFile.h"
#include "core/UserData.h"
#include "formats/FormatRegistry.h"

#include <algorithm>

namespace navlore {

namespace {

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

std::string saveFileKind(const SaveFormat& format)
{
    return std::string(format.title) + " 세이브파일";
}

} // namespace navlore
