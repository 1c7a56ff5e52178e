#include "tests/reliability/EditorSession.h"

#include "res/resource.h"
#include "features/tallomar4/NavloreView.h"
#include "tests/support/Formats.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace navlore::reliability {

namespace {

using test::readFile;
using test::writeFile;

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The checks of one session, with the file as it was written and the fields a save may touch.
class Checker final {
public:
    Checker(const SaveFormat& format, std::string path, const Bytes& file,
            test::RecordingHost& host, SessionResult& result)
        : m_format(format), m_path(std::move(path)), m_file(file), m_host(host), m_result(result),
          m_fields(writtenFields(format, file)), m_allowed(rangesOf(m_fields))
    {
        std::sort(m_allowed.begin(), m_allowed.end(),
                  [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
    }

    void fault(const std::string& text) { m_result.faults.push_back(text); }

    // After a save that was allowed to write.
    void checkSaved(const char* when)
    {
        const auto now = readFile(m_path);
        if (now.size() != m_file.size()) {
            std::ostringstream s;
            s << when << ": the file is " << now.size() << " bytes long, was " << m_file.size();
            fault(s.str());
        }
        for (const auto offset : changesOutside(m_file, now, m_allowed)) {
            std::ostringstream s;
            s << when << ": byte " << offset << " changed ("
              << (offset < m_file.size() ? int(m_file[offset]) : -1) << " -> "
              << (offset < now.size() ? int(now[offset]) : -1) << "), outside every written field"
              << " (near " << fieldAt(m_fields, offset) << ")";
            fault(s.str());
        }
    }

    // After a load or save that had to be refused: the file exactly as `expected`, and a message
    // whose first line says what failed.
    void checkRefused(const char* when, const Bytes& expected, std::size_t messagesBefore,
                      std::string_view messagePart)
    {
        if (readFile(m_path) != expected)
            fault(std::string(when) + ": the refused file was changed");
        bool told = false;
        for (std::size_t i = messagesBefore; i < m_host.messages.size(); ++i)
            told = told || contains(m_host.messages[i], messagePart);
        if (!told)
            fault(std::string(when) + ": no message told the person");
    }

    // The last save: plain, or on a file that another program spoiled on disk just before it.
    void lastSave(Choices& choices, Spoil spoil, const std::function<bool()>& save)
    {
        if (spoil == Spoil::None) {
            if (save())
                checkSaved("the last save");
            return;
        }
        // The file as the earlier saves of the session left it.
        const Bytes now = readFile(m_path);
        if (!spoilFile(choices, spoil, now))
            return;
        m_result.tampered = true;
        const auto spoiled = readFile(m_path);
        const auto before = m_host.messages.size();
        if (save())
            checkRefused((std::string("a save on a file ") + spoilName(spoil)).c_str(), spoiled,
                         before, "파일을 연 뒤에 내용이 바뀌었습니다");
    }

    // Does to the file what another program would; false (and a fault) when the system refused.
    bool spoilFile(Choices& choices, Spoil spoil, const Bytes& now)
    {
        namespace fs = std::filesystem;
        const auto min = test::facts(m_format).minFileSize;
        std::error_code ec;
        switch (spoil) {
        case Spoil::None:
            return false;
        case Spoil::CutShort:
            fs::resize_file(m_path, choices.below(static_cast<std::uint32_t>(min)), ec);
            break;
        case Spoil::LostSignature: {
            Bytes spoiled = now;
            spoiled[20] = 0;
            spoiled[21] = 0;
            writeFile(m_path, spoiled);
            break;
        }
        case Spoil::Changed: {
            // A byte that the editor read, so that the change is one a save must see.
            Bytes spoiled = now;
            spoiled[choices.below(static_cast<std::uint32_t>(min))] ^=
                static_cast<std::uint8_t>(1 + choices.below(255));
            writeFile(m_path, spoiled);
            break;
        }
        case Spoil::Replaced: {
            // Same bytes, another file: what a game that writes a new file and renames it does.
            const auto next = m_path + ".new";
            writeFile(next, now);
            fs::rename(next, m_path, ec);
            break;
        }
        case Spoil::Relinked: {
            // The path now leads to another slot's save, which holds the same bytes.
            const auto dir = fs::path(m_path).parent_path();
            const auto other = dir / "other-slot";
            const auto link = dir / "link.new";
            fs::remove(link, ec);
            writeFile(other.string(), now);
            fs::create_symlink("other-slot", link, ec);
            if (!ec)
                fs::rename(link, m_path, ec);
            break;
        }
        case Spoil::Truncated: {
            // Shorter than the file the editor read, yet long enough for the editor.
            const auto size = now.size();
            const auto cut = size > min
                                 ? min + choices.below(static_cast<std::uint32_t>(size - min))
                                 : choices.below(static_cast<std::uint32_t>(size));
            fs::resize_file(m_path, cut, ec);
            break;
        }
        }
        if (ec) {
            fault(std::string("cannot spoil the file (") + spoilName(spoil) + "): " + ec.message());
            return false;
        }
        return true;
    }

    bool checkLoadRefused()
    {
        if (!m_fields.empty())
            fault("the editor refused a file that a load should take");
        checkRefused("a refused load", m_file, 0, "세이브파일을 열 수 없습니다");
        return false;
    }

    void checkLoadAccepted()
    {
        if (m_fields.empty())
            fault("the editor took a file that it should refuse");
    }

private:
    const SaveFormat& m_format;
    std::string m_path;
    const Bytes& m_file;
    test::RecordingHost& m_host;
    SessionResult& m_result;
    std::vector<WrittenField> m_fields;
    std::vector<ByteRange> m_allowed;
};

void runForm(Checker& check, test::RecordingHost& host, const std::string& path, Choices& choices,
             int maxActions, SessionResult& result)
{
    CNavloreView view;
    view.OnInitialUpdate();
    host.fileAnswers.emplace_back(path);
    view.dispatch(ID_FILE_OPEN, Notify::Command);
    result.accepted = view.m_bFileOpened;
    if (!result.accepted) {
        check.checkLoadRefused();
        return;
    }
    check.checkLoadAccepted();
    const auto save = [&view] {
        view.dispatch(ID_FILE_SAVE, Notify::Command);
        return true;
    };
    PersonPlay play;
    play.maxActions = maxActions;
    play.save = [&] {
        save();
        check.checkSaved("a save");
    };
    result.actions = playRandomPerson(view, choices, play);
    check.lastSave(choices, result.spoil, save);
}

void runDialog(const SaveFormat& format, Checker& check, test::RecordingHost& host,
               const std::string& path, Choices& choices, int maxActions, SessionResult& result)
{
    const int saveButton = test::facts(format).saveCommand;
    host.fileAnswers.emplace_back(path);
    host.modalActions.emplace_back([&](CDialog& dialog) {
        result.accepted = true;
        check.checkLoadAccepted();
        // A save button the dialog has disabled saves nothing.
        const auto save = [&dialog, saveButton] { return dialog.userClick(saveButton); };
        PersonPlay play;
        play.maxActions = maxActions;
        play.save = [&] {
            if (save())
                check.checkSaved("a save");
        };
        play.ended = [&dialog] { return dialog.ended(); };
        result.actions = playRandomPerson(dialog, choices, play);
        if (!dialog.ended())
            check.lastSave(choices, result.spoil, save);
    });
    CNavloreView form;
    form.dispatch(test::facts(format).openCommand, Notify::Command);
    if (!result.accepted) {
        host.modalActions.clear();
        check.checkLoadRefused();
    }
}

} // namespace

const char* spoilName(Spoil spoil)
{
    switch (spoil) {
    case Spoil::None:
        return "none";
    case Spoil::CutShort:
        return "cut short";
    case Spoil::LostSignature:
        return "without its signature";
    case Spoil::Changed:
        return "changed in place";
    case Spoil::Replaced:
        return "replaced by a copy";
    case Spoil::Relinked:
        return "relinked to another slot";
    case Spoil::Truncated:
        return "truncated";
    }
    return "";
}

Spoil chooseSpoil(const SaveFormat& format, std::uint32_t choice)
{
    if (choice >= static_cast<std::uint32_t>(kSpoilKinds))
        return Spoil::None;
    const auto spoil = static_cast<Spoil>(choice);
    return spoil == Spoil::LostSignature && format != tm4::kFormat ? Spoil::None : spoil;
}

SessionResult runEditorSession(const SaveFormat& format, const std::string& dir, const Bytes& file,
                               Choices& choices, int maxActions)
{
    SessionResult result;
    result.spoil = chooseSpoil(format, choices.below(16));
    test::RecordingHost host;
    const auto path = dir + "/" + test::facts(format).fileName;
    // A link left by an earlier session would lead the new file elsewhere.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    writeFile(path, file);
    Checker check(format, path, file, host, result);
    if (format == tm4::kFormat)
        runForm(check, host, path, choices, maxActions, result);
    else
        runDialog(format, check, host, path, choices, maxActions, result);
    return result;
}

} // namespace navlore::reliability
