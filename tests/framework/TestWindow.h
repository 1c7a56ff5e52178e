#pragma once

#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "framework/Window.h"

#include <string>
#include <utility>
#include <vector>

namespace navlore::test {

// A small dialog template of the test's own.
inline const DialogTemplate& testTemplate()
{
    static const DialogTemplate t = [] {
        ResourceSet set;
        std::string error;
        parseResourceScript(R"(DIALOG 900 "test" 100 100 "굴림" 9 caption
    EDIT 10 "" 0 0 10 10 border tabstop
    EDIT 11 "" 0 0 10 10 border tabstop
    EDIT 12 "" 0 0 10 10 border tabstop
    EDIT 13 "" 0 0 10 10 border tabstop
    RADIO 20 "a" 0 0 10 10 group tabstop
    RADIO 21 "b" 0 0 10 10
    RADIO 22 "c" 0 0 10 10
    RADIO 30 "x" 0 0 10 10 group
    LISTBOX 40 "" 0 0 10 10 notify
    COMBOBOX 41 "" 0 0 10 10 dropdown
    COMBOBOX 42 "" 0 0 10 10 droplist
    BUTTON 50 "go" 0 0 10 10 tabstop
END
)",
                            set, error);
        return set.dialogs.at(900);
    }();
    return t;
}

// A window with four bound members, recording the notifications it receives.
class TestWindow final : public Window {
public:
    TestWindow() : Window(testTemplate()) {}

    int m_nA = 7;       // 10: whole number 0..100
    std::string m_strB; // 11: code page 949 text of at most 4 bytes
    int m_nC = 8;       // 12: whole number
    int m_nD = 9;       // 13: whole number
    int m_nRadio = -1;  // 20..22
    std::vector<std::pair<int, Notify>> notifications;

    void DoDataExchange(DataExchange& dx) override
    {
        ddxInt(dx, 10, m_nA, 0, 100);
        ddxBytes(dx, 11, m_strB, 4);
        ddxInt(dx, 12, m_nC);
        ddxInt(dx, 13, m_nD);
        ddxRadio(dx, 20, m_nRadio);
    }

    bool dispatch(int id, Notify code) override
    {
        notifications.emplace_back(id, code);
        return true;
    }
};

} // namespace navlore::test
