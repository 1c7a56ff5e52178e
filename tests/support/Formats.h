#pragma once

// The facts about each save format that the suites share: which file the open dialog lists, how
// short a file the editor refuses, which command opens the editor and which window edits it, and
// what the editor says around a file it cannot use. Sizes are written out from the file layouts.

#include "res/resource.h"

#include <array>
#include <cstddef>

namespace navlore::test {

enum class SaveFormat { Tallomar4, Tallomar3, SideStory };

struct FormatFacts {
    SaveFormat format;
    const char* name;        // "tm4", "tm3", "lateral": test names, folders
    const char* fileName;    // the game's own name for a save
    const char* fileFilter;  // the open dialog's filter
    std::size_t minFileSize; // one byte more than the highest byte the editor touches
    int openCommand;         // the main window's command that opens the file
    int dialog;              // the template of the window that edits it
    int saveCommand;         // the main window's command or the dialog's button that saves
    int moneyControl;        // the money edit
    const char* cannotOpen;  // first line of the message for a file it cannot open
};

inline constexpr std::array<FormatFacts, 3> kFormats{{
    {SaveFormat::Tallomar4, "tm4", "savedat0.tm4", "Tallomar4 XPK 세이브파일|savedat?.tm4|", 33037,
     ID_FILE_OPEN, IDD_NAVLORE_FORM, ID_FILE_SAVE, IDC_MONEY,
     "Tallomar4 세이브파일을 열 수 없습니다."},
    {SaveFormat::Tallomar3, "tm3", "savedata.cds", "Tallomar3 세이브파일|savedata.cds|", 19780,
     ID_EDIT_TM3, IDD_TM3, IDC_TM3_SAVE, IDC_TM3_MONEY, "Tallomar3 세이브파일을 열 수 없습니다."},
    {SaveFormat::SideStory, "lateral", "oejeon.dat", "Tallomar외전 세이브파일|oejeon.dat|", 17186,
     ID_EDIT_SIDESTORY, IDD_LATERAL, IDC_LAT_SAVE, IDC_LAT_MONEY,
     "Tallomar외전 세이브파일을 열 수 없습니다."},
}};

constexpr const FormatFacts& facts(SaveFormat format)
{
    return kFormats[static_cast<std::size_t>(format)];
}

inline constexpr const FormatFacts& kTm4 = kFormats[0];
inline constexpr const FormatFacts& kTm3 = kFormats[1];
inline constexpr const FormatFacts& kLateral = kFormats[2];

inline constexpr std::array<SaveFormat, 3> kAllFormats{SaveFormat::Tallomar4, SaveFormat::Tallomar3,
                                                       SaveFormat::SideStory};

} // namespace navlore::test
