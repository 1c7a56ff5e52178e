/*
 * Builds a window's controls from its dialog template and keeps all of their state. The program's
 * calls change that state without notifications, while the user*() calls first check that a person
 * could act and then send the notification through dispatch. Every id lookup goes through indexOf,
 * which uses either a direct table indexed from the smallest id or a binary search over sorted
 * (id, index) pairs; programIndex also counts misses. Each state change reaches the observer
 * through changed(index). Radio groups are bounded by the startsGroup flags, and data exchange
 * runs DoDataExchange with a DataExchange in the chosen mode.
 */
#include "framework/Window.h"

#include "core/Cp949.h"
#include "framework/DataExchange.h"
#include "framework/HostRules.h"

#include <algorithm>

namespace navlore {

bool Control::isComboWithEdit() const
{
    // A combo box has an edit field unless its template carries the "droplist" style; a combo box
    // without a template has none.
    return kind == ControlKind::ComboBox && tmpl && !tmpl->hasStyle("droplist");
}

Window::Window(int templateId) : Window(navlore::dialogTemplate(templateId)) {}

Window::Window(const DialogTemplate& dialogTemplate) : m_template(&dialogTemplate)
{
    m_controls.reserve(m_template->controls.size());
    for (const auto& t : m_template->controls) {
        Control c;
        c.tmpl = &t;
        c.kind = t.kind;
        c.id = t.id;
        // List boxes and combo boxes start with empty text; their template text is not copied.
        if (t.kind != ControlKind::ListBox && t.kind != ControlKind::ComboBox)
            c.text = t.text;
        // Starting shownText equal to text means controlsEdited() is false for a freshly built
        // window.
        c.shownText = c.text;
        c.enabled = !t.hasStyle("disabled");
        c.visible = !t.hasStyle("hidden");
        // m_controls.size() before the push is this control's own index in the template.
        c.startsGroup = startsGroup(*m_template, m_controls.size());
        m_controls.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        // Controls with id -1 are left out of the index, so no lookup ever finds them.
        if (m_controls[i].id != -1)
            m_indexById.emplace_back(m_controls[i].id, static_cast<int>(i));
    }
    // A template that names an id twice finds its first control, as the platform does.
    std::stable_sort(m_indexById.begin(), m_indexById.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The ids of a dialog lie close together, and every exchange of its values looks each one up:
    // a table from the smallest id, unless the ids spread too far for one.
    if (!m_indexById.empty()) {
        // The subtraction is done in 64 bits so that ids far apart cannot overflow; for example,
        // ids 1000 to 1020 give a span of 21 and a table of 21 entries.
        const auto span =
            std::int64_t{m_indexById.back().first} - std::int64_t{m_indexById.front().first} + 1;
        // Table entries are int16_t, so every control index must fit in 0x7FFF; otherwise, or when
        // the span exceeds kMaxIdTable, lookups fall back to the binary search.
        if (span <= kMaxIdTable && m_controls.size() <= 0x7FFF) {
            m_firstId = m_indexById.front().first;
            // Ids in the gaps between controls read as -1.
            m_indexFromId.assign(static_cast<std::size_t>(span), -1);
            // Backwards, so that the first control of an id written twice stays.
            for (auto it = m_indexById.rbegin(); it != m_indexById.rend(); ++it)
                m_indexFromId[static_cast<std::size_t>(it->first - m_firstId)] =
                    static_cast<std::int16_t>(it->second);
        }
    }
}

Window::~Window() = default;

int Window::indexOf(int id) const
{
    if (!m_indexFromId.empty()) {
        // With m_firstId 1000, id 1005 reads entry 5, while id 999 gives -1 and falls outside the
        // table.
        const auto at = std::int64_t{id} - m_firstId;
        return at >= 0 && at < static_cast<std::int64_t>(m_indexFromId.size())
                   ? m_indexFromId[static_cast<std::size_t>(at)]
                   : -1;
    }
    // Pairs compare by id and then by index, and indexes are never negative, so (id, 0) lands on
    // the first pair with that id, which the stable sort kept as the earliest control.
    const auto it = std::lower_bound(m_indexById.begin(), m_indexById.end(), std::make_pair(id, 0));
    return it != m_indexById.end() && it->first == id ? it->second : -1;
}

Control* Window::control(int id)
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_controls[static_cast<std::size_t>(i)];
}

const Control* Window::control(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_controls[static_cast<std::size_t>(i)];
}

// Only the program's calls come through here; control() and indexOf() leave the miss count alone,
// so host lookups never inflate it.
int Window::programIndex(int id) const
{
    const int i = indexOf(id);
    if (i < 0)
        ++m_unknownIdCalls;
    return i;
}

const Control* Window::findControl(int id) const
{
    const int i = programIndex(id);
    return i < 0 ? nullptr : &m_controls[static_cast<std::size_t>(i)];
}

void Window::changed(int index)
{
    // A negative index (a missed id) is never reported to the observer.
    if (m_observer && index >= 0)
        m_observer->controlChanged(index);
}

void Window::setText(int id, std::string_view utf8)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    c.text.assign(utf8);
    c.shownText = c.text;
    // Text set as UTF-8 drops any remembered bytes, so reading the control no longer gives old
    // code page 949 bytes back.
    c.hasRawBytes = false;
    changed(i);
}

std::string Window::text(int id) const
{
    const auto* c = findControl(id);
    return c ? c->text : std::string();
}

void Window::setTextFromBytes(int id, std::string_view cp949)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    // Every exchange into a form shows its names anew: the same bytes, still shown as they were
    // decoded, need no second decoding.
    const bool shownAlready =
        c.hasRawBytes && c.rawBytes == cp949 && c.text == c.rawShownText && c.shownText == c.text;
    if (!shownAlready) {
        c.text = cp949::decode(cp949);
        c.shownText = c.text;
        c.hasRawBytes = true;
        c.rawBytes.assign(cp949);
        c.rawShownText = c.text;
    }
    // The observer is told even when nothing was decoded, matching every other program-side
    // change.
    changed(i);
}

void Window::addString(int id, std::string_view utf8)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_controls[static_cast<std::size_t>(i)].items.emplace_back(utf8);
    changed(i);
}

void Window::resetContent(int id)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    c.items.clear();
    c.selection = -1;
    // Only a combo box loses its text; a list box's text stays as it was.
    if (c.kind == ControlKind::ComboBox)
        c.text.clear();
    c.shownText = c.text;
    changed(i);
}

void Window::setCurSel(int id, int index)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    // An index out of range clears the selection; for example, index 3 with three items becomes -1
    // and empties a combo box's text.
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        index = -1;
    c.selection = index;
    if (c.kind == ControlKind::ComboBox)
        c.text = index < 0 ? std::string() : c.items[static_cast<std::size_t>(index)];
    c.shownText = c.text;
    changed(i);
}

int Window::getCurSel(int id) const
{
    const auto* c = findControl(id);
    return c ? c->selection : -1;
}

int Window::getCount(int id) const
{
    const auto* c = findControl(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

void Window::setCheck(int id, bool checked)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_controls[static_cast<std::size_t>(i)].checked = checked;
    changed(i);
}

bool Window::isChecked(int id) const
{
    const auto* c = findControl(id);
    return c && c->checked;
}

void Window::enableWindow(int id, bool enabled)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_controls[static_cast<std::size_t>(i)].enabled = enabled;
    changed(i);
}

bool Window::isWindowEnabled(int id) const
{
    const auto* c = findControl(id);
    return c && c->enabled;
}

void Window::showWindow(int id, bool visible)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_controls[static_cast<std::size_t>(i)].visible = visible;
    changed(i);
}

bool Window::isWindowVisible(int id) const
{
    const auto* c = findControl(id);
    return c && c->visible;
}

void Window::limitText(int id, std::size_t bytes)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_controls[static_cast<std::size_t>(i)].limitBytes = bytes;
}

void Window::setFocus(int id)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_focusId = id;
    // Moving the focus to another control drops the program's text selection.
    if (m_selectedTextId != id)
        m_selectedTextId = -1;
    if (m_observer)
        m_observer->focusChanged(i);
}

void Window::selectText(int id)
{
    const int i = programIndex(id);
    if (i < 0)
        return;
    m_selectedTextId = id;
    if (m_observer)
        m_observer->textSelected(i);
}

bool Window::controlsEdited() const
{
    for (const auto& c : m_controls) {
        // Only edits are compared; a combo box's edit field never counts as edited.
        if (c.kind == ControlKind::Edit && c.text != c.shownText)
            return true;
    }
    return false;
}

// The controls of the group that holds index: from the group start up to the control before the
// next group start. Returns the first index and sets last.
int Window::groupRange(int index, int& last) const
{
    // Walks back to the nearest group start, with index 0 always acting as one, then forward to
    // just before the next start; for example, with starts at 2 and 5, index 3 gives first 2 and
    // last 4.
    int first = index;
    while (first > 0 && !m_controls[static_cast<std::size_t>(first)].startsGroup)
        --first;
    last = index;
    while (last + 1 < static_cast<int>(m_controls.size()) &&
           !m_controls[static_cast<std::size_t>(last + 1)].startsGroup)
        ++last;
    return first;
}

int Window::radioGroupValue(int firstId) const
{
    const int start = programIndex(firstId);
    if (start < 0)
        return -1;
    int last = start;
    // The first index is ignored: counting starts at firstId itself, not at the start of its
    // group.
    groupRange(start, last);
    int value = 0;
    // Only radio buttons are counted; with a static, radio, radio (checked) after firstId, the
    // value is 1.
    for (int i = start; i <= last; ++i) {
        const auto& c = m_controls[static_cast<std::size_t>(i)];
        if (c.kind != ControlKind::Radio)
            continue;
        if (c.checked)
            return value;
        ++value;
    }
    return -1;
}

void Window::setRadioGroupValue(int firstId, int value)
{
    const int start = programIndex(firstId);
    if (start < 0)
        return;
    int last = start;
    groupRange(start, last);
    int n = 0;
    for (int i = start; i <= last; ++i) {
        auto& c = m_controls[static_cast<std::size_t>(i)];
        if (c.kind != ControlKind::Radio)
            continue;
        // A value that matches no radio button unchecks them all; changed() fires only for buttons
        // whose check actually flips.
        const bool check = (n++ == value);
        if (c.checked != check) {
            c.checked = check;
            changed(i);
        }
    }
}

bool Window::userType(int id, std::string_view utf8)
{
    // indexOf rather than programIndex, because a person's action on a missing id is not a program
    // mistake.
    const int i = indexOf(id);
    if (i < 0)
        return false;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    const bool typable =
        (c.kind == ControlKind::Edit && !(c.tmpl && c.tmpl->hasStyle("readonly"))) ||
        c.isComboWithEdit();
    if (!typable || !c.enabled || !c.visible)
        return false;
    if (c.limitBytes > 0)
        utf8 = cp949::cutToBytes(utf8, c.limitBytes);
    if (m_selectedTextId == id)
        m_selectedTextId = -1;
    // shownText is left untouched, so typed text makes controlsEdited() true; retyping the same
    // text changes nothing and still returns true.
    if (c.text != utf8) {
        c.text = std::string(utf8);
        changed(i);
        // textEdited is called only for edits, never for a combo box's edit field.
        if (c.kind == ControlKind::Edit)
            textEdited(id);
    }
    return true;
}

bool Window::userClick(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    if (!c.enabled || !c.visible)
        return false;
    if (c.kind == ControlKind::Radio) {
        // An automatic radio button checks itself and clears the rest of its group.
        int last = i;
        // Every other radio button in the group is cleared, and only the buttons that change are
        // reported.
        const int first = groupRange(i, last);
        for (int j = first; j <= last; ++j) {
            auto& other = m_controls[static_cast<std::size_t>(j)];
            if (other.kind != ControlKind::Radio)
                continue;
            const bool check = (j == i);
            if (other.checked != check) {
                other.checked = check;
                changed(j);
            }
        }
    } else if (c.kind != ControlKind::Button && c.kind != ControlKind::DefButton) {
        return false;
    }
    // Returns true whether or not the message table handles the click.
    dispatch(id, Notify::Clicked);
    return true;
}

bool Window::userSelect(int id, int index)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    auto& c = m_controls[static_cast<std::size_t>(i)];
    if (c.kind != ControlKind::ListBox && c.kind != ControlKind::ComboBox)
        return false;
    if (!c.enabled || !c.visible || index < 0 || index >= static_cast<int>(c.items.size()))
        return false;
    // setCurSel resolves the same id again and finds it, so no miss is counted.
    setCurSel(id, index);
    dispatch(id, Notify::SelChange);
    return true;
}

bool Window::userFocus(int id)
{
    // Unlike setFocus, this sends no focusChanged to the observer, since the host already shows
    // the move.
    const auto* c = control(id);
    if (!c || !c->enabled || !c->visible)
        return false;
    if (m_focusId != id)
        m_selectedTextId = -1;
    m_focusId = id;
    return true;
}

bool Window::dispatch(int, Notify)
{
    // The base window handles nothing; windows with a message table override this.
    return false;
}

bool Window::updateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

bool Window::updateDataAllOrNothing()
{
    // The first pass only checks, so a failure leaves every member unchanged; the read itself runs
    // only when all checks pass.
    DataExchange check(*this, DataExchange::CheckOnly{});
    DoDataExchange(check);
    if (check.failed())
        return false;
    return updateData(true);
}

std::vector<Refusal> Window::refusedValues()
{
    std::vector<Refusal> refusals;
    // The exchange writes every refusal into this vector instead of stopping at the first one.
    DataExchange check(*this, refusals);
    DoDataExchange(check);
    return refusals;
}

void Window::DoDataExchange(DataExchange&) {}

} // namespace navlore
