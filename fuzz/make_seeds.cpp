// Writes the seed corpora of the fuzzers, one folder each under DIR, named as the fuzzer:
//  - tm4, tm3, sidestory: generated saves of each format, each followed by the choices of a person
//    (see FuzzHarness.h), plus a few files the editors refuse and one save for each way of
//    spoiling the file between Open and Save;
//  - tm4_format, tm3_format, sidestory_format: the same saves alone, one cut short, one longer;
//  - journal: journals of saves of journalSave() stopped at each step, put back, finished, its
//    save changed since, damaged, of the earlier version, resolved at an Open or at the start;
//  - names, settings, settings_file, script, backups, cp949: files of each kind as the program
//    writes them or a person would, and a few it refuses.
//
//   navlore_fuzz_seeds DIR [COUNT]   COUNT saves of each format (8 unless given)

#include "fuzz/FuzzHarness.h"

#include "core/Cp949.h"
#include "core/FileAccessMemory.h"
#include "core/Journal.h"
#include "core/SaveFile.h"
#include "core/Settings.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"
#include "res/resource.h"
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

bool writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    return writeFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The fuzzer's folder under root, made.
std::filesystem::path folderOf(const std::filesystem::path& root, std::string_view fuzzer)
{
    const auto dir = root / std::string(fuzzer);
    std::filesystem::create_directories(dir);
    return dir;
}

// The decoder and encoder of each format: the generated saves, one cut short, one longer.
bool writeFormatSeeds(const std::filesystem::path& root, const SaveFormat& format, int count)
{
    const auto dir = folderOf(root, std::string(format.id) + "_format");
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        Rng rng(static_cast<std::uint64_t>(i) * 7919 + test::formatIndex(format));
        Bytes save = generateSave(format, rng);
        ok = ok && writeFile(dir / ("save-" + std::to_string(i)), save);
        if (i == 0) {
            // Through the files in memory (the middle byte a multiple of 32), on each failing disk
            // (the byte a third of the way in): see format_fuzzer.cpp.
            for (std::uint8_t kind = 0; kind < 16; ++kind) {
                Bytes faulty = save;
                faulty[faulty.size() / 2] = 0x40;
                faulty[faulty.size() / 3] = kind;
                ok = ok && writeFile(dir / ("failing-disk-" + std::to_string(kind)), faulty);
            }
            ok = ok && writeFile(dir / "short", Bytes(save.begin(), save.end() - 1));
            save.insert(save.end(), 16, 0x5A);
            ok = ok && writeFile(dir / "longer", save);
        }
    }
    return ok;
}

// Journals of saves of journalSave(), each after the header that says how the save was left.
bool writeJournalSeeds(const std::filesystem::path& root, int count)
{
    const auto dir = folderOf(root, "journal");
    const auto& save = fuzz::journalSave();
    const auto& format = fuzz::journalSaveFormat();
    // The save's identity as the fuzzer's files in memory give it: the first file written.
    MemoryFileAccess files;
    files.write(fuzz::kJournalSavePath, save);
    const auto identity = *files.identity(fuzz::kJournalSavePath);
    const auto fields = writtenRanges(format, save);
    const Bytes current(save.begin(),
                        save.begin() + static_cast<std::ptrdiff_t>(format.minFileSize));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        Rng rng(static_cast<std::uint64_t>(i) * 4099 + 17);
        // An edit of a few fields, as a save writes it.
        Bytes edited = current;
        for (int f = 0; f < 1 + i % 4; ++f) {
            const auto& field = fields[rng.below(static_cast<std::uint32_t>(fields.size()))];
            for (std::size_t b = 0; b < field.length; ++b)
                edited[field.offset + b] = static_cast<std::uint8_t>(rng.next());
        }
        const auto ranges = rangesToWrite(current, edited);
        if (ranges.empty())
            continue;
        const int version = i % 4 == 3 ? kOldestJournalVersion : kJournalVersion;
        const auto journal = encodeJournal(journalRecord(
            fuzz::kJournalSavePath, identity, save.size(), current, edited, ranges, version));
        const auto seed = [&](const std::string& name, std::uint8_t flags, std::uint16_t spoilAt,
                              std::uint8_t spoil, const Bytes& bytes) {
            Bytes input{flags, static_cast<std::uint8_t>(spoilAt),
                        static_cast<std::uint8_t>(spoilAt >> 8), spoil};
            input.insert(input.end(), bytes.begin(), bytes.end());
            ok = ok && writeFile(dir / (name + "-" + std::to_string(i)), input);
        };
        const auto firstRange = static_cast<std::uint16_t>(ranges[0].offset);
        seed("not-begun", 0, 0, 0, journal);
        seed("stopped-halfway", static_cast<std::uint8_t>(1 + i % 2), 0, 0, journal);
        seed("finished", 15, 0, 0, journal);
        seed("changed-since", 1, firstRange, 0x40, journal);
        seed("changed-outside", 1, static_cast<std::uint16_t>(format.minFileSize - 1), 1, journal);
        seed("at-start", static_cast<std::uint8_t>(fuzz::kJournalAtStart | 1), 0, 0, journal);
        const auto scene = [](fuzz::JournalScene s, int written) {
            return static_cast<std::uint8_t>(static_cast<int>(s) << fuzz::kJournalSceneShift |
                                             written);
        };
        seed("held", scene(fuzz::JournalScene::Held, 1), 0, 0, journal);
        seed("writes-fail", scene(fuzz::JournalScene::WritesFail, 15), 0, 0, journal);
        seed("writes-fail-halfway", scene(fuzz::JournalScene::WritesFail, 1), 0, 0, journal);
        seed("reads-fail", scene(fuzz::JournalScene::ReadsFail, 1), 0, 0, journal);
        Bytes damaged = journal;
        damaged[damaged.size() / 2] ^= 0x01;
        seed("damaged", fuzz::kJournalKeepDigest, 0, 0, damaged);
    }
    return ok;
}

// Names files: the built-in tables exported, one section alone, and files refused at a line.
bool writeNamesSeeds(const std::filesystem::path& root)
{
    const auto dir = folderOf(root, "names");
    const auto whole = exportNames(builtInNameTables());
    const std::string header = std::string(kNamesFileHeader) + "\n";
    std::string oneSection = header + "# a comment\n\n[protagonist]\n";
    for (int k = 7; k >= 1; --k)
        oneSection += std::to_string(k) + "\t이름" + std::to_string(k) + "\n";
    std::string crlf;
    for (const char c : oneSection)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return writeFile(dir / "exported", whole) &&
           writeFile(dir / "bom-one-section", "\xEF\xBB\xBF" + oneSection) &&
           writeFile(dir / "crlf", crlf) &&
           writeFile(dir / "short-section", header + "[faction]\n1\tx\n") &&
           writeFile(dir / "twice", header + "[faction]\n1\tx\n1\ty\n") &&
           writeFile(dir / "no-header", "[item]\n1\tx\n");
}

// Settings files as the program writes them, and by hand.
bool writeSettingsSeeds(const std::filesystem::path& root)
{
    const auto dir = folderOf(root, "settings");
    Settings settings;
    settings.set(kSettingBackups, "1");
    settings.set(kSettingBackupsKept, "20");
    settings.set(openFolderSettingKey("tm4"), "/home/p/games");
    (void)addRecentSave(settings, {"tm3", "/home/p/savedata.cds"});
    (void)addRecentSave(settings, {"tm4", "/home/p/savedat1.tm4"});
    const auto older = folderOf(root, "settings_file");
    bool ok = writeFile(older / "on", "[Settings]\r\nBackups=1\r\n") &&
              writeFile(older / "off-quoted",
                        "; the framework's\n[ settings ]\n  backups = \"False\"\n") &&
              writeFile(older / "number", "[Other]\nBackups=1\n[SETTINGS]\nBACKUPS=-7\nx=y\n") &&
              writeFile(older / "not-a-number", "[Settings]\nBackups=1\nBackups=yes\n") &&
              writeFile(older / "too-large", "[Settings]\nBackups=2147483648\n");
    return ok && writeFile(dir / "written", settings.text()) &&
           writeFile(dir / "by-hand", "# mine\r\n  backups = 0 \r\n\nbackups-kept=x\nnot a "
                                      "setting\n=no key\nrecent-1=sidestory|/g/oejeon.dat\n"
                                      "recent-2=tm4\nbackups=1");
}

// Scripts that use every command on the main form's controls.
bool writeScriptSeeds(const std::filesystem::path& root)
{
    const auto dir = folderOf(root, "script");
    const auto& form = resources().dialogs.at(IDD_NAVLORE_FORM);
    std::string all = "# every command\nshow\n";
    for (const auto& control : form.controls) {
        if (control.id < 0)
            continue;
        const auto id = std::to_string(control.id);
        switch (control.kind) {
        case ControlKind::Edit:
            all += "type " + id + " 12\r\n";
            break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            all += "select " + id + " 0\n";
            break;
        default:
            all += "  click " + id + "\n";
            break;
        }
        all += "show " + id + "\n";
    }
    return writeFile(dir / "every-control", all) &&
           writeFile(dir / "queued", "file /saves/savedat1.tm4\nfile-cancel\nanswer 예\n"
                                     "answer 아니요\nanswer 취소\n\t# done\ncommand 57665\n") &&
           writeFile(dir / "refused", "show\nkey enter\n") &&
           writeFile(dir / "closed", "close\nshow\n") &&
           writeFile(dir / "bad-number", "click 12x\n") &&
           writeFile(dir / "long-line", "type 1000 " + std::string(9000, 'x') + "\nbogus\n");
}

// One game's backups folder: backups of two files, records, and names that are no backups.
bool writeBackupSeeds(const std::filesystem::path& root)
{
    const auto dir = folderOf(root, "backups");
    bool ok = true;
    for (std::uint8_t game = 0; game < 3; ++game) {
        const std::string save = game == 0   ? "savedat1.tm4"
                                 : game == 1 ? "savedata.cds"
                                             : "oejeon.dat";
        std::string text(1, static_cast<char>(game));
        text += save + ".20240102-030405.bak\t*\n";
        text += save + ".20240102-030405.bak.origin\t/saves/" + save + "\n";
        text += save + ".20240102-030405-2.bak\t@made\n";
        text += save + ".20231231-235959.bak\t@older\n";
        text += save + ".20240102-030405-2.bak.origin\trelative/path\n";
        text += "other.20240101-000000-17.bak\tx\n";
        text += "notes.txt\thello\n";
        text += save + ".2024-0102.bak\t\n";
        text += std::string(230, 'n') + "\xEB\x8B\xA4.20240101-000000.bak\tlong\n";
        ok = ok && writeFile(dir / ("folder-" + std::to_string(game)), text);
    }
    return ok;
}

// Code page 949 names as the generators make them, and their UTF-8.
bool writeCp949Seeds(const std::filesystem::path& root, int count)
{
    const auto dir = folderOf(root, "cp949");
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        Rng rng(static_cast<std::uint64_t>(i) + 101);
        const auto name = randomName(rng, 24);
        ok = ok && writeFile(dir / ("name-" + std::to_string(i)), name) &&
             writeFile(dir / ("utf8-" + std::to_string(i)), cp949::decode(name));
    }
    return ok && writeFile(dir / "stray", std::string("\x81\x41\xFE\x80\xFF\x1A\xA1\x20\xC9", 9));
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
        if (!writeFormatSeeds(root, format, count)) {
            std::fprintf(stderr, "cannot write seeds under %s\n", root.c_str());
            return 1;
        }
    }
    if (!writeJournalSeeds(root, count) || !writeNamesSeeds(root) || !writeSettingsSeeds(root) ||
        !writeScriptSeeds(root) || !writeBackupSeeds(root) || !writeCp949Seeds(root, count)) {
        std::fprintf(stderr, "cannot write seeds under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
