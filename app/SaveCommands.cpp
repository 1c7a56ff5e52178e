#include "app/SaveCommands.h"

#include "core/Journal.h"
#include "core/Json.h"
#include "core/SaveFile.h"
#include "core/Settings.h"
#include "features/SaveFields.h"
#include "features/shell/Navlore.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"
#include "framework/FileMessages.h"

#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>

namespace navlore {

namespace {

constexpr std::string_view kCommands[] = {"show", "diff", "set", "apply", "fields"};

// The most bytes of a save that diff reads, and of the changes that apply reads.
constexpr std::uint64_t kMaxFileSize = 64u * 1024 * 1024;

struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    bool json = false;
    const SaveFormat* game = nullptr; // --game
};

// The ids --game takes: "tm4, tm3, sidestory".
std::string formatIds()
{
    std::string out;
    for (const auto* format : saveFormats())
        out.append(out.empty() ? "" : ", ").append(format->id);
    return out;
}

// The command line's options and operands; nullopt after a message on err for a usage error.
std::optional<CommandLine> parse(const std::vector<std::string>& args, std::ostream& err)
{
    CommandLine line;
    line.command = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == "--json") {
            line.json = true;
        } else if (arg == "--game") {
            if (i + 1 == args.size()) {
                err << "navlore: --game 다음에 게임(" << formatIds() << ")이 있어야 합니다.\n";
                return std::nullopt;
            }
            line.game = findSaveFormat(args[++i]);
            if (!line.game) {
                err << "navlore: 알 수 없는 게임입니다: " << args[i] << " (" << formatIds()
                    << ")\n";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            err << "navlore: 알 수 없는 옵션입니다: " << arg << '\n';
            return std::nullopt;
        } else {
            line.operands.push_back(arg);
        }
    }
    const auto n = line.operands.size();
    const bool fits = line.command == "show"    ? n == 1
                      : line.command == "diff"  ? n == 2
                      : line.command == "set"   ? n >= 2
                      : line.command == "apply" ? n == 2
                                                : n == 0 && !line.game;
    const bool jsonFits = line.command == "show" || line.command == "diff" || !line.json;
    if (!fits || !jsonFits) {
        err << "navlore: " << line.command << "의 인자가 맞지 않습니다. (navlore --help)\n";
        return std::nullopt;
    }
    return line;
}

// What the journals resolved by a read have to tell, on err.
void tellJournalNotices(std::ostream& err)
{
    for (const auto& notice : takeJournalNotices())
        err << "navlore: " << journalNoticeText(notice) << '\n';
}

void tellCannotOpen(std::ostream& err, const std::string& path, std::string_view firstLine,
                    FileError error)
{
    err << "navlore: " << path << ": " << firstLine << '\n' << reasonText(error) << '\n';
}

// The format of the save at path: the one --game names, else the one its name or content says.
const SaveFormat* formatOf(const CommandLine& line, const std::string& path, std::ostream& err)
{
    if (line.game)
        return line.game;
    if (const auto* format = formatOfAnyFile(path))
        return format;
    err << "navlore: " << path << ": 어느 게임의 세이브파일인지 알 수 없습니다. --game "
        << formatIds() << "로 알려 주십시오.\n";
    return nullptr;
}

// The working copy of the save at path, read as its format's editor reads it; nullptr after the
// message.
std::unique_ptr<AnyWorkingCopy> loadSave(const CommandLine& line, const std::string& path,
                                         std::ostream& err)
{
    const auto* format = formatOf(line, path, err);
    if (!format)
        return nullptr;
    auto copy = format->newWorkingCopy();
    const auto error = copy->load(path);
    tellJournalNotices(err);
    if (error != FileError::None) {
        tellCannotOpen(err, path, format->cannotOpen, error);
        return nullptr;
    }
    return copy;
}

std::string jsonValue(FieldKind kind, const std::optional<FieldValue>& value)
{
    if (!value)
        return "null";
    return kind == FieldKind::Text ? jsonString(shownValue(kind, *value))
                                   : std::to_string(value->number);
}

// A value in the text output: a number as it is, a text quoted as in JSON, so that blanks and
// control characters of a save's text stay visible; a choice as its number with the entry's text
// after it ("4 (예)"), the number alone when no entry has it.
std::string textValue(FieldKind kind, const std::optional<FieldValue>& value,
                      const FieldChoices& choices = nullptr)
{
    if (!value)
        return "-";
    auto out = jsonValue(kind, value);
    if (kind == FieldKind::Choice) {
        if (auto shown = shownValue(kind, *value, choices); shown != out)
            out.append(" (").append(shown).append(")");
    }
    return out;
}

int show(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const auto copy = loadSave(line, line.operands[0], err);
    if (!copy)
        return kSaveUnreadable;
    const auto fields = saveFields(*copy);
    if (line.json) {
        out << "{\"game\":" << jsonString(copy->format().id) << ",\"fields\":[\n";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto& field = fields[i];
            out << "{\"name\":" << jsonString(field.name)
                << ",\"label\":" << jsonString(field.label)
                << ",\"value\":" << jsonValue(field.kind, field.value())
                << (i + 1 < fields.size() ? "},\n" : "}\n");
        }
        out << "]}\n";
        return kCommandDone;
    }
    for (const auto& field : fields)
        out << field.name << '\t' << textValue(field.kind, field.value(), field.choices) << '\t'
            << field.label << '\n';
    return kCommandDone;
}

// A whole save read for diff, and its working copy; nullptr after the message.
struct ReadSave {
    Bytes bytes;
    std::unique_ptr<AnyWorkingCopy> copy;
};

std::optional<ReadSave> readWholeSave(const SaveFormat& format, const std::string& path,
                                      std::ostream& err)
{
    auto read = readWholeSaveFile(path, kMaxFileSize);
    tellJournalNotices(err);
    ReadSave save{{}, format.newWorkingCopy()};
    auto error = read.error;
    if (error == FileError::None)
        error = save.copy->decode(read.image);
    if (error != FileError::None) {
        tellCannotOpen(err, path, format.cannotOpen, error);
        return std::nullopt;
    }
    save.bytes = std::move(read.image).takeBytes();
    return save;
}

int diff(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const auto& pathA = line.operands[0];
    const auto& pathB = line.operands[1];
    const auto* format = formatOf(line, pathA, err);
    if (!format)
        return kSaveUnreadable;
    if (!line.game) {
        const auto* formatB = formatOf(line, pathB, err);
        if (!formatB)
            return kSaveUnreadable;
        if (!(*formatB == *format)) {
            err << "navlore: 두 파일은 같은 게임의 세이브파일이 아닙니다: " << format->title << ", "
                << formatB->title << '\n';
            return kCommandUsage;
        }
    }
    const auto a = readWholeSave(*format, pathA, err);
    if (!a)
        return kSaveUnreadable;
    const auto b = readWholeSave(*format, pathB, err);
    if (!b)
        return kSaveUnreadable;
    const auto differences = fieldDifferences(*a->copy, *b->copy);
    const auto other = bytesOutsideFields(*a->copy, a->bytes, *b->copy, b->bytes);
    if (line.json) {
        out << "{\"game\":" << jsonString(format->id) << ",\"fields\":[\n";
        for (std::size_t i = 0; i < differences.size(); ++i) {
            const auto& d = differences[i];
            out << "{\"name\":" << jsonString(d.name) << ",\"label\":" << jsonString(d.label)
                << ",\"old\":" << jsonValue(d.kind, d.before)
                << ",\"new\":" << jsonValue(d.kind, d.after)
                << (i + 1 < differences.size() ? "},\n" : "}\n");
        }
        out << "],\"otherBytes\":" << other << "}\n";
    } else {
        for (const auto& d : differences) {
            out << d.name << '\t' << textValue(d.kind, d.before, d.choices) << '\t'
                << textValue(d.kind, d.after, d.choices) << '\t' << d.label << '\n';
        }
        out << "# 항목 밖에서 다른 바이트: " << other << '\n';
    }
    return differences.empty() && other == 0 ? kCommandDone : kSavesDiffer;
}

// One change of set or apply: a field's name and the value as typed.
struct Change {
    std::string name;
    std::string typed;
};

// Sets the changes on the save's working copy, in their order, and saves it through the editors'
// save session; a change refused stops it before anything is written.
int change(const CommandLine& line, const std::vector<Change>& changes, const SaveFormat* named,
           std::ostream& err)
{
    const auto& path = line.operands[0];
    // Backups as the settings say.
    loadSettings();
    applySettings();
    auto copy = loadSave(line, path, err);
    if (!copy)
        return kSaveUnreadable;
    if (named && !(*named == copy->format())) {
        err << "navlore: 바꿀 내용은 " << named->title << " 세이브파일의 것인데 " << path << "는 "
            << copy->format().title << " 세이브파일입니다.\n";
        return kCommandUsage;
    }
    const auto fields = saveFields(*copy);
    std::unordered_map<std::string_view, const SaveField*> byName;
    for (const auto& field : fields)
        byName.emplace(field.name, &field);
    for (const auto& [name, typed] : changes) {
        const auto found = byName.find(name);
        const auto* field = found == byName.end() ? nullptr : found->second;
        if (!field) {
            err << "navlore: 알 수 없는 항목입니다: " << name << " (navlore show " << path << ")\n";
            return kChangeRefused;
        }
        if (const auto reason = setField(*field, typed); !reason.empty()) {
            err << "navlore: " << name << " (" << field->label << ") = " << typed << ": " << reason
                << '\n';
            return kChangeRefused;
        }
    }
    const auto error = copy->save(path, saveSession());
    if (error != FileError::None) {
        err << "navlore: " << path << ": " << cannotSaveText() << '\n' << reasonText(error) << '\n';
        return kSaveNotWritten;
    }
    return kCommandDone;
}

int set(const CommandLine& line, std::ostream& err)
{
    std::vector<Change> changes;
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        const auto& operand = line.operands[i];
        const auto equals = operand.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "navlore: 이름=값이 아닙니다: " << operand << '\n';
            return kCommandUsage;
        }
        changes.push_back({operand.substr(0, equals), operand.substr(equals + 1)});
    }
    return change(line, changes, nullptr, err);
}

// The text of the changes file, or of `in` for "-"; nullopt after the message.
std::optional<std::string> readChanges(const std::string& source, std::istream& in,
                                       std::ostream& err)
{
    if (source == "-")
        return std::string(std::istreambuf_iterator<char>(in), {});
    auto file = platformFileAccess().open(source, FileAccessMode::Read);
    const auto info = file ? file->info() : std::nullopt;
    if (!info || info->size > kMaxFileSize) {
        err << "navlore: 바꿀 내용을 읽을 수 없습니다: " << source << '\n';
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info->size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = file->readAt(done, reinterpret_cast<std::uint8_t*>(text.data() + done),
                                    text.size() - done);
        if (!n || *n == 0) {
            err << "navlore: 바꿀 내용을 읽을 수 없습니다: " << source << '\n';
            return std::nullopt;
        }
        done += *n;
    }
    return text;
}

int apply(const CommandLine& line, std::istream& in, std::ostream& err)
{
    const auto& source = line.operands[1];
    const auto text = readChanges(source, in, err);
    if (!text)
        return kCommandUsage;
    std::string error;
    const auto json = readJson(*text, &error);
    const auto bad = [&](const std::string& what) {
        err << "navlore: " << source << ": " << what << '\n';
        return kCommandUsage;
    };
    if (!json)
        return bad("JSON이 아닙니다: " + error);
    const auto* fields = json->member("fields");
    if (json->type != JsonValue::Type::Object || !fields || fields->type != JsonValue::Type::Array)
        return bad("\"fields\" 배열이 있는 JSON 객체가 아닙니다.");
    const SaveFormat* named = nullptr;
    if (const auto* game = json->member("game")) {
        named = game->type == JsonValue::Type::String ? findSaveFormat(game->text) : nullptr;
        if (!named)
            return bad("\"game\"이 알 수 없는 게임입니다.");
    }
    std::vector<Change> changes;
    for (const auto& item : fields->items) {
        const auto* name = item.member("name");
        const auto* value = item.member("value");
        if (!value)
            value = item.member("new");
        if (!name || name->type != JsonValue::Type::String || !value)
            return bad("\"fields\"의 항목마다 \"name\"과 \"value\"(또는 \"new\")가 있어야 합니다.");
        // A field that the save compared with had and this one has not (diff's "new": null).
        if (value->type == JsonValue::Type::Null)
            continue;
        if (value->type != JsonValue::Type::Number && value->type != JsonValue::Type::String)
            return bad(name->text + ": 값은 수나 문자열이어야 합니다.");
        changes.push_back({name->text, value->text});
    }
    return change(line, changes, named, err);
}

} // namespace

bool isSaveCommand(std::string_view word)
{
    for (const auto command : kCommands) {
        if (word == command)
            return true;
    }
    return false;
}

// A pattern's choices in the field list: each number with its text, a long list by its ends.
std::string choicesText(const FieldChoices& choices)
{
    constexpr std::size_t kListedInFull = 4;
    const auto& entries = *choices;
    auto entry = [](const FieldChoice& choice) {
        auto text = std::to_string(choice.number);
        if (!choice.text.empty())
            text.append(1, ' ').append(choice.text);
        return choice.shownOnly ? text + " (shown, not chosen)" : text;
    };
    std::string out = "choice: ";
    if (entries.size() <= kListedInFull) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            out += (i > 0 ? ", " : "") + entry(entries[i]);
        return out;
    }
    return out + entry(entries.front()) + ", " + entry(entries[1]) + " … " + entry(entries.back()) +
           " (" + std::to_string(entries.size()) + " entries)";
}

std::string fieldList()
{
    std::ostringstream out;
    for (const auto* format : saveFormats()) {
        out << "`--game " << format->id << "`, " << format->title << ":\n\n"
            << "| name | label | value |\n|---|---|---|\n";
        for (const auto& pattern : fieldPatterns(*format)) {
            out << "| `" << pattern.name << "` | " << pattern.label << " | ";
            if (pattern.kind == FieldKind::Number)
                out << pattern.min << " to " << pattern.max;
            else if (pattern.kind == FieldKind::Choice)
                out << choicesText(pattern.choices);
            else if (pattern.maxBytes > 0)
                out << "text, at most " << pattern.maxBytes << " bytes";
            else
                out << "text";
            out << (pattern.readOnly ? ", read only |\n" : " |\n");
        }
        out << '\n';
    }
    return out.str();
}

int runSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err)
{
    const auto line = parse(args, err);
    if (!line)
        return kCommandUsage;
    // A journal of an unfinished save, which a read resolves first, writes only into a save of a
    // game Navlore knows; so does a save's own journal.
    setSaveGameOf(&gameOfSave);
    if (line->command == "show")
        return show(*line, out, err);
    if (line->command == "diff")
        return diff(*line, out, err);
    if (line->command == "set")
        return set(*line, err);
    if (line->command == "apply")
        return apply(*line, in, err);
    out << fieldList();
    return kCommandDone;
}

} // namespace navlore
