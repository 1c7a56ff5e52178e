/*
 * Builds the four name tables, each from the player's file in the per-user data folder or else
 * from the built-in text, and keeps one copy for the whole program that is made on first use.
 * Version B of the character table is derived again each time tables are put in use, so
 * characterNames('B') always matches version A. The second half converts between stored table
 * lines and the names the player edits: namePart strips a character's "[k]" prefix and
 * lineWithName puts the built-in one back. saveNameTable writes one table, exportNames and
 * importNames write and read the sectioned names file, and importNames changes only a copy of the
 * current tables.
 */
#include "features/tallomar4/NameTables.h"

#include "core/AtomicWrite.h"
#include "core/Json.h"
#include "core/System.h"
#include "core/TextLines.h"
#include "core/UserData.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace navlore {

namespace res {
extern const std::string_view kCharacterNames;
extern const std::string_view kItemNames;
extern const std::string_view kFactionNames;
extern const std::string_view kProtagonistNames;
} // namespace res

namespace {

// Each line loses one trailing '\r', so a file saved with CRLF endings gives the same line count
// and names as one saved with LF.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (auto line : TextLines(text)) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// The table named fileName: the player's file in folder when it is there and usable, otherwise
// the built-in text. A file that is there but unusable adds a message to problems.
std::vector<std::string> nameTable(const std::string& folder, const char* fileName,
                                   std::string_view builtIn, std::size_t count,
                                   std::vector<std::string>& problems)
{
    // An empty folder means there is no per-user data folder; loadNameTables({}) relies on this to
    // get the built-in tables only.
    if (!folder.empty()) {
#ifdef _WIN32
        const std::string path = folder + "\\" + fileName;
#else
        const std::string path = folder + "/" + fileName;
#endif
        auto file = readPlayerFile(path, kPlayerFileMaxBytes);
        const std::string expected =
            "한 줄에 이름 하나씩 " + std::to_string(count) + "줄인 UTF-8 텍스트여야 합니다.";
        switch (file.status) {
        // A missing file is the usual case and adds no problem.
        case PlayerFile::Status::Missing:
            break;
        case PlayerFile::Status::NotAFile:
        case PlayerFile::Status::CannotRead:
            problems.push_back(path + "\n읽을 수 없어 기본 이름을 씁니다. " + expected);
            break;
        case PlayerFile::Status::TooLarge:
            problems.push_back(path + "\n" + std::to_string(kPlayerFileMaxBytes / (1024 * 1024)) +
                               " MiB보다 커서 기본 이름을 씁니다. " + expected);
            break;
        case PlayerFile::Status::Read: {
            auto& text = file.bytes;
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) // a byte order mark some editors write
                text.erase(0, 3);
            if (!isUtf8(text)) {
                problems.push_back(path + "\nUTF-8이 아닌 바이트가 있어 기본 이름을 씁니다. " +
                                   expected);
                break;
            }
            auto lines = splitLines(text);
            // Only an exact line count is accepted: a 72-line character_names.txt, where 73 are
            // needed, is rejected with "72줄이라서 기본 이름을 씁니다." and the built-in names are used.
            if (lines.size() == count)
                return lines;
            problems.push_back(path + "\n" + std::to_string(lines.size()) +
                               "줄이라서 기본 이름을 씁니다. " + expected);
            break;
        }
        }
    }
    // Reached when there is no folder, no file, or a file that was rejected; the whole table then
    // comes from the built-in text.
    return splitLines(builtIn);
}

// "[2]name" and "[3]name" of version A with their names traded after the closing bracket.
std::vector<std::string> versionB(std::vector<std::string> texts)
{
    // The offset just after the first ']', or 0 when there is none, so a text without brackets has
    // its whole text traded.
    const auto nameAt = [](const std::string& text) {
        const auto end = text.find(']');
        return end == std::string::npos ? std::size_t{0} : end + 1;
    };
    // Indexes 1 and 2 are the second and third lines, so "[2]X" and "[3]Y" become "[2]Y" and
    // "[3]X". A table with fewer than three lines comes back unchanged.
    if (texts.size() > 2) {
        const auto at1 = nameAt(texts[1]);
        const auto at2 = nameAt(texts[2]);
        // The old name of texts[1] is copied before the next line overwrites texts[1].
        const auto name1 = texts[1].substr(at1);
        texts[1] = texts[1].substr(0, at1) + texts[2].substr(at2);
        texts[2] = texts[2].substr(0, at2) + name1;
    }
    return texts;
}

// Keeps version B beside the tables so that characterNames('B') can return a reference that stays
// valid as long as the tables do.
struct TablesInUse {
    NameTables tables;
    std::vector<std::string> charactersB;
};

TablesInUse& tablesInUse()
{
    // A function-local static is built on the first call, so the player's files are read only
    // then; the language makes this one-time setup thread-safe.
    static TablesInUse inUse = [] {
        auto tables = loadNameTables(userDataFolder());
        auto b = versionB(tables.characters);
        return TablesInUse{std::move(tables), std::move(b)};
    }();
    return inUse;
}

const NameTables& nameTables()
{
    return tablesInUse().tables;
}

} // namespace

NameTables loadNameTables(const std::string& folder)
{
    NameTables t;
    t.characters = nameTable(folder, "character_names.txt", res::kCharacterNames, 73, t.problems);
    t.items = nameTable(folder, "item_names.txt", res::kItemNames, 208, t.problems);
    t.factions = nameTable(folder, "faction_names.txt", res::kFactionNames, 24, t.problems);
    t.protagonists =
        nameTable(folder, "protagonist_names.txt", res::kProtagonistNames, 7, t.problems);
    return t;
}

const std::vector<std::string>& characterNames(char version)
{
    // Any version other than 'B' gives version A.
    return version == 'B' ? tablesInUse().charactersB : nameTables().characters;
}

// Assigns into the one TablesInUse object, so references returned earlier now show the new tables.
void useNameTables(NameTables tables)
{
    auto& inUse = tablesInUse();
    // Version B is computed from tables.characters before tables is moved from.
    inUse.charactersB = versionB(tables.characters);
    inUse.tables = std::move(tables);
}

const std::vector<std::string>& itemNames()
{
    return nameTables().items;
}

const std::vector<std::string>& factionNames()
{
    return nameTables().factions;
}

const std::vector<std::string>& protagonistNames()
{
    return nameTables().protagonists;
}

const std::vector<std::string>& nameTableProblems()
{
    return nameTables().problems;
}

// --- Names the player gives inside the program ----------------------------------------------

namespace {

struct KindInfo {
    const char* fileName;
    const char* section;
    std::size_t size;
};

// Indexed by the enumerator's value, so the rows must stay in NameKind's order. The sizes match
// the counts that loadNameTables passes.
const KindInfo& info(NameKind kind)
{
    static const KindInfo kinds[] = {
        {"character_names.txt", "character", 73},
        {"item_names.txt", "item", 208},
        {"faction_names.txt", "faction", 24},
        {"protagonist_names.txt", "protagonist", 7},
    };
    return kinds[static_cast<int>(kind)];
}

std::string joinPath(const std::string& folder, const char* fileName)
{
#ifdef _WIN32
    return folder + "\\" + fileName;
#else
    return folder + "/" + fileName;
#endif
}

} // namespace

const char* nameTableFileName(NameKind kind)
{
    return info(kind).fileName;
}

std::size_t nameTableSize(NameKind kind)
{
    return info(kind).size;
}

// Protagonist, and any value outside the four enumerators, gives the protagonists table.
std::vector<std::string>& tableOf(NameTables& tables, NameKind kind)
{
    switch (kind) {
    case NameKind::Character:
        return tables.characters;
    case NameKind::Item:
        return tables.items;
    case NameKind::Faction:
        return tables.factions;
    case NameKind::Protagonist:
        break;
    }
    return tables.protagonists;
}

const std::vector<std::string>& tableOf(const NameTables& tables, NameKind kind)
{
    // The const overload reuses the same switch and returns the table as const.
    return tableOf(const_cast<NameTables&>(tables), kind);
}

const NameTables& nameTablesInUse()
{
    return nameTables();
}

const NameTables& builtInNameTables()
{
    // Loaded once with an empty folder and never from the player's files, so these lines always
    // hold the program's placeholders and prefixes.
    static const NameTables builtIn = loadNameTables({});
    return builtIn;
}

std::string namePart(NameKind kind, const std::string& line)
{
    // Only a character line that starts with '[' and has a ']' loses its prefix: "[12]Name" gives
    // "Name", and "[12Name" comes back whole.
    if (kind != NameKind::Character || line.empty() || line.front() != '[')
        return line;
    const auto end = line.find(']');
    return end == std::string::npos ? line : line.substr(end + 1);
}

std::string lineWithName(NameKind kind, std::size_t index, std::string_view name)
{
    std::string line;
    if (kind == NameKind::Character) {
        const auto& builtIn = builtInNameTables().characters;
        if (index < builtIn.size()) {
            const auto& placeholder = builtIn[index];
            // The prefix is the placeholder without its name part, so a built-in "[5]foo" gives
            // "[5]". An index beyond the built-in table, and any other kind, gets no prefix.
            line = placeholder.substr(0, placeholder.size() - namePart(kind, placeholder).size());
        }
    }
    for (const char c : name) {
        if (c != '\n' && c != '\r')
            line += c;
    }
    return line;
}

std::string saveNameTable(const std::string& folder, NameKind kind,
                          const std::vector<std::string>& lines)
{
    const auto path = joinPath(folder, info(kind).fileName);
    // With no folder, nothing is written and the message names only the file.
    if (folder.empty())
        return std::string(kCannotSaveNames) + "\n" + info(kind).fileName +
               "\n개인 데이터 폴더를 알 수 없습니다.";
    std::string text;
    // Every line ends in '\n', the last one included.
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    std::string reason;
    // writeFileAtomically returns an empty text on success, so an empty reason means the table was
    // saved.
    if (!makeFolders(folder))
        reason = "폴더를 만들 수 없습니다.";
    else
        reason = writeFileAtomically(path, text);
    return reason.empty() ? std::string()
                          : std::string(kCannotSaveNames) + "\n" + path + "\n" + reason;
}

std::string setNamesInUse(NameKind kind, std::vector<std::string> lines)
{
    // A copy of the tables in use in which only kind's table is replaced. It is put in use before
    // the save, so the names stay in use even when the write fails.
    auto tables = nameTables();
    tableOf(tables, kind) = std::move(lines);
    useNameTables(tables);
    // useNameTables received its own copy, so the local tables still hold the lines to write.
    return saveNameTable(userDataFolder(), kind, tableOf(tables, kind));
}

std::string exportNames(const NameTables& tables)
{
    // Writes one section per kind in kNameKinds order, numbered from 1, with character names
    // stripped of their prefix. This is the layout that importNames reads back.
    std::string text(kNamesFileHeader);
    text += '\n';
    for (const auto kind : kNameKinds) {
        text += '[';
        text += info(kind).section;
        text += "]\n";
        const auto& lines = tableOf(tables, kind);
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += std::to_string(i + 1) + "\t" + namePart(kind, lines[i]) + "\n";
    }
    return text;
}

NamesImport importNames(std::string_view text, const NameTables& current)
{
    NamesImport result;
    const auto fail = [&](std::size_t lineNumber, const std::string& what) {
        result.error = std::to_string(lineNumber) + "번째 줄: " + what;
        return result;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto lines = splitLines(text);
    // Every line is checked before any is parsed, and the error names the first line that is not
    // UTF-8.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isUtf8(lines[i]))
            return fail(i + 1, "UTF-8 텍스트여야 합니다.");
    }
    // The header must be exactly the first line, after the byte order mark and '\r' have been
    // removed.
    if (lines.empty() || lines[0] != kNamesFileHeader)
        return fail(1, "머리줄 \"" + std::string(kNamesFileHeader) + "\"이 와야 합니다.");

    // All changes go into this copy, and it becomes result.tables only once the whole file has
    // been accepted.
    NameTables tables = current;
    struct Section {
        NameKind kind;
        std::vector<std::string> names;
        std::vector<bool> seen;
        std::size_t count = 0;
        std::size_t startLine = 0;
    };
    std::vector<Section> done;
    std::optional<Section> open;
    // Numbers are kept within 1..size and repeats are rejected, so count == size means every
    // number appeared. A [faction] section with 23 lines fails with "[faction]에는 24줄이 와야 하는데
    // 23줄입니다.". The error is written into result through fail, and false tells the caller to
    // return it.
    const auto close = [&](std::size_t lineNumber) -> bool {
        if (!open)
            return true;
        const auto size = info(open->kind).size;
        if (open->count != size) {
            fail(lineNumber, std::string("[") + info(open->kind).section + "]에는 " +
                                 std::to_string(size) + "줄이 와야 하는데 " +
                                 std::to_string(open->count) + "줄입니다.");
            return false;
        }
        done.push_back(std::move(*open));
        open.reset();
        return true;
    };
    const std::string sections = "[character], [item], [faction], [protagonist] 중 하나";
    // Starts after the header; lineNumber counts from 1 the way an editor does.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const auto lineNumber = i + 1;
        // Blank lines and comment lines are skipped inside sections too.
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A short section is reported at the line just before the next section's header.
            if (!close(lineNumber - 1))
                return result;
            std::optional<NameKind> kind;
            for (const auto k : kNameKinds) {
                if (line == std::string("[") + info(k).section + "]")
                    kind = k;
            }
            if (!kind)
                return fail(lineNumber, "구역 이름으로 " + sections + "가 와야 합니다.");
            // done holds every closed section, including the one just closed, so a section that
            // comes twice is caught even when the two are adjacent.
            for (const auto& d : done) {
                if (d.kind == *kind)
                    return fail(lineNumber, line + " 구역은 한 번만 올 수 있습니다.");
            }
            const auto size = info(*kind).size;
            open = Section{*kind, std::vector<std::string>(size), std::vector<bool>(size), 0,
                           lineNumber};
            continue;
        }
        if (!open)
            return fail(lineNumber, "이름보다 먼저 구역 이름(" + sections + ")이 와야 합니다.");
        const auto size = info(open->kind).size;
        const auto tab = line.find('\t');
        const std::string expected =
            "\"번호<TAB>이름\" (번호는 1부터 " + std::to_string(size) + "까지)이 와야 합니다.";
        // A line with no tab, or with nothing before its tab, has no number.
        if (tab == std::string::npos || tab == 0)
            return fail(lineNumber, expected);
        std::size_t number = 0;
        // The digits must reach exactly to the tab: "12\tX" gives 12, while " 3\tX" or "1 2\tX"
        // fails the end check.
        const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, number);
        if (ec != std::errc() || end != line.data() + tab || number < 1 || number > size)
            return fail(lineNumber, expected);
        if (open->seen[number - 1])
            return fail(lineNumber, "번호 " + std::to_string(number) + "이(가) 이미 나왔습니다.");
        open->seen[number - 1] = true;
        // The name is everything after the first tab and may itself contain tabs; lineWithName
        // adds the character prefix later.
        open->names[number - 1] = line.substr(tab + 1);
        ++open->count;
    }
    // The last open section is checked at the end of the text, and its error names the last line.
    if (!close(lines.size()))
        return result;
    // Each entry of every accepted section is rebuilt through lineWithName, so character lines get
    // their built-in "[k]" prefix back. Sections absent from the file leave their tables as
    // current has them.
    for (const auto& section : done) {
        auto& table = tableOf(tables, section.kind);
        for (std::size_t k = 0; k < section.names.size(); ++k)
            table[k] = lineWithName(section.kind, k, section.names[k]);
    }
    result.ok = true;
    result.tables = std::move(tables);
    return result;
}

} // namespace navlore
