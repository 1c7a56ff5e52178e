#include "features/OpenSave.h"

#include "core/Settings.h"
#include "formats/FormatRegistry.h"
#include "formats/SaveGame.h"
#include "framework/Host.h"

namespace navlore {

namespace {

std::function<void()>& changedHook()
{
    static std::function<void()> hook;
    return hook;
}

std::string folderOf(const std::string& path)
{
#ifdef _WIN32
    const auto slash = path.find_last_of("\\/");
#else
    const auto slash = path.find_last_of('/');
#endif
    if (slash == std::string::npos)
        return {};
    // The root keeps its separator: "/" rather than "".
    return path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

std::optional<std::string> chooseSaveToOpen(const SaveFormat& format)
{
    const auto folder = settings().value(openFolderSettingKey(format.id));
    return host().openFileDialogIn(std::string(format.fileFilter), folder.value_or(""));
}

void noteSaveOpened(const SaveFormat& format, const std::string& path)
{
    bool changed = false;
    if (const auto folder = folderOf(path); !folder.empty())
        changed |= settings().set(openFolderSettingKey(format.id), folder);
    const bool listChanged = addRecentSave(settings(), {std::string(format.id), path});
    if (changed || listChanged)
        storeSettings();
    if (listChanged)
        recentSavesChanged();
}

void setRecentSavesChanged(std::function<void()> changed)
{
    changedHook() = std::move(changed);
}

void recentSavesChanged()
{
    if (changedHook())
        changedHook()();
}

const SaveFormat& formatOfFile(const std::string& path)
{
    // The name first; a name that tells nothing is looked into for a Tallomar 4 save.
    auto game = gameOfFile(path, SaveGame::Tallomar4);
    if (!game)
        game = gameOfFile(path, SaveGame::Tallomar3);
    const char* id = "tm4";
    if (game == SaveGame::Tallomar3)
        id = "tm3";
    else if (game == SaveGame::SideStory)
        id = "lateral";
    return *findSaveFormat(id);
}

} // namespace navlore
