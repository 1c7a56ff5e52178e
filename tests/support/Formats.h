#pragma once

// What the suites know of each save format, written out from the file layouts and the editors:
// which file the open dialog lists, how short a file the editor refuses, where its backups go,
// which command opens the editor and which window edits it, and what the editor says around a
// file it cannot use. The suites run over the registry (formats/FormatRegistry.h) and find here,
// by the format's id, what they know of it; a format in the registry that they know nothing of
// fails them.

#include "formats/FormatRegistry.h"
#include "formats/sidestory/SideStorySave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"
#include "res/resource.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace navlore::test {

struct FormatFacts {
    const char* id;           // the format's id in the registry: test names, folders
    const char* title;        // what a player calls the game
    const char* fileName;     // the game's own name for a save
    const char* fileFilter;   // the open dialog's filter
    std::size_t minFileSize;  // one byte more than the highest byte the editor touches
    const char* backupFolder; // the game's folder under backups/
    int openCommand;          // the main window's command that opens the file
    int dialog;               // the template of the window that edits it
    int saveCommand;          // the main window's command or the dialog's button that saves
    int moneyControl;         // the money edit
    // Where a save of the file puts the money edit's value, and in how many bytes (little-endian).
    std::size_t (*moneyAt)(const Bytes& file);
    std::size_t moneyWidth;
    const char* cannotOpen;   // first line of the message for a file it cannot open
};

// The money of a Tallomar 4 save is where its protagonist variant keeps it; 0 for none.
inline std::size_t tm4MoneyAt(const Bytes& file)
{
    for (const auto& variant : tm4file::kVariants) {
        if (file.size() > 21 && file[20] == variant.b20 && file[21] == variant.b21)
            return variant.money;
    }
    return 0;
}

inline std::size_t tm3MoneyAt(const Bytes&)
{
    return tm3file::kMoney;
}

inline std::size_t sideStoryMoneyAt(const Bytes&)
{
    return latfile::kMoney;
}

inline constexpr std::array<FormatFacts, 3> kFormats{{
    {"tm4", "Tallomar4", "savedat0.tm4", "Tallomar4 XPK 세이브파일|savedat?.tm4|", 33037,
     "tallomar4", ID_FILE_OPEN, IDD_NAVLORE_FORM, ID_FILE_SAVE, IDC_MONEY, &tm4MoneyAt, 4,
     "Tallomar4 세이브파일을 열 수 없습니다."},
    {"tm3", "Tallomar3", "savedata.cds", "Tallomar3 세이브파일|savedata.cds|", 19780, "tallomar3",
     ID_EDIT_TM3, IDD_TM3, IDC_TM3_SAVE, IDC_TM3_MONEY, &tm3MoneyAt, 3,
     "Tallomar3 세이브파일을 열 수 없습니다."},
    {"sidestory", "Tallomar외전", "oejeon.dat", "Tallomar외전 세이브파일|oejeon.dat|", 17186,
     "sidestory", ID_EDIT_SIDESTORY, IDD_LATERAL, IDC_LAT_SAVE, IDC_LAT_MONEY, &sideStoryMoneyAt, 4,
     "Tallomar외전 세이브파일을 열 수 없습니다."},
}};

inline constexpr const FormatFacts& kTm4 = kFormats[0];
inline constexpr const FormatFacts& kTm3 = kFormats[1];
inline constexpr const FormatFacts& kSideStory = kFormats[2];

// What the suites know of format; throws when they know nothing of it.
inline const FormatFacts& facts(const SaveFormat& format)
{
    for (const auto& known : kFormats) {
        if (format.id == known.id)
            return known;
    }
    throw std::out_of_range("the tests know nothing of the format " + std::string(format.id));
}

// The position of format in the registry: a number of its own for seeds.
inline int formatIndex(const SaveFormat& format)
{
    int index = 0;
    for (const auto* each : saveFormats()) {
        if (*each == format)
            return index;
        ++index;
    }
    return -1;
}

// Names the cases of a suite run over the registry (::testing::ValuesIn(saveFormats())) by the
// format's id.
struct FormatName {
    template <class ParamInfo> std::string operator()(const ParamInfo& info) const
    {
        return std::string(info.param->id);
    }
};

} // namespace navlore::test
