/*
 * Moves values between a window's controls and the members bound to them for one DataExchange
 * pass, and builds the standard refusal messages. Each ddx function first checks active(), so once
 * fail() stops a pass, every later call in it does nothing. In a writing pass (saving() false) a
 * ddx function fills the control. In a reading pass it reads and checks the control, and writes
 * the member only when checkOnly() is false. Number and byte fields report failures through
 * fail(), which either records a Refusal and lets the pass go on or shows the message and stops
 * the pass.
 */
#include "framework/DataExchange.h"

#include "core/Cp949.h"
#include "framework/Host.h"

#include <limits>

namespace navlore {

namespace {

std::string replaceAll(std::string text, std::string_view what, std::string_view with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        // Stepping past the inserted text keeps a replacement that itself contains what from being
        // matched again; after "%1" becomes "-5", the search resumes after the "-5".
        pos += with.size();
    }
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

void DataExchange::fail(int id, const std::string& message)
{
    // A pass that keeps refusals never sets m_failed, so active() stays true and every later
    // control is still checked.
    if (m_refusals) {
        m_refusals->push_back({id, message});
        return;
    }
    host().messageBox(message, messageCaption());
    m_window.setFocus(id);
    // As the platform does, the text of the failing edit is selected, ready to be typed over.
    m_window.selectText(id);
    // From here active() is false, so each later exchange call of this pass returns at once.
    m_failed = true;
}

std::string messageNotWholeNumber()
{
    return loadString(AFX_IDP_PARSE_INT);
}

std::string messageRange(long long min, long long max)
{
    auto text = loadString(AFX_IDP_PARSE_INT_RANGE);
    text = replaceAll(std::move(text), "%1", std::to_string(min));
    return replaceAll(std::move(text), "%2", std::to_string(max));
}

std::string messageTooLong(std::size_t maxBytes)
{
    return replaceAll(loadString(AFX_IDP_PARSE_STRING_SIZE), "%1", std::to_string(maxBytes));
}

std::string messageNotCp949()
{
    return loadString(IDS_NOT_CP949);
}

std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
        while (i < text.size() && isBlank(text[i]))
            ++i;
    }
    const std::size_t digitsStart = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // The bound is one above the 32-bit maximum so that "-2147483648" can be read; stopping
        // here also keeps value from overflowing on a long run of digits.
        if (value > 2147483648LL)
            return std::nullopt;
        ++i;
    }
    if (i == digitsStart)
        return std::nullopt;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i != text.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // Only a positive 2147483648 gets this far out of range: "2147483648" gives nullopt, while
    // "-2147483648" gives the minimum.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void ddxControl(DataExchange& dx, int id, CWndRef& ref)
{
    if (dx.active())
        ref.attach(dx.window(), id);
}

void ddxText(DataExchange& dx, int id, std::string& value)
{
    if (!dx.active())
        return;
    if (!dx.saving())
        dx.window().setText(id, value);
    else if (!dx.checkOnly())
        value = dx.window().text(id);
}

void ddxBytes(DataExchange& dx, int id, std::string& value, std::size_t maxBytes)
{
    if (!dx.active())
        return;
    Window& w = dx.window();
    if (!dx.saving()) {
        w.setTextFromBytes(id, value);
        if (maxBytes > 0)
            w.limitText(id, maxBytes);
        return;
    }
    const Control* c = w.findControl(id);
    if (!c)
        return;
    // A control still showing the text set for its raw bytes gives back those exact bytes, so
    // bytes that a decode and re-encode would not reproduce survive a save unchanged.
    if (c->hasRawBytes && c->text == c->rawShownText) {
        if (!dx.checkOnly())
            value = c->rawBytes;
        return;
    }
    auto bytes = cp949::encode(c->text);
    if (!bytes) {
        dx.fail(id, messageNotCp949());
        return;
    }
    // A maxBytes of 0 means no limit; the limit counts encoded bytes, not characters.
    if (maxBytes > 0 && bytes->size() > maxBytes) {
        dx.fail(id, messageTooLong(maxBytes));
        return;
    }
    if (!dx.checkOnly())
        value = std::move(*bytes);
}

namespace {

// Reads a whole number from edit id into value (unless the pass only checks) and returns it;
// nullopt, after the message, when the text is not one.
std::optional<std::int32_t> readWholeNumber(DataExchange& dx, int id, int& value)
{
    const auto parsed = parseWholeNumber(dx.window().text(id));
    if (!parsed) {
        dx.fail(id, messageNotWholeNumber());
        return std::nullopt;
    }
    if (!dx.checkOnly())
        value = *parsed;
    return parsed;
}

} // namespace

void ddxInt(DataExchange& dx, int id, int& value)
{
    if (!dx.active())
        return;
    if (!dx.saving()) {
        dx.window().setText(id, std::to_string(value));
        return;
    }
    readWholeNumber(dx, id, value);
}

void ddxInt(DataExchange& dx, int id, int& value, int min, int max)
{
    if (!dx.active())
        return;
    if (!dx.saving()) {
        dx.window().setText(id, std::to_string(value));
        return;
    }
    // A number out of range is kept as typed (in a pass that reads), then refused. A number the
    // program showed and the person left as it was is not held to the range: a value read from a
    // save goes back as it was read.
    const auto parsed = readWholeNumber(dx, id, value);
    const Control* c = dx.window().findControl(id);
    // A control that cannot be found counts as touched, so its number is held to the range.
    const bool untouched = c && c->text == c->shownText;
    if (parsed && !untouched && (*parsed < min || *parsed > max))
        dx.fail(id, messageRange(min, max));
}

void ddxLong(DataExchange& dx, int id, std::int32_t& value, std::int32_t min, std::int32_t max)
{
    // Forwards to the int overload, so the same parse, range and untouched rules apply.
    ddxInt(dx, id, value, min, max);
}

void ddxRadio(DataExchange& dx, int firstId, int& value)
{
    if (!dx.active())
        return;
    if (!dx.saving())
        dx.window().setRadioGroupValue(firstId, value);
    else if (!dx.checkOnly())
        value = dx.window().radioGroupValue(firstId);
}

} // namespace navlore
