#pragma once

#include "framework/Framework.h"

#include <optional>

namespace navlore {

// The sphinx quiz solver of Tallomar 3 (template 140). The answer to question 1 is fixed text;
// for questions 2 to 4 the person types the numbers the sphinx states and presses "정답계산".
// Numbers that admit no whole answer bring up the input-error box and leave the answer as it was.
// The eleven numbers live only as long as the dialog.
class CSphinxQuizDlg final : public CDialog {
public:
    CSphinxQuizDlg();
    ~CSphinxQuizDlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;

    void OnSolveQ2();
    void OnSolveQ3();
    void OnSolveQ4();

    // Bound to the edits, every one 0..32000, in the order they are exchanged.
    int m_nQ2Monsters = 0;
    int m_nQ2Legs = 0;
    int m_nQ2Answer = 0;
    int m_nQ3LegsBefore = 0;
    int m_nQ3LegsAfter = 0;
    int m_nQ3Changed = 0;
    int m_nQ3Answer = 0;
    int m_nQ4LegsBefore = 0;
    int m_nQ4Changed = 0;
    int m_nQ4LegsAfter = 0;
    int m_nQ4Answer = 0;

private:
    // What every "정답계산" does: read all boxes (a failed box has shown its message and the
    // numbers stay as the reading left them), then either store solve()'s answer in `answer` and
    // show every number again, or show the input-error box and change nothing.
    template <class Solve> void solveInto(int& answer, Solve solve);
};


} // namespace navlore
