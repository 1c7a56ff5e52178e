/*
 * Keeps the host in charge behind one global pointer and builds the shared question flows on it.
 * Until setHost names a real host, a null host answers every box at once: questions get No, the
 * open-file dialog gets nullopt, and modal dialogs are started and then ended with IDCANCEL unless
 * they ended themselves.
 */
#include "framework/Host.h"

#include "framework/Framework.h"
#include "framework/FrameworkIds.h"
#include "framework/Resources.h"

namespace navlore {

namespace {

// Until a host is set: message boxes and dialogs are answered at once.
class NullHost final : public Host {
public:
    void messageBox(const std::string&, const std::string&) override {}
    Answer question(const std::string&, const std::string&, QuestionButtons) override
    {
        return Answer::No;
    }
    std::optional<std::string> openFileDialog(const std::string&) override { return std::nullopt; }
    int runModal(CDialog& dialog) override
    {
        // startModal still runs OnInitDialog, so a dialog that ends itself there keeps its own
        // result.
        dialog.startModal();
        if (!dialog.ended())
            dialog.EndDialog(IDCANCEL);
        return dialog.result();
    }
    void showFrame(CFrameWnd&) override {}
    void titleChanged(CFrameWnd&) override {}
    void closeFrame(CFrameWnd&) override {}
};

NullHost g_nullHost;
Host* g_host = &g_nullHost;
std::string g_caption;

} // namespace

std::string messageCaption()
{
    // An empty caption means no main window has named the program yet, so the string table's
    // application title stands in.
    return g_caption.empty() ? loadString(AFX_IDS_APP_TITLE) : g_caption;
}

void setMessageCaption(std::string caption)
{
    g_caption = std::move(caption);
}

std::string_view answerText(Answer answer)
{
    switch (answer) {
    case Answer::Yes:
        return kAnswerYes;
    case Answer::No:
        return kAnswerNo;
    case Answer::Cancel:
        return kAnswerCancel;
    }
    return kAnswerNo;
}

Answer askSaveChanges()
{
    return host().question(loadString(IDS_ASK_SAVE_CHANGES), messageCaption(),
                           QuestionButtons::YesNoCancel);
}

bool mayLeaveUnsaved(bool modified, const std::function<bool()>& save)
{
    if (!modified)
        return true;
    // Only reached with unsaved changes; 예 lets the caller go on only when save returns true.
    switch (askSaveChanges()) {
    case Answer::Yes:
        return save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

Host& host()
{
    return *g_host;
}

void setHost(Host* h)
{
    // A null argument puts the answering host back, so host() never hands out a null reference.
    g_host = h ? h : &g_nullHost;
}

} // namespace navlore
