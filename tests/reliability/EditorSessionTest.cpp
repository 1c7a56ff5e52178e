// The three editors as a person uses them, on generated saves: opening and saving with nothing
// edited, random work in the windows, and files the editors must refuse.

#include "tests/reliability/EditorSession.h"

#include "formats/sidestory/SideStorySave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace navlore::reliability {
namespace {

using test::readFile;
using test::TempDir;

class EditorSessionTest : public ::testing::TestWithParam<const SaveFormat*> {
protected:
    static std::string describe(const SessionResult& result)
    {
        std::string text;
        for (const auto& fault : result.faults)
            text += "\n  " + fault;
        return text;
    }

    TempDir dir;
};

// A person who only opens and saves: the file comes back as a save of the unedited working copy
// leaves it, byte for byte.
TEST_P(EditorSessionTest, OpenThenSaveRewritesOnlyWhatEverySaveRewrites)
{
    const auto& format = *GetParam();
    for (int seed = 0; seed < 40; ++seed) {
        Rng rng(static_cast<std::uint64_t>(seed) + 1000);
        const Bytes file = generateSave(format, rng);
        // No action but the last save, never on a spoiled file.
        const std::uint8_t justSave[] = {0xFF};
        ByteChoices choices(justSave, sizeof justSave);
        const auto result = runEditorSession(format, dir.path(), file, choices, 0);
        ASSERT_TRUE(result.accepted) << "seed " << seed;
        EXPECT_TRUE(result.faults.empty()) << "seed " << seed << describe(result);
        const auto fields = writtenFields(format, file);
        // The sessions check against the ranges alone, and name a field only for a fault.
        EXPECT_EQ(writtenRanges(format, file), rangesOf(fields)) << "seed " << seed;
        EXPECT_TRUE(test::sameBytes(
            savedWithoutEdits(format, file),
            readFile(dir.path() + "/" + std::string(facts(format).fileName)), fieldNames(fields)))
            << "seed " << seed;
    }
}

// Random people at work: whatever they type, pick and click, saves stay inside the fields of the
// format, keep the file's length, and a file spoiled on disk before a save is refused untouched.
TEST_P(EditorSessionTest, RandomPeopleTouchOnlyWrittenFields)
{
    const auto& format = *GetParam();
    int accepted = 0, tampered = 0;
    for (int seed = 0; seed < 30; ++seed) {
        Rng rng(static_cast<std::uint64_t>(seed) + 5000);
        const Bytes file = generateSave(format, rng);
        RngChoices choices(static_cast<std::uint64_t>(seed));
        const auto result = runEditorSession(format, dir.path(), file, choices, 40);
        accepted += result.accepted;
        tampered += result.tampered;
        EXPECT_TRUE(result.faults.empty()) << "seed " << seed << describe(result);
    }
    EXPECT_EQ(accepted, 30);
    EXPECT_GT(tampered, 0);
}

// Another program at work on the file between Open and Save, in each way a session knows: changed
// in place, replaced by a copy of the same bytes, relinked to another slot's copy, cut short. The
// save writes nothing and says that the file changed.
TEST_P(EditorSessionTest, SaveRefusesAFileSpoiledSinceOpen)
{
    const auto& format = *GetParam();
    Rng rng(91);
    const Bytes file = generateSave(format, rng);
    for (int kind = 1; kind < kSpoilKinds; ++kind) {
        const auto spoil = static_cast<Spoil>(kind);
        if (chooseSpoil(format, static_cast<std::uint32_t>(kind)) != spoil)
            continue;
        // The spoil, then no action: open, spoil, save.
        const std::uint8_t choice[] = {static_cast<std::uint8_t>(kind)};
        ByteChoices choices(choice, sizeof choice);
        const auto result = runEditorSession(format, dir.path(), file, choices, 0);
        EXPECT_TRUE(result.accepted && result.tampered) << spoilName(spoil);
        EXPECT_TRUE(result.faults.empty()) << spoilName(spoil) << describe(result);
    }
}

// The fuzzers keep the save and its backups in memory. Every kind of session, a file taken or
// refused, spoiled in each way or not at all, with random work and saves, ends in memory exactly as
// it ends on the disk: the same messages, the same bytes left, the same checks passed.
TEST_P(EditorSessionTest, SessionsInMemoryEndAsOnTheDisk)
{
    const auto& format = *GetParam();
    Rng rng(123);
    const Bytes valid = generateSave(format, rng);
    const Bytes tooShort(valid.begin(), valid.begin() + 100);
    std::set<Spoil> spoiled;
    for (const Bytes* file : {&valid, &tooShort}) {
        for (int kind = 0; kind < kSpoilKinds + 1; ++kind) {
            for (std::uint64_t seed = 0; seed < 3; ++seed) {
                Bytes choiceBytes(96);
                Rng choiceRng(seed * 31 + static_cast<std::uint64_t>(kind));
                for (auto& b : choiceBytes)
                    b = static_cast<std::uint8_t>(choiceRng.next());
                choiceBytes[0] = static_cast<std::uint8_t>(kind); // kSpoilKinds: not spoiled
                const auto where =
                    std::string(spoilName(chooseSpoil(format, static_cast<std::uint32_t>(kind)))) +
                    ", seed " + std::to_string(seed) + (file == &valid ? "" : ", short file");

                ByteChoices diskChoices(choiceBytes.data(), choiceBytes.size());
                const auto onDisk = runEditorSession(format, dir.path(), *file, diskChoices);
                SessionResult inMemory;
                {
                    MemorySessionFiles memory;
                    ByteChoices memoryChoices(choiceBytes.data(), choiceBytes.size());
                    inMemory = runEditorSession(format, memory, dir.path(), *file, memoryChoices);
                }
                EXPECT_TRUE(onDisk.faults.empty()) << where << describe(onDisk);
                EXPECT_TRUE(inMemory.faults.empty()) << where << describe(inMemory);
                std::string differ;
                for (const auto& line : differences(inMemory, onDisk))
                    differ += "\n  " + line;
                EXPECT_TRUE(differ.empty()) << where << differ;
                EXPECT_EQ(inMemory.accepted, file == &valid) << where;
                if (inMemory.tampered)
                    spoiled.insert(inMemory.spoil);
            }
        }
    }
    // Each way of spoiling the file was reached in memory.
    for (int kind = 1; kind < kSpoilKinds; ++kind) {
        const auto spoil = chooseSpoil(format, static_cast<std::uint32_t>(kind));
        EXPECT_TRUE(spoil == Spoil::None || spoiled.contains(spoil)) << spoilName(spoil);
    }
}

// Files the editor must refuse, each left as it was with a message: empty, one byte short of the
// shortest save, and (where the format tells its protagonist) a save whose protagonist is unknown.
TEST_P(EditorSessionTest, RefusedFilesStayUntouched)
{
    const auto& format = *GetParam();
    Rng rng(77);
    const Bytes valid = generateSave(format, rng);
    std::vector<Bytes> refused{Bytes{}, Bytes(valid.begin(), valid.begin() + 100)};
    Bytes cut = valid;
    cut.resize(facts(format).minFileSize - 1);
    refused.push_back(cut);
    if (format != tm3::kFormat) {
        Bytes unknown = valid;
        if (format == tm4::kFormat) {
            unknown[20] = 0x00;
            unknown[21] = 0x9B;
        } else {
            // Both fame blocks in use.
            unknown[6471] = unknown[6485] = 1;
        }
        refused.push_back(unknown);
    }
    for (std::size_t i = 0; i < refused.size(); ++i) {
        RngChoices choices(i);
        const auto result = runEditorSession(format, dir.path(), refused[i], choices);
        EXPECT_FALSE(result.accepted) << "file " << i;
        EXPECT_TRUE(result.faults.empty()) << "file " << i << describe(result);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorSessionTest, ::testing::ValuesIn(saveFormats()),
                         test::FormatName());

} // namespace
} // namespace navlore::reliability
