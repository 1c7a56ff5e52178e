/*
 * Keeps each format's open folder and the recent saves in the program settings, and tells a single
 * listener when the recent list changes. noteSaveOpened stores the settings only when something
 * changed. recentSavesChanged calls whichever hook setRecentSavesChanged registered last.
 */
#include "features/OpenSave.h"

#include "core/SaveFile.h"
#include "core/Settings.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"
#include "framework/Host.h"

namespace navlore {

namespace {

std::function<void()>& changedHook()
{
    // A function-local static, so the hook exists on first use; until one is set it is empty and
    // recentSavesChanged does nothing.
    static std::function<void()> hook;
    return hook;
}

} // namespace

std::optional<std::string> chooseSaveToOpen(const SaveFormat& format)
{
    const auto folder = settings().value(openFolderSettingKey(format.id));
    // With no remembered folder the dialog gets an empty starting folder.
    return host().openFileDialogIn(std::string(format.fileFilter), folder.value_or(""));
}

void noteSaveOpened(const SaveFormat& format, const std::string& path)
{
    bool changed = false;
    // A path without a folder part leaves the open folder as it was.
    if (const auto folder = folderOfPath(path); !folder.empty())
        changed |= settings().set(openFolderSettingKey(format.id), folder);
    const bool listChanged = addRecentSave(settings(), {std::string(format.id), path});
    // The settings are written once, even when both the folder and the list changed.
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

const SaveFormat& editorFormatOf(const std::string& path)
{
    // A file that tells nothing goes to the Tallomar 4 editor, which says what is wrong with it.
    const auto* format = formatOfAnyFile(path);
    // The first registered format is the fallback when no format claims the file.
    return format ? *format : *saveFormats().front();
}

} // namespace navlore
