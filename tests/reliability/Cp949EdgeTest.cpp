// Names at the edges of code page 949 in every text field an editor shows: a two-byte character
// cut by the end of the field or of the text, bytes that are not code page 949 at all, and a name
// that fills the whole field. Each is shown as the bytes decode, and a save that does not edit it
// (here, one that saves typed money) writes it back exactly as it was.

#include "core/Cp949.h"
#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::sameBytes;
using test::TempDir;
using test::writeFile;

struct TextField {
    const SaveFormat& format;
    const char* name;
    int control;
    std::size_t offset;
    std::size_t width; // text width; the terminator byte lies at offset + width
};

const TextField kFields[] = {
    {tm4::kFormat, "first name", IDC_FIRST_NAME, 13871, 16},
    {tm4::kFormat, "middle name", IDC_MIDDLE_NAME, 13905, 16},
    {tm4::kFormat, "family name", IDC_FAMILY_NAME, 13888, 16},
    {tm4::kFormat, "faction name", IDC_FACTION_NAME, 13924, 18},
    {tm3::kFormat, "name 1", IDC_TM3_NAME1, 95, 18},
    {tm3::kFormat, "name 2", IDC_TM3_NAME2, 114, 18},
    {sidestory::kFormat, "name 1", IDC_LAT_NAME1, 6437, 12},
    {sidestory::kFormat, "name 2", IDC_LAT_NAME2, 6450, 12},
};

std::string hangul(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i % 2 ? "\xB0\xA1" : "\xC7\xD1"; // 가, 한
    return text;
}

// The text bytes of each case for a field of text width w, and whether a zero byte ends them
// inside the field.
struct EdgeCase {
    const char* what;
    std::string (*bytes)(std::size_t w);
};

const EdgeCase kCases[] = {
    // "a", then Hangul, then a lead byte as the field's last byte.
    {"lead byte as the field's last byte",
     [](std::size_t w) { return "a" + hangul(w / 2 - 1) + "\xB0"; }},
    // Hangul, then a lead byte that the text's zero byte cuts off.
    {"lead byte before the zero byte", [](std::size_t) { return hangul(2) + "\xC7"; }},
    // Bytes no code page 949 character is made of: 0x80 and 0xFF alone, a lead byte followed
    // by a digit, 0xFE alone.
    {"bytes that are not code page 949",
     [](std::size_t) {
         return std::string("A\x80"
                            "B\xFF\xC9"
                            "0\xFE");
     }},
    {"exactly the field's width", [](std::size_t w) { return hangul(w / 2); }},
};

TEST(Cp949EdgeTest, OddNamesAreShownAndWrittenBackUnchanged)
{
    TempDir dir;
    for (const auto& field : kFields) {
        for (const auto& edge : kCases) {
            SCOPED_TRACE(std::string(field.format.id) + " " + field.name + ": " + edge.what);
            Rng rng(99);
            Bytes file = generateSave(field.format, rng);
            const auto text = edge.bytes(field.width);
            ASSERT_LE(text.size(), field.width);
            std::copy(text.begin(), text.end(),
                      file.begin() + static_cast<std::ptrdiff_t>(field.offset));
            if (text.size() < field.width)
                file[field.offset + text.size()] = 0;
            else
                file[field.offset + field.width] = 'Z'; // a terminator byte that is not zero
            const auto path = dir.path() + "/" + facts(field.format).fileName;
            writeFile(path, file);

            EditorDriver editor(field.format);
            const bool opened = editor.open(path, [&](OpenEditor& e) {
                EXPECT_EQ(e.window.text(field.control), cp949::decode(text));
                ASSERT_TRUE(e.window.userType(editor.moneyControl(), "777"));
                e.save();
            });
            ASSERT_TRUE(opened);
            EXPECT_TRUE(editor.host.messages.empty());
            const auto saved = readFile(path);
            ASSERT_EQ(saved.size(), file.size());
            EXPECT_EQ(
                Bytes(saved.begin() + static_cast<std::ptrdiff_t>(field.offset),
                      saved.begin() + static_cast<std::ptrdiff_t>(field.offset + text.size())),
                Bytes(text.begin(), text.end()))
                << "the name's bytes were not written back as they were";
            EXPECT_TRUE(sameBytes(
                withRewrite(savedWithoutEdits(field.format, file), editor.moneyBytes(file, 777)),
                saved));
        }
    }
}

} // namespace
} // namespace navlore::reliability
