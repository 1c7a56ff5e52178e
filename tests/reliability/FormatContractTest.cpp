// The four operations of every save format and their one failure contract, run over every format
// in the registry: a refused decode or load leaves the working copy as it was, a refused encode the
// image, a refused save the file; nothing is ever created.

#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace navlore::test {
namespace {

namespace fs = std::filesystem;

// Per format: a save the editor takes, one whose protagonist cannot be told (when the format has
// protagonists), and an edit of the working copy that a save writes.
struct Sample {
    // Matched against format().id by the fixture's constructor; a registered format with no entry
    // here makes the constructor throw out_of_range, failing every test of that format.
    const char* id;
    Bytes (*save)();
    // Returns nullopt for a format without protagonists, as tm3 does here; the refused-load test
    // then skips its UnknownVariant cases.
    std::optional<Bytes> (*noProtagonist)();
    void (*edit)(AnyWorkingCopy& wc);
};

const Sample kSamples[] = {
    {"tm4", [] { return Tm4Image(2).ship(0, 1).bytes(); },
     []() -> std::optional<Bytes> { return Tm4Image(0).signature(0, 0).bytes(); },
     [](AnyWorkingCopy& wc) {
         // The edit dereferences the typed view, so it relies on the working copy being of this
         // entry's format, which the constructor ensures by pairing on id.
         auto& copy = *wc.get<Tm4WorkingCopy>();
         copy.m_lMoney = 1;
         copy.m_strFirstName = "x";
     }},
    {"tm3", [] { return Tm3Image().protagonist().ship(0, 1, "A").bytes(); },
     []() -> std::optional<Bytes> { return std::nullopt; },
     [](AnyWorkingCopy& wc) {
         auto& data = *wc.get<Tm3SaveData>();
         data.money = 1;
         data.ships[0].crew = 1;
     }},
    {"sidestory", [] { return SideStoryImage::playing(Protagonist::First).bytes(); },
     []() -> std::optional<Bytes> {
         return SideStoryImage().u8(latfile::kRecordFirst, 99).bytes(); // no fame, marker 0
     },
     [](AnyWorkingCopy& wc) {
         auto& save = *wc.get<SideStorySave>();
         save.leadership = 1;
         save.learnAll = 0;
     }},
};

class FormatContractTest : public ::testing::TestWithParam<const SaveFormat*> {
protected:
    FormatContractTest()
    {
        // There is no break, so if two entries shared an id the last one would be used.
        for (const auto& sample : kSamples) {
            if (format().id == sample.id)
                m_sample = &sample;
        }
        if (!m_sample)
            throw std::out_of_range("no sample save of " + std::string(format().id));
    }

    // GetParam is static in TestWithParam, which lets format() be static too.
    static const SaveFormat& format() { return *GetParam(); }
    const Sample& sample() const { return *m_sample; }

    // The sample save loaded and edited.
    std::unique_ptr<AnyWorkingCopy> editedCopy(const std::string& path)
    {
        auto wc = format().newWorkingCopy();
        // EXPECT rather than ASSERT: a failed load still returns the copy, and the edit is applied
        // to whatever it holds.
        EXPECT_EQ(wc->load(path), FileError::None);
        sample().edit(*wc);
        return wc;
    }
    // What the working copy holds, as the bytes it encodes onto the sample save.
    Bytes encoded(const AnyWorkingCopy& wc) const
    {
        // Encoding onto a fresh copy of the sample save each time means two calls on an unchanged
        // working copy give equal bytes, so a before/after comparison shows any change made by a
        // refused call.
        SaveImage image(sample().save());
        EXPECT_EQ(wc.encode(image), FileError::None);
        return image.bytes();
    }
    std::string fileName() const { return facts(format()).fileName; }

    TempDir m_dir;

private:
    const Sample* m_sample = nullptr;
};

TEST_P(FormatContractTest, TheSmallestFileIsTheLayouts)
{
    auto exact = sample().save();
    // If the sample save is shorter than minFileSize, resize pads it with zero bytes; if longer,
    // it truncates. Either way the exact-size file must load, and the same file less one byte must
    // be TooShort.
    exact.resize(facts(format()).minFileSize);
    auto wc = format().newWorkingCopy();
    EXPECT_EQ(wc->load(m_dir.write(fileName(), exact)), FileError::None);
    exact.pop_back();
    EXPECT_EQ(wc->load(m_dir.write(fileName(), exact)), FileError::TooShort);
}

TEST_P(FormatContractTest, ARefusedLoadOrDecodeLeavesTheWorkingCopy)
{
    auto wc = editedCopy(m_dir.write(fileName(), sample().save()));
    const auto before = encoded(*wc);
    // Taken before any refused load, so each case below can check that the snapshot a later save
    // compares against has not moved.
    const auto snapshot = wc->snapshot();

    auto shortFile = sample().save();
    shortFile.pop_back();
    struct Case {
        std::string what, path;
        FileError error;
    };
    // The folder case passes the temp directory itself; reading a directory is expected to fail as
    // CannotRead, the same as a missing path.
    std::vector<Case> cases = {
        {"missing", m_dir.path() + "/missing", FileError::CannotRead},
        {"a folder", m_dir.path(), FileError::CannotRead},
        {"one byte short", m_dir.write("short", shortFile), FileError::TooShort},
    };
    if (const auto none = sample().noProtagonist())
        cases.push_back({"no protagonist", m_dir.write("none", *none), FileError::UnknownVariant});
    for (const auto& c : cases) {
        EXPECT_EQ(wc->load(c.path), c.error) << c.what;
        EXPECT_TRUE(sameBytes(before, encoded(*wc))) << c.what;
        // The file it was read from is still the one a save checks against.
        EXPECT_TRUE(wc->snapshot() == snapshot) << c.what;
    }
    // Decode gets the same contract as load, checked on the same edited copy after all the refused
    // loads.
    EXPECT_EQ(wc->decode(SaveImage(shortFile)), FileError::TooShort);
    if (const auto none = sample().noProtagonist()) {
        EXPECT_EQ(wc->decode(SaveImage(*none)), FileError::UnknownVariant);
    }
    EXPECT_TRUE(sameBytes(before, encoded(*wc)));
    // A refused load of a missing path must not create it.
    EXPECT_FALSE(fs::exists(m_dir.path() + "/missing"));
}

TEST_P(FormatContractTest, ARefusedEncodeLeavesTheImage)
{
    auto wc = editedCopy(m_dir.write(fileName(), sample().save()));
    auto shortFile = sample().save();
    shortFile.pop_back();
    // The image is one byte short of the layout, so encode must refuse with TooShort and leave the
    // image's bytes equal to shortFile.
    SaveImage image(shortFile);
    EXPECT_EQ(wc->encode(image), FileError::TooShort);
    EXPECT_TRUE(sameBytes(shortFile, image.bytes()));
}

TEST_P(FormatContractTest, ARefusedSaveWritesNothing)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path, const Bytes& file);
        FileError error;
    };
    // Each case spoils the file between load and save in a different way; a cut or replaced file
    // gives Changed, a removed one Missing, a folder CannotWrite.
    const Case cases[] = {
        {"removed", [](const std::string& path, const Bytes&) { fs::remove(path); },
         FileError::Missing},
        {"replaced by a folder",
         [](const std::string& path, const Bytes&) {
             fs::remove(path);
             fs::create_directory(path);
         },
         FileError::CannotWrite},
        {"cut one byte short",
         [](const std::string& path, const Bytes& file) { fs::resize_file(path, file.size() - 1); },
         FileError::Changed},
        {"replaced by another file",
         [](const std::string& path, const Bytes& file) {
             auto other = file;
             // The file keeps its size while one byte differs; for a 100-byte file, byte 50 has
             // every bit flipped.
             other[other.size() / 2] ^= 0xFF;
             fs::remove(path);
             writeFile(path, other);
         },
         FileError::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = sample().save();
        const auto path = m_dir.write(fileName(), file);
        auto wc = editedCopy(path);
        c.spoil(path, file);
        // An empty result stands for no regular file at the path (the removed and folder cases);
        // the check below then requires that the save did not create one.
        const auto spoiled = fs::is_regular_file(path) ? readFile(path) : Bytes{};
        EXPECT_EQ(wc->save(path, SaveSession{}), c.error);
        EXPECT_EQ(fs::is_regular_file(path), !spoiled.empty()) << "the save created the file";
        if (!spoiled.empty()) {
            EXPECT_TRUE(sameBytes(spoiled, readFile(path)));
        }
        // remove_all because the folder case leaves a directory, and the next case writes a fresh
        // file at the same path.
        fs::remove_all(path);
    }
}

// One instantiation per registered format, each test named by FormatName.
INSTANTIATE_TEST_SUITE_P(Formats, FormatContractTest, ::testing::ValuesIn(saveFormats()),
                         FormatName());

} // namespace
} // namespace navlore::test
