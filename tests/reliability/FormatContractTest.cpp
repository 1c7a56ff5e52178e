// The four operations of every save format and their one failure contract, run over the three
// formats: a refused decode or load leaves the working copy as it was, a refused encode the image,
// a refused save the file; nothing is ever created.

#include "tests/support/ByteAssertions.h"
#include "tests/support/FormatOps.h"
#include "tests/support/LateralFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace navlore::test {
namespace {

namespace fs = std::filesystem;

// Per format: a save the editor takes, one whose protagonist cannot be told (when the format has
// protagonists), and an edit of the working copy that a save writes.
template <class WorkingCopy> struct Sample;
template <> struct Sample<Tm4WorkingCopy> {
    static Bytes save() { return Tm4Image(2).ship(0, 1).bytes(); }
    static std::optional<Bytes> noProtagonist() { return Tm4Image(0).signature(0, 0).bytes(); }
    static void edit(Tm4WorkingCopy& wc)
    {
        wc.m_lMoney = 1;
        wc.m_strFirstName = "x";
    }
};
template <> struct Sample<Tm3SaveData> {
    static Bytes save() { return Tm3Image().protagonist().ship(0, 1, "A").bytes(); }
    static std::optional<Bytes> noProtagonist() { return std::nullopt; }
    static void edit(Tm3SaveData& data)
    {
        data.money = 1;
        data.ships[0].crew = 1;
    }
};
template <> struct Sample<SideStorySave> {
    static Bytes save() { return LateralImage::playing(Protagonist::First).bytes(); }
    static std::optional<Bytes> noProtagonist()
    {
        return LateralImage().u8(latfile::kRecordFirst, 99).bytes(); // no fame, marker 0
    }
    static void edit(SideStorySave& save)
    {
        save.leadership = 1;
        save.learnAll = 0;
    }
};

template <class WorkingCopy> class FormatContractTest : public ::testing::Test {
protected:
    using Format = FormatOf<WorkingCopy>;
    using Data = Sample<WorkingCopy>;

    // The sample save loaded and edited.
    WorkingCopy editedCopy(const std::string& path)
    {
        WorkingCopy wc{};
        EXPECT_EQ(anyFormat::load(path, wc), FileError::None);
        Data::edit(wc);
        return wc;
    }
    // What the working copy holds, as the bytes it encodes onto the sample save.
    static Bytes encoded(const WorkingCopy& wc)
    {
        SaveImage image(Data::save());
        EXPECT_EQ(anyFormat::encode(wc, image), FileError::None);
        return image.bytes();
    }
    std::string fileName() const { return facts(Format::format).fileName; }

    TempDir m_dir;
};

using WorkingCopies = ::testing::Types<Tm4WorkingCopy, Tm3SaveData, SideStorySave>;
class FormatNames {
public:
    template <class T> static std::string GetName(int) { return facts(FormatOf<T>::format).name; }
};
TYPED_TEST_SUITE(FormatContractTest, WorkingCopies, FormatNames);

TYPED_TEST(FormatContractTest, TheSmallestFileIsTheLayouts)
{
    using Format = typename TestFixture::Format;
    EXPECT_EQ(Format::minFileSize, facts(Format::format).minFileSize);
    auto exact = TestFixture::Data::save();
    exact.resize(facts(Format::format).minFileSize);
    TypeParam wc{};
    EXPECT_EQ(anyFormat::load(this->m_dir.write(this->fileName(), exact), wc), FileError::None);
}

TYPED_TEST(FormatContractTest, ARefusedLoadOrDecodeLeavesTheWorkingCopy)
{
    auto wc = this->editedCopy(this->m_dir.write(this->fileName(), TestFixture::Data::save()));
    const auto before = TestFixture::encoded(wc);

    auto shortFile = TestFixture::Data::save();
    shortFile.pop_back();
    struct Case {
        std::string what, path;
        FileError error;
    };
    std::vector<Case> cases = {
        {"missing", this->m_dir.path() + "/missing", FileError::CannotRead},
        {"a folder", this->m_dir.path(), FileError::CannotRead},
        {"one byte short", this->m_dir.write("short", shortFile), FileError::TooShort},
    };
    if (const auto none = TestFixture::Data::noProtagonist())
        cases.push_back(
            {"no protagonist", this->m_dir.write("none", *none), FileError::UnknownVariant});
    for (const auto& c : cases) {
        EXPECT_EQ(anyFormat::load(c.path, wc), c.error) << c.what;
        EXPECT_TRUE(sameBytes(before, TestFixture::encoded(wc))) << c.what;
    }
    EXPECT_EQ(anyFormat::decode(SaveImage(shortFile), wc), FileError::TooShort);
    if (const auto none = TestFixture::Data::noProtagonist())
        EXPECT_EQ(anyFormat::decode(SaveImage(*none), wc), FileError::UnknownVariant);
    EXPECT_TRUE(sameBytes(before, TestFixture::encoded(wc)));
    EXPECT_FALSE(fs::exists(this->m_dir.path() + "/missing"));
}

TYPED_TEST(FormatContractTest, ARefusedEncodeLeavesTheImage)
{
    auto wc = this->editedCopy(this->m_dir.write(this->fileName(), TestFixture::Data::save()));
    auto shortFile = TestFixture::Data::save();
    shortFile.pop_back();
    SaveImage image(shortFile);
    EXPECT_EQ(anyFormat::encode(wc, image), FileError::TooShort);
    EXPECT_TRUE(sameBytes(shortFile, image.bytes()));
}

TYPED_TEST(FormatContractTest, ARefusedSaveWritesNothing)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path, const Bytes& file);
        FileError error;
    };
    const Case cases[] = {
        {"removed", [](const std::string& path, const Bytes&) { fs::remove(path); },
         FileError::CannotWrite},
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
             other[other.size() / 2] ^= 0xFF;
             fs::remove(path);
             writeFile(path, other);
         },
         FileError::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = TestFixture::Data::save();
        const auto path = this->m_dir.write(this->fileName(), file);
        auto wc = this->editedCopy(path);
        c.spoil(path, file);
        const auto spoiled = fs::is_regular_file(path) ? readFile(path) : Bytes{};
        EXPECT_EQ(anyFormat::save(path, wc), c.error);
        EXPECT_EQ(fs::is_regular_file(path), !spoiled.empty()) << "the save created the file";
        if (!spoiled.empty()) {
            EXPECT_TRUE(sameBytes(spoiled, readFile(path)));
        }
        fs::remove_all(path);
    }
}

} // namespace
} // namespace navlore::test
