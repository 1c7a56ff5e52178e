#include "tests/reliability/EditorSession.h"

#include "core/System.h"
#include "features/Editors.h"
#include "features/tallomar4/NavloreView.h"
#include "framework/DataExchange.h"
#include "res/resource.h"
#include "tests/support/Formats.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace navlore::reliability {

namespace {

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The bytes of the file that the fields cover, as ranges sorted by offset with the touching and
// overlapping ones merged; marked in a mask of the file rather than sorted, as this runs once for
// every fuzz input.
std::vector<ByteRange> allowedRanges(const std::vector<ByteRange>& fields, std::size_t size)
{
    std::vector<std::uint8_t> mask(size + 1, 0); // the last byte stays 0: the end of every range
    for (const auto& field : fields) {
        const auto start = std::min(field.offset, size);
        const auto end = std::min(field.offset + field.length, size);
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(start),
                  mask.begin() + static_cast<std::ptrdiff_t>(end), 1);
    }
    std::vector<ByteRange> ranges;
    for (std::size_t at = 0; at < size;) {
        const auto* one = static_cast<const std::uint8_t*>(std::memchr(&mask[at], 1, size - at));
        if (!one)
            break;
        const auto start = static_cast<std::size_t>(one - mask.data());
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(one, 0, size + 1 - start));
        at = static_cast<std::size_t>(zero - mask.data());
        ranges.push_back({start, at - start});
    }
    return ranges;
}

// The checks of one session, with the file as it was written and the fields a save may touch.
class Checker final {
public:
    Checker(const SaveFormat& format, SessionFiles& files, std::string path, const Bytes& file,
            test::RecordingHost& host, SessionResult& result)
        : m_format(format), m_files(files), m_path(std::move(path)), m_file(file), m_host(host),
          m_result(result), m_fields(writtenRanges(format, file)),
          m_allowed(allowedRanges(m_fields, file.size()))
    {}

    void fault(const std::string& text) { m_result.faults.push_back(text); }

    // After a save that was allowed to write.
    void checkSaved(const char* when)
    {
        const auto& now = m_files.read(m_path);
        if (now.size() != m_file.size()) {
            std::ostringstream s;
            s << when << ": the file is " << now.size() << " bytes long, was " << m_file.size();
            fault(s.str());
        }
        const auto outside = changesOutside(m_file, now, m_allowed);
        // Named only now that a field is to be named.
        const auto fields =
            outside.empty() ? std::vector<WrittenField>{} : writtenFields(m_format, m_file);
        for (const auto offset : outside) {
            std::ostringstream s;
            s << when << ": byte " << offset << " changed ("
              << (offset < m_file.size() ? int(m_file[offset]) : -1) << " -> "
              << (offset < now.size() ? int(now[offset]) : -1) << "), outside every written field"
              << " (near " << fieldAt(fields, offset) << ")";
            fault(s.str());
        }
    }

    // After a load or save that had to be refused: the file exactly as `expected`, and a message
    // whose first line says what failed. True when only a value the person typed refused it.
    bool checkRefused(const char* when, const Bytes& expected, std::size_t messagesBefore,
                      std::string_view messagePart)
    {
        if (m_files.read(m_path) != expected)
            fault(std::string(when) + ": the refused file was changed");
        // A value that a check refuses stops a save before the file is looked at: its message
        // tells the person that nothing was saved.
        bool toldOfFile = false;
        bool toldOfValue = false;
        for (std::size_t i = messagesBefore; i < m_host.messages.size(); ++i) {
            const auto& message = m_host.messages[i];
            toldOfFile = toldOfFile || contains(message, messagePart);
            toldOfValue =
                toldOfValue || contains(message, "입력하십시오.") || message == messageNotCp949();
        }
        if (!toldOfFile && !toldOfValue)
            fault(std::string(when) + ": no message told the person");
        return toldOfValue && !toldOfFile;
    }

    // The last save: plain, or on a file that another program spoiled on disk just before it.
    // showAsRead puts the working copy's values back into the editor's fields.
    void lastSave(Choices& choices, Spoil spoil, const std::function<bool()>& save,
                  const std::function<void()>& showAsRead)
    {
        if (spoil == Spoil::None) {
            if (save())
                checkSaved("the last save");
            return;
        }
        // The file as the earlier saves of the session left it.
        const Bytes now = m_files.read(m_path);
        if (!spoilFile(choices, spoil, now))
            return;
        m_result.tampered = true;
        const Bytes spoiled = m_files.read(m_path);
        const auto when = std::string("a save on a file ") + spoilName(spoil);
        constexpr std::string_view kChanged = "파일을 연 뒤에 내용이 바뀌었습니다";
        auto before = m_host.messages.size();
        if (!save() || !checkRefused(when.c_str(), spoiled, before, kChanged))
            return;
        // A value the person typed stopped that save before it looked at the file. The person
        // puts back what the editor showed and saves again: now the file has to refuse it.
        showAsRead();
        before = m_host.messages.size();
        if (save())
            checkRefused((when + ", the values as read").c_str(), spoiled, before, kChanged);
    }

    // Does to the file what another program would; false (and a fault) when the system refused.
    bool spoilFile(Choices& choices, Spoil spoil, const Bytes& now)
    {
        const auto min = test::facts(m_format).minFileSize;
        std::error_code ec;
        switch (spoil) {
        case Spoil::None:
            return false;
        case Spoil::CutShort:
            ec = m_files.resize(m_path, choices.below(static_cast<std::uint32_t>(min)));
            break;
        case Spoil::LostSignature: {
            Bytes spoiled = now;
            spoiled[20] = 0;
            spoiled[21] = 0;
            m_files.write(m_path, spoiled);
            break;
        }
        case Spoil::Changed: {
            // A byte that the editor read, so that the change is one a save must see.
            Bytes spoiled = now;
            spoiled[choices.below(static_cast<std::uint32_t>(min))] ^=
                static_cast<std::uint8_t>(1 + choices.below(255));
            m_files.write(m_path, spoiled);
            break;
        }
        case Spoil::Replaced: {
            // Same bytes, another file: what a game that writes a new file and renames it does.
            const auto next = m_path + ".new";
            m_files.write(next, now);
            ec = m_files.rename(next, m_path);
            break;
        }
        case Spoil::Relinked: {
            // The path now leads to another slot's save, which holds the same bytes.
            const auto other = m_path.substr(0, m_path.find_last_of('/') + 1) + "other-slot";
            m_files.write(other, now);
            ec = m_files.relink(other, m_path);
            break;
        }
        case Spoil::Truncated: {
            // Shorter than the file the editor read, yet long enough for the editor.
            const auto size = now.size();
            const auto cut = size > min
                                 ? min + choices.below(static_cast<std::uint32_t>(size - min))
                                 : choices.below(static_cast<std::uint32_t>(size));
            ec = m_files.resize(m_path, cut);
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
    SessionFiles& m_files;
    std::string m_path;
    const Bytes& m_file;
    test::RecordingHost& m_host;
    SessionResult& m_result;
    std::vector<ByteRange> m_fields; // the written fields' ranges: their names only for a fault
    std::vector<ByteRange> m_allowed;
};

void runForm(Checker& check, test::RecordingHost& host, const std::string& path, Choices& choices,
             int maxActions, SessionResult& result)
{
    CNavloreView view;
    view.OnInitialUpdate();
    host.fileAnswers.emplace_back(path);
    view.dispatch(ID_FILE_OPEN, Notify::Command);
    result.accepted = view.session().isOpen();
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
    check.lastSave(choices, result.spoil, save, [&view] { view.updateData(false); });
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
            check.lastSave(choices, result.spoil, save, [&dialog] { dialog.updateData(false); });
    });
    runMenuDialog(*menuDialogOfCommand(test::facts(format).openCommand));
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
    return runEditorSession(format, diskFiles(), dir, file, choices, maxActions);
}

SessionResult runEditorSession(const SaveFormat& format, SessionFiles& files,
                               const std::string& dir, const Bytes& file, Choices& choices,
                               int maxActions)
{
    SessionResult result;
    result.spoil = chooseSpoil(format, choices.below(16));
    test::RecordingHost host;
    const auto path = dir + "/" + test::facts(format).fileName;
    // A link left by an earlier session would lead the new file elsewhere.
    files.remove(path);
    files.write(path, file);
    Checker check(format, files, path, file, host, result);
    if (format == tm4::kFormat)
        runForm(check, host, path, choices, maxActions, result);
    else
        runDialog(format, check, host, path, choices, maxActions, result);
    result.messages = std::move(host.messages);
    result.left = files.read(path);
    return result;
}

std::vector<std::string> differences(const SessionResult& a, const SessionResult& b)
{
    std::vector<std::string> lines;
    const auto differ = [&lines](const char* what, auto x, auto y) {
        if (x == y)
            return;
        std::ostringstream s;
        s << what << ": " << x << " against " << y;
        lines.push_back(s.str());
    };
    differ("accepted", a.accepted, b.accepted);
    differ("spoiled", a.tampered, b.tampered);
    differ("actions", a.actions, b.actions);
    differ("faults", a.faults.size(), b.faults.size());
    differ("messages", a.messages.size(), b.messages.size());
    for (std::size_t i = 0; i < std::min(a.messages.size(), b.messages.size()); ++i)
        differ(("message " + std::to_string(i + 1)).c_str(), a.messages[i], b.messages[i]);
    differ("file length", a.left.size(), b.left.size());
    for (std::size_t i = 0; i < std::min(a.left.size(), b.left.size()); ++i) {
        if (a.left[i] != b.left[i]) {
            differ(("file byte " + std::to_string(i)).c_str(), int(a.left[i]), int(b.left[i]));
            break;
        }
    }
    return lines;
}

namespace {

class DiskFiles final : public SessionFiles {
public:
    const Bytes& read(const std::string& path) override
    {
        m_read = test::readFile(path);
        return m_read;
    }
    void write(const std::string& path, const Bytes& bytes) override
    {
        test::writeFile(path, bytes);
    }
    void remove(const std::string& path) override
    {
        std::error_code ec;
        std::filesystem::remove(pathFromUtf8(path), ec);
    }
    std::error_code resize(const std::string& path, std::uint64_t size) override
    {
        std::error_code ec;
        std::filesystem::resize_file(pathFromUtf8(path), size, ec);
        return ec;
    }
    std::error_code rename(const std::string& from, const std::string& to) override
    {
        std::error_code ec;
        std::filesystem::rename(pathFromUtf8(from), pathFromUtf8(to), ec);
        return ec;
    }
    std::error_code relink(const std::string& target, const std::string& path) override
    {
        namespace fs = std::filesystem;
        const auto dir = pathFromUtf8(path).parent_path();
        const auto link = dir / "link.new";
        std::error_code ec;
        fs::remove(link, ec);
        fs::create_symlink(pathFromUtf8(target).filename(), link, ec);
        if (!ec)
            fs::rename(link, pathFromUtf8(path), ec);
        return ec;
    }

private:
    Bytes m_read;
};

const Bytes kNoFile;

} // namespace

SessionFiles& diskFiles()
{
    static DiskFiles files;
    return files;
}

MemorySessionFiles::MemorySessionFiles()
{
    setFileAccess(&store);
    setBackupFiles(&store);
}

MemorySessionFiles::~MemorySessionFiles()
{
    setFileAccess(nullptr);
    setBackupFiles(nullptr);
}

const Bytes& MemorySessionFiles::read(const std::string& path)
{
    const auto* bytes = store.find(path);
    return bytes ? *bytes : kNoFile;
}

void MemorySessionFiles::write(const std::string& path, const Bytes& bytes)
{
    store.write(path, bytes);
}

void MemorySessionFiles::remove(const std::string& path)
{
    store.remove(path);
}

std::error_code MemorySessionFiles::resize(const std::string& path, std::uint64_t size)
{
    return store.resize(path, size) ? std::error_code()
                                    : std::make_error_code(std::errc::no_such_file_or_directory);
}

std::error_code MemorySessionFiles::rename(const std::string& from, const std::string& to)
{
    return store.rename(from, to) ? std::error_code()
                                  : std::make_error_code(std::errc::no_such_file_or_directory);
}

std::error_code MemorySessionFiles::relink(const std::string& target, const std::string& path)
{
    return store.link(target, path) ? std::error_code()
                                    : std::make_error_code(std::errc::no_such_file_or_directory);
}

} // namespace navlore::reliability
