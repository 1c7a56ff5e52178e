/*
 * Runs the application against a line-based script instead of a person: ScriptHost reads commands
 * from an input stream, drives the main window and any open dialogs with them, and writes each
 * observable event as one JSON object per line. Its blocking calls (questions, file dialogs, modal
 * dialogs) take their answers from queues that earlier answer, file and file-cancel lines filled.
 * runModal pushes the dialog on a stack and re-enters runLines, so the lines after a dialog opens
 * act on that dialog until it ends. Any line that cannot run throws ScriptError, which unwinds
 * through nested modal loops to run, and run reports the line number and returns 1.
 */
#include "framework/ScriptHost.h"

#include "framework/Framework.h"
#include "core/Json.h"
#include "framework/Resources.h"
#include "core/System.h"

#include <array>
#include <charconv>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace navlore {

namespace {

// A control's kind in the transcript: a default button is a button there.
const char* scriptKindName(ControlKind kind)
{
    // Every other kind keeps its controlKindName.
    return kind == ControlKind::DefButton ? "button" : controlKindName(kind);
}

// A line that cannot run; unwinds to ScriptHost::run, which reports it.
class ScriptError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits "word rest of line" at the first space.
std::pair<std::string, std::string> splitWord(const std::string& text)
{
    // Only the first space splits: "type 1001 hello world" gives ("type", "1001 hello world"),
    // then ("1001", "hello world"). A doubled space leaves a leading space in the rest, and
    // toNumber then rejects it.
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, space), text.substr(space + 1)};
}

int toNumber(const std::string& word, const char* what)
{
    int value = 0;
    const auto* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars also rejects leading blanks and '+', so "click  5" fails here.
    if (word.empty() || ec != std::errc() || ptr != end)
        throw ScriptError(std::string("expected a number for ") + what + ", got '" + word + "'");
    return value;
}

const char* boolText(bool b)
{
    return b ? "true" : "false";
}

bool menuHolds(const std::vector<MenuItem>& items, int command)
{
    for (const auto& item : items) {
        // Popups are only searched into, never matched themselves, so only leaf items count.
        if (item.isPopup() ? menuHolds(item.items, command) : item.command == command)
            return true;
    }
    return false;
}

// A command that the person can give the main window: an item of its menu or a key of its
// accelerator table.
bool isFrameCommand(const CFrameWnd& frame, int command)
{
    const auto& res = resources();
    // Both the menu and the accelerator table are looked up by the frame's own resource id.
    if (const auto menu = res.menus.find(frame.resourceId());
        menu != res.menus.end() && menuHolds(menu->second.items, command))
        return true;
    if (const auto table = res.accelerators.find(frame.resourceId());
        table != res.accelerators.end()) {
        for (const auto& accelerator : table->second.entries) {
            if (accelerator.command == command)
                return true;
        }
    }
    return false;
}

} // namespace

ScriptHost::ScriptHost(std::istream& script, std::ostream& out, std::ostream& err)
    : m_script(script), m_out(out), m_err(err)
{}

int ScriptHost::run(CWinApp& app)
{
    m_app = &app;
    try {
        if (!app.InitInstance()) {
            m_err << "navlore: start-up failed\n";
            return 1;
        }
        runLines(nullptr);
    } catch (const ScriptError& e) {
        // Flushed first so that every event from the lines before the failing one is out before
        // the error report.
        m_out.flush();
        m_err << "navlore: line " << m_lineNumber << ": " << validUtf8(e.what()) << '\n';
        return 1;
    }
    m_out.flush();
    return 0;
}

std::optional<std::string> ScriptHost::nextLine()
{
    // A piece at a time, so that a line costs what it holds and a line that never ends stops
    // at kMaxLine.
    std::string line;
    std::array<char, 4096> piece;
    for (bool first = true;; first = false) {
        // A counted getline stops after size()-1 bytes and sets failbit when the line goes on;
        // gcount includes the '\n' when one was extracted. For "ab\n", taken is 3 and 2 bytes are
        // kept; a 5000-byte line takes 4095 bytes, then the rest.
        m_script.getline(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto taken = static_cast<std::size_t>(m_script.gcount());
        if (m_script.bad()) {
            // The count is raised before the throw so the report names the line that was being
            // read.
            ++m_lineNumber;
            throw ScriptError("the script cannot be read");
        }
        const bool ended = m_script.eof();
        // Only an end of input before any byte means there is no line; a last line without '\n'
        // still returns its bytes.
        if (ended && first && taken == 0)
            return std::nullopt;
        const bool full = !ended && m_script.fail(); // the piece is full and the line goes on
        // Without an end of line, or with a full piece, every byte taken is the line's own.
        line.append(piece.data(), ended || full ? taken : taken - 1);
        // Checked after every piece, so the memory held stays within kMaxLine plus one piece.
        if (line.size() > kMaxLine) {
            ++m_lineNumber;
            throw ScriptError("the line is longer than 1 MiB");
        }
        if (!full) {
            ++m_lineNumber;
            return line;
        }
        // Clears the failbit from a full piece so that the next getline continues the same line.
        m_script.clear();
    }
}

void ScriptHost::runLines(CDialog* dialog)
{
    // With a dialog, the loop returns to runModal once that dialog ends; with nullptr, only the
    // end of the script stops it.
    while (!(dialog && dialog->ended())) {
        auto next = nextLine();
        if (!next) {
            // Remembered so that a dialog opened later does not read again and is instead
            // cancelled in runModal.
            m_scriptEnded = true;
            return;
        }
        auto& line = *next;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // Once the main window is closed, any further non-blank line is an error.
        if (m_frame && m_frame->closed())
            throw ScriptError("the main window is closed");
        runLine(line.substr(first));
    }
}

Window& ScriptHost::topWindow()
{
    if (!m_dialogs.empty())
        return *m_dialogs.back();
    if (!m_frame || !m_frame->view())
        throw ScriptError("no window");
    return *m_frame->view();
}

CDialog& ScriptHost::topDialog()
{
    if (m_dialogs.empty())
        throw ScriptError("no dialog is open");
    return *m_dialogs.back();
}

void ScriptHost::runLine(const std::string& line)
{
    auto [verb, rest] = splitWord(line);
    if (verb == "file") {
        if (rest.empty())
            throw ScriptError("file needs a path");
        // No file name holds a NUL byte; the system would see only the part before it.
        if (rest.find('\0') != std::string::npos)
            throw ScriptError("a file path cannot hold a NUL byte");
        // Open and save dialogs take answers from this one queue, in order.
        m_fileAnswers.emplace_back(rest);
    } else if (verb == "file-cancel") {
        m_fileAnswers.emplace_back(std::nullopt);
    } else if (verb == "answer") {
        if (rest == kAnswerYes)
            m_answers.push_back(Answer::Yes);
        else if (rest == kAnswerNo)
            m_answers.push_back(Answer::No);
        else if (rest == kAnswerCancel)
            m_answers.push_back(Answer::Cancel);
        else
            throw ScriptError("answer needs 예, 아니요 or 취소, got '" + rest + "'");
    } else if (verb == "command") {
        const int id = toNumber(rest, "the command");
        // Menu and accelerator commands go to the main window only while no dialog is open.
        if (!m_dialogs.empty())
            throw ScriptError("a dialog is open");
        if (!m_frame)
            throw ScriptError("no main window");
        // An id from the menu or the accelerators that nothing handles does nothing, as the
        // real keys do; any other id is no command a person can give.
        if (!isFrameCommand(*m_frame, id))
            throw ScriptError("command " + rest + " is in neither the menu nor the accelerators");
        m_frame->OnCommand(id);
    } else if (verb == "click") {
        const int id = toNumber(rest, "the control");
        // The click goes to the top dialog, or to the frame's view when no dialog is open.
        if (!topWindow().userClick(id))
            throw ScriptError("cannot click control " + rest);
    } else if (verb == "type") {
        auto [idWord, text] = splitWord(rest);
        const int id = toNumber(idWord, "the control");
        if (!topWindow().userType(id, text))
            throw ScriptError("cannot type into control " + idWord);
    } else if (verb == "select") {
        auto [idWord, indexWord] = splitWord(rest);
        const int id = toNumber(idWord, "the control");
        const int index = toNumber(indexWord, "the entry");
        if (!topWindow().userSelect(id, index))
            throw ScriptError("cannot select entry " + indexWord + " of control " + idWord);
    } else if (verb == "key") {
        if (rest == "enter")
            topDialog().keyEnter();
        else if (rest == "escape")
            topDialog().keyEscape();
        else
            throw ScriptError("unknown key '" + rest + "'");
    } else if (verb == "close") {
        // With no dialog open this closes the main window; with neither a dialog nor a frame,
        // topDialog throws.
        if (m_dialogs.empty() && m_frame)
            m_frame->OnClose();
        else
            topDialog().closeBox();
    } else if (verb == "show") {
        Window& w = topWindow();
        if (rest.empty()) {
            // Controls with id -1 are left out of the full listing, and the rest print in the
            // window's control order.
            for (std::size_t i = 0; i < w.controls().size(); ++i) {
                if (w.controls()[i].id != -1)
                    printControl(w, static_cast<int>(i));
            }
        } else {
            const int index = w.indexOf(toNumber(rest, "the control"));
            if (index < 0)
                throw ScriptError("no control " + rest);
            printControl(w, index);
        }
    } else {
        throw ScriptError("unknown command '" + verb + "'");
    }
}

void ScriptHost::printControl(const Window& window, int index)
{
    const auto& c = window.controls()[static_cast<std::size_t>(index)];
    m_out << "{\"event\":\"control\",\"id\":" << c.id
          << ",\"kind\":" << jsonString(scriptKindName(c.kind)) << ",\"text\":";
    // A list box reports its selected entry as its text, or "" when selection is negative.
    if (c.kind == ControlKind::ListBox)
        m_out << jsonString(c.selection >= 0 ? c.items[static_cast<std::size_t>(c.selection)] : "");
    else
        m_out << jsonString(c.text);
    m_out << ",\"enabled\":" << boolText(c.enabled) << ",\"visible\":" << boolText(c.visible);
    if (c.kind == ControlKind::Radio)
        m_out << ",\"checked\":" << boolText(c.checked);
    if (c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboBox) {
        // For example: ,"selection":1,"items":["a","b"].
        m_out << ",\"selection\":" << c.selection << ",\"items\":[";
        for (std::size_t i = 0; i < c.items.size(); ++i)
            m_out << (i ? "," : "") << jsonString(c.items[i]);
        m_out << ']';
    }
    m_out << "}\n";
}

void ScriptHost::messageBox(const std::string& text, const std::string&)
{
    m_out << "{\"event\":\"message\",\"text\":" << jsonString(text) << "}\n";
}

Answer ScriptHost::question(const std::string& text, const std::string&, QuestionButtons buttons)
{
    // With no queued answer the question is answered No.
    Answer answer = Answer::No;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    // Cancel is refused only for a YesNo question; every other combination is passed back.
    if (answer == Answer::Cancel && buttons == QuestionButtons::YesNo)
        throw ScriptError("this question has no 취소 button");
    m_out << "{\"event\":\"question\",\"text\":" << jsonString(text)
          << ",\"answer\":" << jsonString(std::string(answerText(answer))) << "}\n";
    return answer;
}

std::optional<std::string> ScriptHost::openFileDialog(const std::string& filter)
{
    if (m_fileAnswers.empty())
        throw ScriptError("an open-file dialog has no queued answer (use 'file PATH')");
    auto answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    // The event is written before the existence check, so the transcript shows the path that
    // failed.
    m_out << "{\"event\":\"file-dialog\",\"filter\":" << jsonString(filter)
          << ",\"answer\":" << (answer ? jsonString(*answer) : std::string("null")) << "}\n";
    if (answer) {
        // The dialog lets a person pick only a file that exists.
        if (!pathExists(*answer))
            throw ScriptError("no such file: " + *answer);
    }
    return answer;
}

std::optional<std::string> ScriptHost::saveFileDialog(const std::string& filter,
                                                      const std::string& suggestedName)
{
    if (m_fileAnswers.empty())
        throw ScriptError("a save-file dialog has no queued answer (use 'file PATH')");
    auto answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    m_out << "{\"event\":\"save-file-dialog\",\"filter\":" << jsonString(filter)
          << ",\"suggested\":" << jsonString(suggestedName)
          << ",\"answer\":" << (answer ? jsonString(*answer) : std::string("null")) << "}\n";
    // Unlike open, a save answer needs no existing file.
    return answer;
}

int ScriptHost::runModal(CDialog& dialog)
{
    m_dialogs.push_back(&dialog);
    m_out << "{\"event\":\"dialog\",\"id\":" << dialog.templateId() << ",\"state\":\"open\"}\n";
    // The destructor also runs when a ScriptError unwinds through here, so the stack stays matched
    // and every open event gets a closed event.
    struct Pop {
        ScriptHost& host;
        CDialog& dialog;
        ~Pop()
        {
            host.m_dialogs.pop_back();
            host.m_out << "{\"event\":\"dialog\",\"id\":" << dialog.templateId()
                       << ",\"state\":\"closed\"}\n";
        }
    } pop{*this, dialog};
    dialog.startModal();
    // After the script has ended, a nested dialog reads no lines and goes straight to the cancel
    // below.
    if (!m_scriptEnded)
        runLines(&dialog);
    // A script that ends with the dialog still open closes it as the close box would.
    if (!dialog.ended())
        dialog.EndDialog(IDCANCEL);
    return dialog.result();
}

void ScriptHost::showFrame(CFrameWnd& frame)
{
    // Recording the frame makes the command and close lines possible; no event is written.
    m_frame = &frame;
}

void ScriptHost::titleChanged(CFrameWnd& frame)
{
    m_frame = &frame;
    m_out << "{\"event\":\"title\",\"text\":" << jsonString(frame.title()) << "}\n";
}

void ScriptHost::closeFrame(CFrameWnd&) {}

bool ScriptHost::openFolder(const std::string& folder)
{
    // Reports the folder in the transcript instead of opening it, and always succeeds.
    m_out << "{\"event\":\"open-folder\",\"path\":" << jsonString(folder) << "}\n";
    return true;
}

} // namespace navlore
