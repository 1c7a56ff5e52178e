#include "framework/Resources.h"

#include "core/System.h"
#include "core/UserData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace navlore {

namespace res {
extern const std::string_view kResourceScript;
extern const std::string_view kCharacterNames;
extern const std::string_view kItemNames;
extern const std::string_view kFactionNames;
extern const std::string_view kProtagonistNames;
} // namespace res

bool ControlTemplate::hasStyle(std::string_view style) const
{
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

bool DialogTemplate::hasStyle(std::string_view style) const
{
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

const ControlTemplate* DialogTemplate::control(int controlId) const
{
    for (const auto& c : controls) {
        if (c.id == controlId)
            return &c;
    }
    return nullptr;
}

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits one line into words and quoted strings.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    t.text.push_back(e == 'n' ? '\n' : e);
                } else {
                    t.text.push_back(d);
                }
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
            out.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text.push_back(line[i++]);
            out.push_back(std::move(t));
        }
    }
    return true;
}

bool toInt(const Token& t, int& value)
{
    if (t.quoted)
        return false;
    const auto* end = t.text.data() + t.text.size();
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool controlKind(std::string_view word, ControlKind& kind)
{
    static const std::pair<std::string_view, ControlKind> kinds[] = {
        {"STATIC", ControlKind::Static},   {"EDIT", ControlKind::Edit},
        {"BUTTON", ControlKind::Button},   {"DEFBUTTON", ControlKind::DefButton},
        {"RADIO", ControlKind::Radio},     {"GROUPBOX", ControlKind::GroupBox},
        {"LISTBOX", ControlKind::ListBox}, {"COMBOBOX", ControlKind::ComboBox},
        {"ICON", ControlKind::Icon},
    };
    for (const auto& [name, k] : kinds) {
        if (word == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

class Parser {
public:
    Parser(std::string_view script, ResourceSet& out) : m_script(script), m_out(out) {}

    bool run(std::string& error)
    {
        std::vector<Token> tokens;
        while (nextLine(tokens, error)) {
            if (tokens.empty())
                continue;
            const auto& head = tokens[0].text;
            bool ok = false;
            if (head == "STRINGTABLE")
                ok = parseStrings(error);
            else if (head == "MENU")
                ok = parseMenu(tokens, error);
            else if (head == "ACCELERATORS")
                ok = parseAccelerators(tokens, error);
            else if (head == "DIALOG")
                ok = parseDialog(tokens, error);
            else
                error = "unknown statement " + head;
            if (!ok)
                return fail(error);
        }
        return error.empty() || fail(error);
    }

private:
    bool fail(std::string& error)
    {
        error = "line " + std::to_string(m_line) + ": " + error;
        return false;
    }

    // The next line's tokens; false at the end of the script or on a tokenizing error.
    bool nextLine(std::vector<Token>& tokens, std::string& error)
    {
        tokens.clear();
        while (m_pos < m_script.size()) {
            auto end = m_script.find('\n', m_pos);
            if (end == std::string_view::npos)
                end = m_script.size();
            auto line = m_script.substr(m_pos, end - m_pos);
            m_pos = end + 1;
            ++m_line;
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line[first] == '#')
                continue;
            return tokenize(line, tokens, error);
        }
        return false;
    }

    bool isEnd(const std::vector<Token>& tokens) const
    {
        return tokens.size() == 1 && !tokens[0].quoted && tokens[0].text == "END";
    }

    bool parseStrings(std::string& error)
    {
        std::vector<Token> t;
        while (nextLine(t, error)) {
            if (isEnd(t))
                return true;
            int id = 0;
            if (t.size() != 2 || !toInt(t[0], id) || !t[1].quoted) {
                error = "expected <id> \"text\"";
                return false;
            }
            m_out.strings[id] = t[1].text;
        }
        if (error.empty())
            error = "STRINGTABLE without END";
        return false;
    }

    bool parseMenuItems(std::vector<MenuItem>& items, std::string& error)
    {
        std::vector<Token> t;
        while (nextLine(t, error)) {
            if (isEnd(t))
                return true;
            MenuItem item;
            if (t.size() == 3 && t[0].text == "ITEM" && t[1].quoted && toInt(t[2], item.command)) {
                item.text = t[1].text;
                items.push_back(std::move(item));
            } else if (t.size() == 2 && t[0].text == "POPUP" && t[1].quoted) {
                item.text = t[1].text;
                if (!parseMenuItems(item.items, error))
                    return false;
                items.push_back(std::move(item));
            } else {
                error = "expected ITEM \"text\" <command>, POPUP \"text\" or END";
                return false;
            }
        }
        if (error.empty())
            error = "MENU without END";
        return false;
    }

    bool parseMenu(const std::vector<Token>& head, std::string& error)
    {
        Menu menu;
        if (head.size() != 2 || !toInt(head[1], menu.id)) {
            error = "expected MENU <id>";
            return false;
        }
        if (!parseMenuItems(menu.items, error))
            return false;
        m_out.menus[menu.id] = std::move(menu);
        return true;
    }

    bool parseAccelerators(const std::vector<Token>& head, std::string& error)
    {
        AcceleratorTable table;
        if (head.size() != 2 || !toInt(head[1], table.id)) {
            error = "expected ACCELERATORS <id>";
            return false;
        }
        std::vector<Token> t;
        while (nextLine(t, error)) {
            if (isEnd(t)) {
                m_out.accelerators[table.id] = std::move(table);
                return true;
            }
            Accelerator a;
            if (t.size() != 2 || !t[0].quoted || !toInt(t[1], a.command)) {
                error = "expected \"keys\" <command>";
                return false;
            }
            a.keys = t[0].text;
            table.entries.push_back(std::move(a));
        }
        if (error.empty())
            error = "ACCELERATORS without END";
        return false;
    }

    bool parseDialog(const std::vector<Token>& head, std::string& error)
    {
        DialogTemplate dlg;
        if (head.size() < 7 || !toInt(head[1], dlg.id) || !head[2].quoted ||
            !toInt(head[3], dlg.cx) || !toInt(head[4], dlg.cy) || !head[5].quoted ||
            !toInt(head[6], dlg.fontPoints)) {
            error = "expected DIALOG <id> \"caption\" <cx> <cy> \"font\" <points> [style ...]";
            return false;
        }
        dlg.caption = head[2].text;
        dlg.fontName = head[5].text;
        for (std::size_t i = 7; i < head.size(); ++i)
            dlg.styles.push_back(head[i].text);
        std::vector<Token> t;
        while (nextLine(t, error)) {
            if (isEnd(t)) {
                m_out.dialogs[dlg.id] = std::move(dlg);
                return true;
            }
            ControlTemplate c;
            if (t.size() < 7 || !controlKind(t[0].text, c.kind) || !toInt(t[1], c.id) ||
                !t[2].quoted || !toInt(t[3], c.x) || !toInt(t[4], c.y) || !toInt(t[5], c.cx) ||
                !toInt(t[6], c.cy)) {
                error = "expected <KIND> <id> \"text\" <x> <y> <cx> <cy> [style ...]";
                return false;
            }
            c.text = t[2].text;
            for (std::size_t i = 7; i < t.size(); ++i)
                c.styles.push_back(t[i].text);
            dlg.controls.push_back(std::move(c));
        }
        if (error.empty())
            error = "DIALOG without END";
        return false;
    }

    std::string_view m_script;
    ResourceSet& m_out;
    std::size_t m_pos = 0;
    int m_line = 0;
};

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        auto line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

} // namespace

bool parseResourceScript(std::string_view script, ResourceSet& out, std::string& error)
{
    error.clear();
    return Parser(script, out).run(error);
}

const ResourceSet& resources()
{
    static const ResourceSet set = [] {
        ResourceSet s;
        std::string error;
        if (!parseResourceScript(res::kResourceScript, s, error)) {
            std::fprintf(stderr, "navlore: broken resource script: %s\n", error.c_str());
            std::abort();
        }
        return s;
    }();
    return set;
}

const DialogTemplate& dialogTemplate(int id)
{
    const auto& dialogs = resources().dialogs;
    const auto it = dialogs.find(id);
    if (it == dialogs.end()) {
        std::fprintf(stderr, "navlore: no dialog template %d\n", id);
        std::abort();
    }
    return it->second;
}

std::string loadString(int id)
{
    const auto& strings = resources().strings;
    const auto it = strings.find(id);
    return it == strings.end() ? std::string() : it->second;
}

namespace {

// A UTF-8 byte sequence with no overlong forms, surrogates or code points above U+10FFFF.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The table named fileName: the player's file in folder when it is there and usable, otherwise
// the built-in text. A file that is there but unusable adds a message to problems.
std::vector<std::string> nameTable(const std::string& folder, const char* fileName,
                                   std::string_view builtIn, std::size_t count,
                                   std::vector<std::string>& problems)
{
    if (!folder.empty()) {
#ifdef _WIN32
        const std::string path = folder + "\\" + fileName;
#else
        const std::string path = folder + "/" + fileName;
#endif
        std::ifstream in(pathFromUtf8(path), std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) // a byte order mark some editors write
                text.erase(0, 3);
            const std::string expected =
                "한 줄에 이름 하나씩 " + std::to_string(count) + "줄인 UTF-8 텍스트여야 합니다.";
            if (in.bad()) {
                problems.push_back(path + "\n읽을 수 없어 기본 이름을 씁니다. " + expected);
            } else if (!isUtf8(text)) {
                problems.push_back(path + "\nUTF-8이 아닌 바이트가 있어 기본 이름을 씁니다. " +
                                   expected);
            } else {
                auto lines = splitLines(text);
                if (lines.size() == count)
                    return lines;
                problems.push_back(path + "\n" + std::to_string(lines.size()) +
                                   "줄이라서 기본 이름을 씁니다. " + expected);
            }
        }
    }
    return splitLines(builtIn);
}

const NameTables& nameTables()
{
    static const NameTables tables = loadNameTables(userDataFolder());
    return tables;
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
    if (version != 'B')
        return nameTables().characters;
    static const auto versionB = [] {
        auto texts = nameTables().characters;
        // "[2]name" and "[3]name": the names trade places after the closing bracket.
        const auto nameAt = [](const std::string& text) {
            const auto end = text.find(']');
            return end == std::string::npos ? std::size_t{0} : end + 1;
        };
        if (texts.size() > 2) {
            const auto at1 = nameAt(texts[1]);
            const auto at2 = nameAt(texts[2]);
            const auto name1 = texts[1].substr(at1);
            texts[1] = texts[1].substr(0, at1) + texts[2].substr(at2);
            texts[2] = texts[2].substr(0, at2) + name1;
        }
        return texts;
    }();
    return versionB;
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

} // namespace navlore
