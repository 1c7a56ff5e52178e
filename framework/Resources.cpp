/*
 * Parses a line-based resource script into a ResourceSet of string table entries, menus,
 * accelerator tables and dialog templates, and answers lookups from that set. tokenize splits each
 * line into bare words and quoted strings. A Parser walks the script with one shared cursor, and
 * on each top-level line it dispatches on the first word to a block parser that consumes lines up
 * to its own END. resources() parses the embedded script on its first call and aborts on failure,
 * so dialogTemplate, loadString and formatString all read one complete set. Error text travels in
 * a string that fail() prefixes with the current line number.
 */
#include "framework/Resources.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace navlore {

namespace res {
// The embedded script text that resources() parses.
extern const std::string_view kResourceScript;
} // namespace res

bool ControlTemplate::hasStyle(std::string_view style) const
{
    // An exact, case-sensitive match against the style words as the script wrote them.
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

bool DialogTemplate::hasStyle(std::string_view style) const
{
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

const ControlTemplate* DialogTemplate::control(int controlId) const
{
    // Searches in template order, so when ids repeat (several -1 controls, say) the first one
    // wins; returns nullptr when no control has the id.
    for (const auto& c : controls) {
        if (c.id == controlId)
            return &c;
    }
    return nullptr;
}

namespace {

// quoted keeps a quoted "END" from closing a block and a quoted "12" from being read as a number.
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
            // A bare word runs to the next blank, so a quote inside it stays part of the word:
            // ab"c is one token.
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
    // Rejects trailing text ("12x"), empty text, a leading '+' and values that overflow int, while
    // a leading '-' is accepted, so an id of -1 parses.
    const auto* end = t.text.data() + t.text.size();
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool controlKind(std::string_view word, ControlKind& kind)
{
    // Kind words must be upper case: "static" is not recognised.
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

// m_pos and m_line form one cursor that is shared by run and every block parser, so each block
// reads its own lines, and run resumes after the block's END.
class Parser {
public:
    Parser(std::string_view script, ResourceSet& out) : m_script(script), m_out(out) {}

    bool run(std::string& error)
    {
        std::vector<Token> tokens;
        // nextLine returns false both at the end of the script and on a tokenizing error; a
        // non-empty error is what tells these apart.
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
            // The reported line is where parsing stopped: the offending line, or the script's last
            // line when a block lacks END.
            if (!ok)
                return fail(error);
        }
        return error.empty() || fail(error);
    }

private:
    bool fail(std::string& error)
    {
        // m_line counts every line consumed, comments and blank lines included, starting at 1.
        error = "line " + std::to_string(m_line) + ": " + error;
        return false;
    }

    // The next line's tokens; false at the end of the script or on a tokenizing error.
    bool nextLine(std::vector<Token>& tokens, std::string& error)
    {
        tokens.clear();
        while (m_pos < m_script.size()) {
            auto end = m_script.find('\n', m_pos);
            // A last line without '\n' ends at the script's end; m_pos then passes size() and the
            // loop stops on the next call.
            if (end == std::string_view::npos)
                end = m_script.size();
            auto line = m_script.substr(m_pos, end - m_pos);
            m_pos = end + 1;
            ++m_line;
            const auto first = line.find_first_not_of(" \t\r");
            // A line is a comment only when '#' is its first non-blank character; a '#' later in
            // the line becomes part of a token.
            if (first == std::string_view::npos || line[first] == '#')
                continue;
            return tokenize(line, tokens, error);
        }
        return false;
    }

    bool isEnd(const std::vector<Token>& tokens) const
    {
        // END closes a block only when it stands alone and unquoted; "END x" is reported as a
        // malformed entry.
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
            // A repeated id, even one in a later STRINGTABLE block, replaces the earlier text.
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
        // The menu is stored only after its END, so a failed block adds nothing, while blocks
        // parsed earlier stay in m_out; a repeated id replaces the earlier menu.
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
                // As with menus, the table is stored only once END is reached.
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
        // Every token after the seventh is a style, quoted or not: DIALOG 100 "About" 200 80
        // "Sans" 9 caption sysmenu gives styles {caption, sysmenu}.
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
            // Controls keep script order, which the header makes the tab order.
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

} // namespace

bool parseResourceScript(std::string_view script, ResourceSet& out, std::string& error)
{
    // error is cleared so that run's final check sees only this parse; out is not cleared, so
    // parsing into a filled set merges, with equal ids replaced.
    error.clear();
    return Parser(script, out).run(error);
}

const ResourceSet& resources()
{
    // A function-local static is built once, even with concurrent first calls, and the abort means
    // no caller ever sees a partly parsed set.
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
    // A missing template aborts rather than returning null, so callers may use the reference
    // directly.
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
    // A missing id yields an empty string, so formatString of a missing id also yields "".
    return it == strings.end() ? std::string() : it->second;
}

std::string formatString(int id, std::initializer_list<std::string_view> arguments)
{
    // One pass, so that an argument holding "%2" (a path may) is never taken for a placeholder.
    const auto pattern = loadString(id);
    std::string out;
    // Only %1 to %9 are placeholders. With args {"a","%1"}, "Copy %1 to %2" becomes "Copy a to
    // %1"; a placeholder past the argument count, and %0, stay literal, and "%10" becomes the
    // first argument followed by '0'.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // n wraps to a huge value when next is not a digit; the && order makes the digit test run
        // before n is compared.
        const auto n = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < arguments.size()) {
            out += *(arguments.begin() + n);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

const char* controlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
        return "static";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Button:
        return "button";
    case ControlKind::DefButton:
        return "defbutton";
    case ControlKind::Radio:
        return "radio";
    case ControlKind::GroupBox:
        return "groupbox";
    case ControlKind::ListBox:
        return "listbox";
    case ControlKind::ComboBox:
        return "combobox";
    case ControlKind::Icon:
        return "icon";
    }
    // Reached only for a value that is none of the enumerators.
    return "static";
}

} // namespace navlore
