#pragma once

// "변경 내용 보기": the fields a save would change, one row each, in a dialog of its own (template
// 148). The editors show what their next Save would write; the restore dialog what a backup
// would bring back.

#include "features/SaveFields.h"
#include "framework/Framework.h"

#include <string>
#include <vector>

namespace navlore {

class CChangesDlg final : public CDialog {
public:
    // heading: what is compared with what; rows: the list's rows ("바뀐 내용이 없습니다." for
    // none).
    CChangesDlg(std::string heading, std::vector<std::string> rows);

    bool OnInitDialog() override;

private:
    std::string m_heading;
    std::vector<std::string> m_rows;
};

// A row for each field that differs: "인물 12 · 체력: 50 → 60"; a side that lacks the field (a
// ship only one save holds) reads "(없음)".
std::vector<std::string> differenceRows(const std::vector<FieldDifference>& differences);

// What the next Save of an editor would change: the fields whose values in `pending` (the
// working copy as the editor keeps it) differ from those of the file it was read from (the
// working copy's snapshot), then how many bytes a save would change beyond those fields (an item
// owned, a ship's type), then every edit of `form` whose text the person has typed and not yet
// applied, by its label, with the check's reason when the check refuses it (such a value is
// never written).
std::vector<std::string> pendingChangeRows(AnyWorkingCopy& pending, Window& form);

// The list's rows, or its one row for nothing listed.
std::vector<std::string> rowsOrNone(std::vector<std::string> rows);

} // namespace navlore
