// Writes the seed corpora of the fuzzers: generated saves of each format, each followed by the
// choices of a person (see FuzzHarness.h), plus a few files the editors refuse and one save for
// each way of spoiling the file between Open and Save.
//
//   navlore_fuzz_seeds DIR [COUNT]   writes DIR/tm4, DIR/tm3 and DIR/lateral, COUNT saves each

#include "fuzz/FuzzHarness.h"
#include "tests/reliability/EditorSession.h"
#include "tests/reliability/SaveGenerators.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace navlore;
using namespace navlore::reliability;

// The file, then the person's choices; the first of them is `firstChoice` when given.
bool writeSeed(const std::filesystem::path& path, const Bytes& file, Rng& rng, int firstChoice = -1)
{
    Bytes seed = file;
    for (std::size_t i = 0; i < fuzz::kChoiceBytes; ++i)
        seed.push_back(static_cast<std::uint8_t>(rng.next()));
    if (firstChoice >= 0)
        seed[file.size()] = static_cast<std::uint8_t>(firstChoice);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.data()),
              static_cast<std::streamsize>(seed.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [COUNT]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int count = argc == 3 ? std::atoi(argv[2]) : 8;
    for (const auto* each : saveFormats()) {
        const auto& format = *each;
        const auto dir = root / std::string(format.id);
        std::filesystem::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            Rng rng(static_cast<std::uint64_t>(i) * 104729 + test::formatIndex(format));
            const Bytes save = generateSave(format, rng);
            bool ok = writeSeed(dir / ("save-" + std::to_string(i)), save, rng);
            if (i == 0) {
                // The same save cut short: the editor must refuse it.
                ok = ok && writeSeed(dir / "short", Bytes(save.begin(), save.begin() + 1000), rng);
                // The same save, spoiled on disk before the last save in each way there is.
                for (int kind = 1; kind < kSpoilKinds; ++kind) {
                    const auto spoil = static_cast<Spoil>(kind);
                    if (chooseSpoil(format, static_cast<std::uint32_t>(kind)) != spoil)
                        continue;
                    std::string name = std::string("spoil-") + spoilName(spoil);
                    for (auto& c : name)
                        c = c == ' ' ? '-' : c;
                    ok = ok && writeSeed(dir / name, save, rng, kind);
                }
            }
            if (!ok) {
                std::fprintf(stderr, "cannot write seeds under %s\n", dir.c_str());
                return 1;
            }
        }
    }
    return 0;
}
