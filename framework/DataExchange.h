#pragma once

// Data exchange between a window's controls and the members bound to them, in both directions:
// writing the controls (saving() false) and reading them with validation (saving() true).
//
// Reading stops at the first field that fails its check: the failure shows the standard message
// in a message box captioned with the program's name, moves the focus to that control (its text
// selected), and
// every later exchange call of the same pass does nothing. Earlier fields keep their new values;
// a number out of range is kept as typed; a text that is not a whole number, and a text that is
// too long or has a character without a code page 949 form, leaves its member as it was.

#include "framework/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

// A value a check refused: the control that shows it and the message the check shows.
struct Refusal {
    int control = -1;
    std::string message;
    bool operator==(const Refusal&) const = default;
};

class DataExchange final {
public:
    DataExchange(Window& window, bool saveAndValidate) : m_window(window), m_saving(saveAndValidate)
    {}
    // A reading pass that only checks: every check runs and fails as in a reading pass, but no
    // member changes.
    struct CheckOnly {};
    DataExchange(Window& window, CheckOnly) : m_window(window), m_saving(true), m_checkOnly(true) {}
    // A pass that checks every control and keeps what each refusal says in `refusals`, showing
    // nothing, moving no focus and changing no member.
    DataExchange(Window& window, std::vector<Refusal>& refusals)
        : m_window(window), m_saving(true), m_checkOnly(true), m_refusals(&refusals)
    {}

    Window& window() { return m_window; }
    bool saving() const { return m_saving; }
    // True in a reading pass that must leave the members alone.
    bool checkOnly() const { return m_checkOnly; }
    bool failed() const { return m_failed; }
    // True while this pass still exchanges (not stopped by a failure).
    bool active() const { return !m_failed; }

    // Shows message, puts the focus on control id with its text selected and stops the pass (in
    // a pass that keeps refusals: keeps it and goes on).
    void fail(int id, const std::string& message);

private:
    Window& m_window;
    bool m_saving;
    bool m_checkOnly = false;
    bool m_failed = false;
    std::vector<Refusal>* m_refusals = nullptr;
};

// A whole number as the platform reads one: optional blanks, an optional sign, decimal digits,
// optional blanks; nullopt for anything else or a number outside the 32-bit range.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// Binds a control object (list box, combo box, button) to its control.
void ddxControl(DataExchange& dx, int id, CWndRef& ref);
// A text of the program's own (labels, captions): UTF-8 both ways, no check.
void ddxText(DataExchange& dx, int id, std::string& value);
// A text stored in a save file as code page 949 bytes. Writing shows the bytes decoded and sets
// maxBytes (when > 0) as the edit's input limit; reading gives back the very bytes shown while the
// text is unchanged, otherwise encodes the text and checks it fits maxBytes.
void ddxBytes(DataExchange& dx, int id, std::string& value, std::size_t maxBytes = 0);
// A whole number, with an optional closed range. The range holds for what the person typed: a
// number the program showed and the person left as it was passes as it is.
void ddxInt(DataExchange& dx, int id, int& value);
void ddxInt(DataExchange& dx, int id, int& value, int min, int max);
void ddxLong(DataExchange& dx, int id, std::int32_t& value, std::int32_t min, std::int32_t max);
// A radio group starting at firstId: the index of the checked button, -1 for none.
void ddxRadio(DataExchange& dx, int firstId, int& value);

// The standard message texts, placeholders filled.
std::string messageNotWholeNumber();
std::string messageRange(long long min, long long max);
std::string messageTooLong(std::size_t maxBytes);
std::string messageNotCp949();

} // namespace navlore
