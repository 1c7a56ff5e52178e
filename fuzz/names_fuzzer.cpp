// Fuzzes the import of a names file (features/tallomar4/NameTables: importNames), any bytes as the
// file a player picked. It aborts unless the file is either
//  - refused whole: no tables given, and a message that starts "N번째 줄: " with N a line of the
//    file (or the line after its last, for a section cut short by the end), or
//  - taken: every table with exactly its number of lines, a table whose section the file leaves
//    out the current one as it was, and the tables, exported and imported again, the same.
// importNames reads text only and changes nothing of the current tables; no save is reachable
// from it. Memory is bounded by libFuzzer's -malloc_limit_mb (fuzz/run.sh).

#include "fuzz/FuzzHarness.h"

#include "core/TextLines.h"
#include "features/tallomar4/NameTables.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "names";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

bool sameTables(const NameTables& a, const NameTables& b)
{
    return std::all_of(std::begin(kNameKinds), std::end(kNameKinds),
                       [&](NameKind kind) { return tableOf(a, kind) == tableOf(b, kind); });
}

// Whether text holds the header line of the section of kind.
bool holdsSection(std::string_view text, NameKind kind)
{
    constexpr std::string_view kHeaders[] = {"[character]", "[item]", "[faction]", "[protagonist]"};
    const auto header = kHeaders[static_cast<int>(kind)];
    for (auto line : TextLines(text)) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line == header)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto& current = builtInNameTables();
    const auto imported = importNames(text, current);
    if (!imported.ok) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        std::size_t line = 0;
        const auto& error = imported.error;
        const auto [end, ec] = std::from_chars(error.data(), error.data() + error.size(), line);
        const std::string_view rest(end,
                                    static_cast<std::size_t>(error.data() + error.size() - end));
        if (ec != std::errc() || !rest.starts_with("번째 줄: ") || line < 1 || line > lines + 1)
            fail("refused with a message that names no line of the file: " + error);
        if (!sameTables(imported.tables, NameTables{}))
            fail("refused, yet tables were given");
        return 0;
    }
    for (const auto kind : kNameKinds) {
        const auto& table = tableOf(imported.tables, kind);
        if (table.size() != nameTableSize(kind))
            fail(std::string(nameTableFileName(kind)) + " taken with " +
                 std::to_string(table.size()) + " lines");
        if (!holdsSection(text, kind) && table != tableOf(current, kind))
            fail(std::string(nameTableFileName(kind)) +
                 " changed, yet the file has no section of it");
    }
    const auto again = importNames(exportNames(imported.tables), current);
    if (!again.ok)
        fail("the tables taken, exported, are refused: " + again.error);
    if (!sameTables(again.tables, imported.tables))
        fail("the tables taken, exported and imported again, differ");
    return 0;
}
