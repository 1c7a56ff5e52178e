// The registry of save formats: what each format tells the player and the editors, and its
// operations behind the registry's one face, which must do what the format's own do.

#include "formats/FormatRegistry.h"

#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navlore {
namespace {

using test::facts;
using test::readFile;
using test::sameBytes;
using test::TempDir;

// The formats in the order of the editors' menu commands, each with what the tests know of it
// (the file layouts and the editors' messages, written out in tests/support/Formats.h).
TEST(FormatRegistryTest, EachFormatTellsWhatThePlayerSees)
{
    std::vector<std::string> ids;
    for (const auto* format : saveFormats()) {
        SCOPED_TRACE(std::string(format->id));
        ids.emplace_back(format->id);
        const auto& known = facts(*format);
        EXPECT_EQ(format->title, known.title);
        EXPECT_EQ(format->fileFilter, known.fileFilter);
        EXPECT_EQ(format->cannotOpen, known.cannotOpen);
        EXPECT_EQ(format->minFileSize, known.minFileSize);
        EXPECT_EQ(format->backupFolder, known.backupFolder);
        EXPECT_EQ(findSaveFormat(format->id), format);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"tm4", "tm3", "sidestory"}));
    EXPECT_EQ(findSaveFormat("tm5"), nullptr);
    // The formats' own constants are the registry's.
    EXPECT_EQ(tm4::kMinFileSize, tm4::kFormat.minFileSize);
    EXPECT_EQ(tm3::kMinFileSize, tm3::kFormat.minFileSize);
    EXPECT_EQ(sidestory::kMinFileSize, sidestory::kFormat.minFileSize);
}

// Per format: a save, an edit through the format's own working copy, and the same load, edit and
// save through the format's own operations.
struct Through {
    const char* id;
    Bytes (*file)();
    void (*edit)(AnyWorkingCopy& wc);
    FileError (*ownLoadEditSave)(const std::string& path);
};

void editTm4(Tm4WorkingCopy& wc)
{
    wc.m_lMoney = 4321;
    wc.m_ships[0].durability = 77;
}
void editTm3(Tm3SaveData& data)
{
    data.money = 4321;
    data.ships[1].crew = 77; // written only with the fleet
}
void editSideStory(SideStorySave& save)
{
    save.money = 4321;
    save.learnAll = 0;
}

const Through kThrough[] = {
    {"tm4", [] { return test::Tm4Image(5).ship(0, 3).bytes(); },
     [](AnyWorkingCopy& wc) { editTm4(*wc.get<Tm4WorkingCopy>()); },
     [](const std::string& path) {
         Tm4WorkingCopy wc;
         EXPECT_EQ(tm4::load(path, wc), FileError::None);
         editTm4(wc);
         return tm4::save(path, wc, SaveSession{});
     }},
    {"tm3", [] { return test::Tm3Image().protagonist().ship(0, 1, "A").ship(1, 2, "B").bytes(); },
     [](AnyWorkingCopy& wc) { editTm3(*wc.get<Tm3SaveData>()); },
     [](const std::string& path) {
         Tm3SaveData data;
         EXPECT_EQ(tm3::load(path, data), FileError::None);
         editTm3(data);
         return tm3::save(path, data, true, SaveSession{});
     }},
    {"sidestory", [] { return test::SideStoryImage::playing(Protagonist::Second).bytes(); },
     [](AnyWorkingCopy& wc) { editSideStory(*wc.get<SideStorySave>()); },
     [](const std::string& path) {
         SideStorySave save;
         EXPECT_EQ(ReadSideStorySave(path, save), FileError::None);
         editSideStory(save);
         return WriteSideStorySave(path, save, SaveSession{});
     }},
};

TEST(FormatRegistryTest, ASaveThroughTheRegistryIsTheFormatsOwn)
{
    ASSERT_EQ(std::size(kThrough), saveFormats().size());
    TempDir dir;
    for (const auto& c : kThrough) {
        SCOPED_TRACE(c.id);
        const auto* format = findSaveFormat(c.id);
        ASSERT_NE(format, nullptr);
        const auto file = c.file();
        const auto own = dir.write(std::string(c.id) + "-own", file);
        const auto registry = dir.write(std::string(c.id) + "-registry", file);

        ASSERT_EQ(c.ownLoadEditSave(own), FileError::None);
        auto wc = format->newWorkingCopy();
        EXPECT_EQ(&wc->format(), format);
        ASSERT_EQ(wc->load(registry), FileError::None);
        EXPECT_EQ(wc->snapshot().bytes, file);
        c.edit(*wc);
        SaveImage encoded(file);
        ASSERT_EQ(wc->encode(encoded), FileError::None);
        ASSERT_EQ(wc->save(registry, SaveSession{}), FileError::None);

        EXPECT_FALSE(sameBytes(file, readFile(own))) << "the edit wrote nothing";
        EXPECT_TRUE(sameBytes(readFile(own), readFile(registry)));
        EXPECT_TRUE(sameBytes(readFile(own), encoded.bytes()));
        EXPECT_EQ(wc->snapshot().bytes, readFile(registry));

        // A copy is a working copy of its own; the format's type is the only one it holds.
        const auto copy = wc->clone();
        copy->decode(SaveImage(file));
        SaveImage again(file);
        ASSERT_EQ(wc->encode(again), FileError::None);
        EXPECT_TRUE(sameBytes(encoded.bytes(), again.bytes())) << "the clone shares the copy";
        EXPECT_EQ(wc->get<Bytes>(), nullptr);
    }
}

} // namespace
} // namespace navlore
