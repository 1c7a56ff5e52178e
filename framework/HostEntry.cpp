#include "framework/HostEntry.h"

#include "framework/Framework.h"
#include "framework/Resources.h"

namespace navlore {

int runInWindows(int argc, char** argv, CWinApp& app, const RunOptions& options)
{
    const auto entry = windowHostEntry();
    return entry ? entry(argc, argv, app, options) : 1;
}

std::string snapshotFile(const std::string& folder, int templateId, const std::string& mode)
{
    return folder + "/" + std::to_string(templateId) + (mode.empty() ? "" : "-" + mode) + ".png";
}

void snapshotFormModes(CWinApp& app, const std::function<void(const std::string& mode)>& shoot)
{
    auto* form = app.m_pMainWnd ? app.m_pMainWnd->view() : nullptr;
    if (!form)
        return;
    struct Mode {
        int button;
        bool maximum;
        const char* name;
    };
    static const Mode modes[] = {{1061, false, "character"},
                                 {1064, true, "fleet"},
                                 {1063, true, "city"},
                                 {1062, false, "item"}};
    for (const auto& mode : modes) {
        form->userClick(mode.button);
        form->userSelect(1060, 0);
        if (mode.maximum)
            form->userClick(1071);
        shoot(mode.name);
    }
}

void snapshotDialogs(CWinApp& app)
{
    for (const auto& [id, t] : resources().dialogs) {
        if (t.hasStyle("child"))
            continue;
        if (auto dialog = app.createDialog(id))
            dialog->DoModal();
    }
}

} // namespace navlore
