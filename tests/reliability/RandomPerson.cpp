#include "tests/reliability/RandomPerson.h"

#include <array>
#include <vector>

namespace navlore::reliability {

namespace {

// Numbers around the limits the editors and the save fields have.
constexpr std::array<const char*, 40> kNumbers{
    "0",          "1",           "-1",         "2",          "7",         "12",        "31",
    "99",         "100",         "101",        "127",        "128",       "255",       "256",
    "999",        "1000",        "1470",       "1700",       "9999",      "10000",     "32767",
    "32768",      "64000",       "65535",      "65536",      "99999",     "100000",    "999999",
    "1000000",    "1000001",     "16777215",   "16777216",   "99999999",  "100000000", "2147483647",
    "2147483648", "-2147483648", "4294967295", "4294967296", "-99999999",
};

// Things a person types that are not plain numbers.
constexpr std::array<const char*, 16> kWords{
    "",
    " ",
    "abc",
    "12x",
    "+5",
    " 42",
    "0x10",
    "1e3",
    "김",
    "바스코",
    "이순신장군",
    "가나다라마바사아자",
    "Joao da Gama",
    "ABCDEFGHIJKLMNOPQRSTU",
    "\xF0\x9F\x98\x80",  // U+1F600, no code page 949 form
    "\xC3\xA9t\xC3\xA9", // "été": letters code page 949 lacks
};

} // namespace

std::uint32_t ByteChoices::below(std::uint32_t bound)
{
    if (bound <= 1 || exhausted())
        return 0;
    std::uint32_t value = m_data[m_pos++];
    if (bound > 256 && !exhausted())
        value = value << 8 | m_data[m_pos++];
    return value % bound;
}

std::string randomTypedText(Choices& choices)
{
    switch (choices.below(4)) {
    case 0:
    case 1:
        return kNumbers[choices.below(kNumbers.size())];
    case 2:
        return std::to_string(static_cast<int>(choices.below(70000)) - 1000);
    default:
        return kWords[choices.below(kWords.size())];
    }
}

int playRandomPerson(Window& window, Choices& choices, const PersonPlay& play)
{
    int played = 0;
    // One list for the whole play: a fuzz session acts up to 24 times.
    std::vector<const Control*> reachable;
    reachable.reserve(window.controls().size());
    while (played < play.maxActions && !choices.exhausted() && !(play.ended && play.ended())) {
        ++played;
        if (choices.below(10) == 0) {
            if (play.save)
                play.save();
            continue;
        }

        // Any control a person can reach: enabled, visible, and one that does something.
        reachable.clear();
        for (const auto& c : window.controls()) {
            if (!c.enabled || !c.visible || c.id < 0)
                continue;
            switch (c.kind) {
            case ControlKind::Edit:
            case ControlKind::Button:
            case ControlKind::DefButton:
            case ControlKind::Radio:
            case ControlKind::ListBox:
            case ControlKind::ComboBox:
                reachable.push_back(&c);
                break;
            default:
                break;
            }
        }
        if (reachable.empty())
            break;
        const Control& c = *reachable[choices.below(static_cast<std::uint32_t>(reachable.size()))];
        const int id = c.id;
        switch (c.kind) {
        case ControlKind::Edit:
            window.userType(id, randomTypedText(choices));
            break;
        case ControlKind::ComboBox:
            if (c.isComboWithEdit() && choices.below(4) == 0) {
                window.userType(id, randomTypedText(choices));
                break;
            }
            [[fallthrough]];
        case ControlKind::ListBox:
            if (!c.items.empty())
                window.userSelect(id, static_cast<int>(choices.below(
                                          static_cast<std::uint32_t>(c.items.size()))));
            break;
        default:
            // The buttons that close a dialog end the person's play; they come up less often.
            if ((id == IDOK || id == IDCANCEL) && choices.below(8) != 0)
                break;
            window.userClick(id);
            break;
        }
    }
    return played;
}

} // namespace navlore::reliability
