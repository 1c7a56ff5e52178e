#pragma once

// The bytes a save may write, per save format: the one list that the fuzzers and the property
// tests hold every save against. Each list is built from the layout tables and from what a load of
// the file finds in it (the protagonist, the occupied ship slots), never from the editor's own
// decoding, so a fault in that decoding shows up as a write outside the list.

#include "platform/SaveImage.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace navlore::reliability {

enum class SaveFormat { Tallomar4, Tallomar3, SideStory };

std::string_view formatName(SaveFormat format); // "tm4", "tm3", "lateral"

// One field of a save file, named as a person would find it ("character 6 abilities").
struct WrittenField {
    std::string name;
    ByteRange range;
};

// Every field that a save of this file can write, whatever the person edits. Empty when a load
// refuses the file (too short, no protagonist): a refused file is never written.
std::vector<WrittenField> writtenFields(SaveFormat format, const Bytes& file);

// The bytes that a save writes over with other values even when nothing was edited: the text
// fill after the first zero byte of a name field and, in Tallomar 4, the header copies of the
// three names. Each entry comes with the bytes it must then hold.
struct Rewrite {
    std::size_t offset = 0;
    Bytes bytes;
};
std::vector<Rewrite> unavoidableRewrites(SaveFormat format, const Bytes& file);

// The file as a save with nothing edited must leave it.
Bytes savedWithoutEdits(SaveFormat format, const Bytes& file);

std::vector<ByteRange> rangesOf(const std::vector<WrittenField>& fields);

// Offsets where `after` differs from `before` outside every range of `allowed`, at most `limit`
// of them. A length change is reported as the offset of the first byte past the shorter file.
std::vector<std::size_t> changesOutside(const Bytes& before, const Bytes& after,
                                        const std::vector<ByteRange>& allowed,
                                        std::size_t limit = 16);

// The name of the field that holds offset, or "no field" (for messages).
std::string fieldAt(const std::vector<WrittenField>& fields, std::size_t offset);

} // namespace navlore::reliability
