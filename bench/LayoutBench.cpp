// Open and save of a whole save file of each game, each beside its floor in the same run:
//   open  — floor: open the file, read it whole in one read, close it;
//   save  — floor: the least an atomic save in place does: write a journal as large as the save's
//           (the pre- and post-image of what it writes) to a new file and flush it (fdatasync),
//           open the file, read it whole in one read, write the span from the first to the last
//           byte that the save changes in one write, flush it to the disk, close it, remove the
//           journal. The save itself goes through a session with its journal on (no backup).
// The ratio counter is the median, over the rounds, of subject time / floor time.

#include "bench/BenchSupport.h"
#include "bench/SaveImages.h"

#include "core/Journal.h"
#include "core/SaveFile.h"
#include "core/SaveImage.h"
#include "formats/FormatRegistry.h"
#include "formats/sidestory/SideStorySave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace navlore::bench {

namespace {

// How much of the working copy a timed save changes.
enum class Edit {
    Money,      // the money alone: one changed byte range
    OnePerPart, // one field in each part of the editor: the protagonist, a character, a ship, ...
    Everything, // every field the save writes
};

const char* editName(Edit edit)
{
    switch (edit) {
    case Edit::Money:
        return "money";
    case Edit::OnePerPart:
        return "one-per-part";
    case Edit::Everything:
        return "every-field";
    }
    return "";
}

// Two code page 949 names, so that a text field can change from one to the other.
std::string nameFor(int k)
{
    return k == 0 ? "\xB0\xA1\xB3\xAA" : "\xB4\xD9\xB6\xF3\xB8\xB6"; // "가나", "다라마"
}

// What the benchmarks add to a format of the registry: a name, a save image and an edit that sets
// the chosen fields to one of two value sets (k = 0 or 1); open and save are the format's load and
// save as the registry gives them. Saving set 0 over set 1 and back changes the same bytes each
// time.
struct Tm4Format {
    using Copy = Tm4WorkingCopy;
    static constexpr const char* name = "Tallomar4";
    static Bytes image() { return fullTm4Image(); }

    static void edit(Copy& c, Edit scope, int k)
    {
        c.m_lMoney = 100000 + k;
        if (scope == Edit::Money)
            return;
        c.m_strFirstName = nameFor(k);
        c.m_characters[5].abilities[0] = 50 + k;
        c.m_ships[0].durability = 300 + k;
        c.m_cities[3].commerce = 500 + k;
        c.m_items[7] = {k == 0 ? tm4::kItemNotOwned : tm4::kItemOwned, true};
        if (scope == Edit::OnePerPart)
            return;
        c.m_nPairFlag = k;
        c.m_strMiddleName = nameFor(k);
        c.m_strFamilyName = nameFor(1 - k);
        c.m_strFactionName = nameFor(k);
        for (auto& ch : c.m_characters) {
            for (int a = 0; a < tm4::kAbilityCount; ++a)
                ch.abilities[a] = 40 + a + k;
            for (int e = 0; e < tm4::kEquipmentCount; ++e)
                ch.equipment[e] = 10 + e + k;
            ch.mood = 20 + k;
        }
        for (int h = 0; h < c.m_nShipCount; ++h) {
            auto& ship = c.m_ships[static_cast<std::size_t>(h)];
            ship.sails = {10 + k, 11 + k, 12 + k};
            ship.cannon = 5 + k;
            ship.durability = 300 + h + k;
        }
        for (int i = 0; i < tm4::kCityCount; ++i) {
            auto& city = c.m_cities[i];
            city.commerce = 100 + i + k;
            city.commerceInvest = 5000 + i + k;
            city.armament = 200 + i + k;
            city.armamentInvest = 7000 + i + k;
            for (auto& share : city.shares)
                share = {k, 30 + k};
        }
        for (auto& item : c.m_items)
            item = {k == 0 ? tm4::kItemNotOwned : tm4::kItemOwned, true};
    }
};

struct Tm3Format {
    using Copy = Tm3SaveData;
    static constexpr const char* name = "Tallomar3";
    static Bytes image() { return fullTm3Image(); }

    static void edit(Copy& c, Edit scope, int k)
    {
        c.money = 30000 + k;
        if (scope == Edit::Money)
            return;
        c.name1 = nameFor(k);
        c.ships[0].crew = 40 + k;
        if (scope == Edit::OnePerPart)
            return;
        c.name2 = nameFor(1 - k);
        c.curYear = 1500 + k;
        c.curMonth = 3 + k;
        c.curDay = 10 + k;
        for (std::size_t i = 0; i < c.ability.size(); ++i)
            c.ability[i] = 60 + static_cast<int>(i) + k;
        for (std::size_t i = 0; i < c.skillLevel.size(); ++i)
            c.skillLevel[i] = 1 + static_cast<int>(i % 5) + k;
        c.fame = 2000 + k;
        c.notoriety = 100 + k;
        c.birthYear = 1480 + k;
        c.birthMonth = 5 + k;
        c.birthDay = 20 + k;
        c.savings = 9000 + k;
        c.debt = 10 + k;
        c.bloodType = k;
        c.nation = 1 + k;
        c.job = 2 + k;
        for (int s = 0; s < c.shipCount; ++s) {
            auto& ship = c.ships[static_cast<std::size_t>(s)];
            ship.crew = 40 + s + k;
            ship.propulsion = 10 + k;
            ship.maxPropulsion = 20 + k;
            ship.maxWeight = 300 + k;
            ship.maxCapacity = 400 + k;
            ship.durability = 50 + k;
            ship.maxDurability = 60 + k;
            ship.turrets = 4 + k;
            ship.maxTurrets = 8 + k;
            ship.cannon = 2 + k;
            ship.figurehead = 1 + k;
        }
    }
};

struct SideStoryFormat {
    using Copy = SideStorySave;
    static constexpr const char* name = "SideStory";
    static Bytes image() { return fullSideStoryImage(); }

    static void edit(Copy& c, Edit scope, int k)
    {
        c.money = 123456 + k;
        if (scope == Edit::Money)
            return;
        c.leadership = 70 + k;
        c.ships[0].touched = 1;
        c.ships[0].crew = 80 + k;
        if (scope == Edit::OnePerPart)
            return;
        c.seamanship = 71 + k;
        c.knowledge = 72 + k;
        c.charm = 73 + k;
        c.intuition = 74 + k;
        c.courage = 75 + k;
        c.swordsmanship = 76 + k;
        c.sailLevel = 5 + k;
        c.battleLevel = 6 + k;
        c.sailExp = 700 + k;
        c.battleExp = 800 + k;
        c.age = 25 + k;
        c.tradeFame = 1000 + k;
        c.pirateFame = 900 + k;
        c.adventureFame = 800 + k;
        c.learnAll = 0;
        for (auto& ship : c.ships) {
            ship.touched = 1;
            ship.crew = 80 + k;
            ship.durability = 40 + k;
            ship.maxDurability = 50 + k;
            ship.turning = 6 + k;
            ship.propulsion = 7 + k;
            ship.cannons = 8 + k;
            ship.cannonType = k;
            ship.maxCannons = 20 + k;
            ship.maxCrew = 90 + k;
            ship.maxCargo = 300 + k;
        }
        for (auto& type : c.shipTypes)
            type = {10 + k, 11 + k, 12 + k, 500 + k};
    }
};

// A format's hooks behind one face, with the id of its format in the registry.
struct Hooks {
    std::string_view id;
    const char* name;
    Bytes (*image)();
    void (*edit)(AnyWorkingCopy& copy, Edit scope, int k);
};

template <class Format> constexpr Hooks hooksOf(std::string_view id)
{
    return {id, Format::name, &Format::image, [](AnyWorkingCopy& copy, Edit scope, int k) {
                Format::edit(*copy.get<typename Format::Copy>(), scope, k);
            }};
}

const Hooks kHooks[] = {
    hooksOf<Tm4Format>("tm4"),
    hooksOf<Tm3Format>("tm3"),
    hooksOf<SideStoryFormat>("sidestory"),
};

// The floor of both benchmarks: one open, one read of the whole file, optionally one write of
// [span.offset, span.offset + span.length) from the bytes just read and the flush a save makes
// after its writes, one close.
bool floorAccess(const std::string& path, Bytes& buffer, ByteRange span, bool writable)
{
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::pread(fd, buffer.data(), buffer.size(), 0) == static_cast<ssize_t>(buffer.size());
    if (ok && span.length > 0)
        ok = ::pwrite(fd, buffer.data() + span.offset, span.length,
                      static_cast<off_t>(span.offset)) == static_cast<ssize_t>(span.length) &&
             ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The journal's part of the save floor: a new file of journal.size() bytes written in one write,
// flushed, closed; removed once the save is done (removeJournalFloor).
bool writeJournalFloor(const std::string& path, const Bytes& journal)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok =
        ::write(fd, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size()) &&
        ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void reportCounters(benchmark::State& state, const SideBySide& samples)
{
    state.counters["floor_us"] = samples.floorMedian() * 1e6;
    state.counters["op_us"] = samples.subjectMedian() * 1e6;
    state.counters["ratio"] = samples.ratio();
}

void benchOpen(benchmark::State& state, const SaveFormat& format, const Hooks& hooks)
{
    test::TempDir dir;
    const auto image = hooks.image();
    const auto path = dir.write("save", image);
    Bytes buffer(image.size());
    const auto copy = format.newWorkingCopy();
    SideBySide samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool floorOk = floorAccess(path, buffer, {}, false);
        const double floor = secondsSince(t0);
        const auto t1 = Clock::now();
        const auto error = copy->load(path);
        const double open = secondsSince(t1);
        if (!floorOk || error != FileError::None) {
            state.SkipWithError("the save could not be read");
            return;
        }
        benchmark::DoNotOptimize(*copy);
        samples.add(floor, open);
        state.SetIterationTime(open);
    }
    reportCounters(state, samples);
    state.counters["bytes"] = static_cast<double>(image.size());
}

void benchSave(benchmark::State& state, const SaveFormat& format, const Hooks& hooks, Edit scope)
{
    test::TempDir dir;
    const auto image = hooks.image();
    const auto path = dir.write("save", image);
    const auto base = format.newWorkingCopy();
    if (base->load(path) != FileError::None) {
        state.SkipWithError("the save could not be read");
        return;
    }
    const std::unique_ptr<AnyWorkingCopy> copies[2] = {base->clone(), base->clone()};
    hooks.edit(*copies[0], scope, 0);
    hooks.edit(*copies[1], scope, 1);
    // The journal goes to a data folder of the benchmark's own.
    test::TempUserFolders folders;
    // A save with its journal and no other step before its first write.
    SaveSession bare;
    bare.addJournal();

    // The bytes that go back and forth between the two value sets, and their span.
    // Each save checks the file against what the last save wrote: the copies pass that on.
    copies[1]->save(path, bare);
    const auto withSet1 = test::readFile(path);
    copies[0]->snapshot() = copies[1]->snapshot();
    copies[0]->save(path, bare);
    const auto withSet0 = test::readFile(path);
    const auto ranges = changedRanges(withSet0, withSet1);
    if (ranges.empty()) {
        state.SkipWithError("the edit changes nothing");
        return;
    }
    const ByteRange span{ranges.front().offset,
                         ranges.back().offset + ranges.back().length - ranges.front().offset};
    const auto written = rangesToWrite(withSet0, withSet1);
    const Bytes journal =
        encodeJournal(journalRecord(path, {}, withSet0.size(), withSet0, withSet1, written));
    const auto journalFloor = dir.path() + "/journal";

    Bytes buffer(image.size());
    SideBySide samples;
    int next = 1; // the file holds set 0
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool floorOk = writeJournalFloor(journalFloor, journal) &&
                             floorAccess(path, buffer, span, true) &&
                             ::unlink(journalFloor.c_str()) == 0;
        const double floor = secondsSince(t0);
        copies[next]->snapshot() = copies[1 - next]->snapshot();
        const auto t1 = Clock::now();
        const auto error = copies[next]->save(path, bare);
        const double save = secondsSince(t1);
        if (!floorOk || error != FileError::None) {
            state.SkipWithError("the save could not be written");
            return;
        }
        next = 1 - next;
        samples.add(floor, save);
        state.SetIterationTime(save);
    }
    reportCounters(state, samples);
    state.counters["ranges"] = static_cast<double>(ranges.size());
    state.counters["writes"] = static_cast<double>(written.size());
    state.counters["span"] = static_cast<double>(span.length);
}

// The benchmarks of every format in the registry; a format without hooks has none.
void registerFormats(SummaryReporter& reporter)
{
    for (const auto* each : saveFormats()) {
        const SaveFormat& format = *each;
        const Hooks* hooks = nullptr;
        for (const auto& known : kHooks) {
            if (known.id == format.id)
                hooks = &known;
        }
        if (!hooks) {
            std::fprintf(stderr, "no benchmark hooks for the format %s\n",
                         std::string(format.id).c_str());
            continue;
        }
        const std::string prefix = hooks->name;
        benchmark::RegisterBenchmark((prefix + "/open").c_str(), [&format,
                                                                  hooks](benchmark::State& state) {
            benchOpen(state, format, *hooks);
        })->UseManualTime();
        for (const auto scope : {Edit::Money, Edit::OnePerPart, Edit::Everything}) {
            benchmark::RegisterBenchmark((prefix + "/save/" + editName(scope)).c_str(),
                                         [&format, hooks, scope](benchmark::State& state) {
                                             benchSave(state, format, *hooks, scope);
                                         })
                ->UseManualTime();
        }
        reporter.expect(prefix + "/open", {"ratio", 2.0, "x"});
        reporter.expect(prefix + "/save/", {"ratio", 2.0, "x"});
    }
}

} // namespace

} // namespace navlore::bench

int main(int argc, char** argv)
{
    using namespace navlore::bench;
    SummaryReporter reporter;
    registerFormats(reporter);
    return runBenchmarks(argc, argv, reporter);
}
