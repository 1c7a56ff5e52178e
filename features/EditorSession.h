#pragma once

// The one way every editor opens a save, tells whether it has unsaved changes, saves it and
// leaves it. An editor says how its form reads, checks, writes and shows a save (SaveEditor); the
// order of the steps, the questions asked and the messages shown are the session's, the same in
// the main form and in every editor dialog.

#include "core/SaveFile.h"
#include "formats/SaveFormat.h"
#include "framework/Window.h"

#include <memory>
#include <string>

namespace navlore {

// What an editor does its own way, called by its session in the session's order.
class SaveEditor {
public:
    virtual ~SaveEditor() = default;

    // Reads path into the working copy. On failure nothing of the file is in the form.
    virtual FileError readSave(const std::string& path) = 0;
    // After a read, whether it succeeded or not: the controls show what the working copy holds.
    virtual void showRead(bool opened) { (void)opened; }
    // Checks every value the controls show and takes them into the working copy, all or nothing:
    // false when a check refused one (its message has shown, the focus is on it, and nothing has
    // changed).
    virtual bool takeShownValues() = 0;
    // Writes the working copy into the save at path through session.
    virtual FileError writeSave(const std::string& path, const SaveSession& session) = 0;
    // Remembers what a save of the values now would leave in the file: the file as read or as
    // just written.
    virtual void rememberSaved() = 0;
    // Whether a save of the values the controls show now would leave anything else in the file
    // than rememberSaved last remembered.
    virtual bool differsFromSaved() const = 0;
    // The working copy as a save would write it now, apart from what the controls show that no
    // check has taken yet; its snapshot is the file as read or last saved.
    virtual std::unique_ptr<AnyWorkingCopy> pendingWorkingCopy() const = 0;
};

// A working copy of format holding copy, for pendingWorkingCopy.
template <class WorkingCopy>
std::unique_ptr<AnyWorkingCopy> holding(const SaveFormat& format, WorkingCopy copy)
{
    auto any = format.newWorkingCopy();
    *any->template get<WorkingCopy>() = std::move(copy);
    return any;
}

class EditorSession {
public:
    // form: the editor's window, whose typed texts count as unsaved changes and whose controls
    // show the working copy again after a save.
    EditorSession(const SaveFormat& format, SaveEditor& editor, Window& form);

    const SaveFormat& format() const { return m_format; }
    // Whether a save is open: read without error by the last open.
    bool isOpen() const { return m_open; }
    // The save the last open was given, read or not; empty before the first.
    const std::string& path() const { return m_path; }

    // Opens path: first, unless askIfOtherGame is false (a save known to be of this editor's
    // game), asks "이 파일은 … 세이브파일로 보입니다. 그래도 열까요?" when the file's name or
    // content says it is another game's save, and a 아니요 opens nothing; then reads it, shows
    // what the journals of unfinished saves did, and the format's message when it cannot be read.
    // A save read is noted as the editor's last (its folder, the recent saves). Returns whether
    // the save is open.
    bool open(const std::string& path, bool askIfOtherGame);

    // Save: a value a check refuses stops it before anything reaches the working copy or the
    // file; with no save open it says so; else the working copy goes into the file through the
    // program's save session, and its message when that fails. Returns whether the file now
    // holds the working copy.
    bool save();

    // Unsaved changes: the values shown differ from what the file holds, or an edit shows a text
    // the person typed. Never with no save open.
    bool isModified() const;

    // Before unsaved changes would be lost: asks "저장하지 않은 변경 내용이 있습니다.
    // 저장할까요?". True when the caller may go on: nothing unsaved, 아니요, or 예 and the save
    // succeeded.
    bool canLeave();

    // "변경 내용 보기": what a Save now would change, field by field, in its dialog; with no save
    // open it says so.
    void showChanges();

private:
    const SaveFormat& m_format;
    SaveEditor& m_editor;
    Window& m_form;
    std::string m_path;
    bool m_open = false;
};

} // namespace navlore
