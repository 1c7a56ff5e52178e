#pragma once

// The bytes a save may write, per save format: the one list that the fuzzers and the property
// tests hold every save against, and the file that a save with nothing edited leaves. Each is built
// from the file layouts written out in tests/support and from what the file holds (the
// protagonist, the occupied ship slots), never from the editors' own tables or decoding, so a
// fault in those shows up as a write outside the list or as a byte that differs.

#include "core/SaveImage.h"
#include "tests/support/Formats.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace navlore::reliability {

using test::facts;

// One field of a save file, named as a person would find it ("character 6 abilities").
struct WrittenField {
    std::string name;
    ByteRange range;
};

// Every field that a save of this file can write, whatever the person edits. Empty when a load
// refuses the file (too short, no protagonist): a refused file is never written.
std::vector<WrittenField> writtenFields(const SaveFormat& format, const Bytes& file);
// The ranges of writtenFields(format, file), in the same order, without building their names.
std::vector<ByteRange> writtenRanges(const SaveFormat& format, const Bytes& file);

// A change of bytes at offset, for tests that build the file a save must leave.
struct Rewrite {
    std::size_t offset = 0;
    Bytes bytes;
};

// The file as a save with nothing edited must leave it: the file itself, byte for byte.
Bytes savedWithoutEdits(const SaveFormat& format, const Bytes& file);

std::vector<ByteRange> rangesOf(const std::vector<WrittenField>& fields);

// Offsets where `after` differs from `before` outside every range of `allowed`, at most `limit`
// of them. A length change is reported as the offset of the first byte past the shorter file.
std::vector<std::size_t> changesOutside(const Bytes& before, const Bytes& after,
                                        const std::vector<ByteRange>& allowed,
                                        std::size_t limit = 16);

// The name of the field that holds offset, or "no field" (for messages).
std::string fieldAt(const std::vector<WrittenField>& fields, std::size_t offset);
// fieldAt over `fields`, for test::sameBytes; `fields` must outlive the result.
inline auto fieldNames(const std::vector<WrittenField>& fields)
{
    return [&fields](std::size_t offset) { return fieldAt(fields, offset); };
}

} // namespace navlore::reliability
