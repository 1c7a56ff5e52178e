/*
 * Builds the rows of the changes dialog and shows them under a heading. differenceRows formats one
 * row per field difference. pendingChangeRows decodes the snapshot bytes into a fresh working copy
 * and lists how the pending copy's fields differ from it. It then counts the bytes a re-encode
 * would change outside those fields, and adds the edit boxes whose typed text has not been taken.
 * rowsOrNone puts in the one no-changes row for an empty list, and OnInitDialog fills the list
 * through it, so the list is never empty.
 */
#include "features/ChangesDlg.h"

#include "framework/DataExchange.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>

namespace navlore {

namespace {

// One side of a difference: the value as the field's kind and choices show it, or the no-value
// text when that side lacks the field.
std::string sideText(const FieldDifference& d, const std::optional<FieldValue>& value)
{
    return value ? shownValue(d.kind, *value, d.choices) : loadString(IDS_CHANGES_NO_VALUE);
}

// A check's message on one line.
std::string oneLine(std::string text)
{
    // The list shows each row on one line, so a message's line breaks become spaces.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

CChangesDlg::CChangesDlg(std::string heading, std::vector<std::string> rows)
    : CDialog(IDD_CHANGES), m_heading(std::move(heading)), m_rows(std::move(rows))
{}

bool CChangesDlg::OnInitDialog()
{
    // Rows pass through rowsOrNone here as well, so an empty vector from a caller still shows the
    // no-changes row.
    setText(IDC_CHANGES_HEADING, m_heading);
    for (const auto& row : rowsOrNone(m_rows))
        addString(IDC_CHANGES_LIST, row);
    return true;
}

std::vector<std::string> differenceRows(const std::vector<FieldDifference>& differences)
{
    std::vector<std::string> rows;
    for (const auto& d : differences) {
        rows.push_back(formatString(
            IDS_CHANGES_ROW, {d.label, sideText(d, d.before), sideText(d, d.after)}));
    }
    return rows;
}

std::vector<std::string> pendingChangeRows(AnyWorkingCopy& pending, Window& form)
{
    std::vector<std::string> rows;
    // The snapshot is the file as read or last saved; decoding it into a new working copy of the
    // same format gives the side the pending copy is compared with.
    const auto& fileBytes = pending.snapshot().bytes;
    const auto file = pending.format().newWorkingCopy();
    // When the snapshot cannot be decoded, neither field rows nor a byte count are added; only
    // typed edits are listed.
    if (file->decode(SaveImage(fileBytes)) == FileError::None) {
        rows = differenceRows(fieldDifferences(*file, pending));
        // What a save writes beyond the listed fields (a level chosen in another save, say).
        SaveImage written(fileBytes);
        if (pending.encode(written) == FileError::None) {
            if (const auto other = bytesOutsideFields(*file, fileBytes, pending, written.bytes()))
                rows.push_back(formatString(IDS_CHANGES_OTHER_BYTES, {std::to_string(other)}));
        }
    }

    const auto refusals = form.refusedValues();
    const AccessibleNames names(form.dialogTemplate());
    const auto& controls = form.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& c = controls[i];
        // Only visible edit boxes whose text differs from the text they were shown with are
        // listed.
        if (c.kind != ControlKind::Edit || c.text == c.shownText || !c.visible)
            continue;
        const auto label = names.name(form, static_cast<int>(i));
        // The first refusal naming this control gives the reason; an edit that no check refused is
        // listed as typed.
        const auto refused = std::find_if(refusals.begin(), refusals.end(),
                                          [&c](const Refusal& r) { return r.control == c.id; });
        rows.push_back(
            refused == refusals.end()
                ? formatString(IDS_CHANGES_TYPED, {label, c.text})
                : formatString(IDS_CHANGES_REFUSED, {label, c.text, oneLine(refused->message)}));
    }
    return rows;
}

std::vector<std::string> rowsOrNone(std::vector<std::string> rows)
{
    if (rows.empty())
        rows.push_back(loadString(IDS_NO_CHANGES));
    return rows;
}

} // namespace navlore
