/*
 * The sphinx quiz dialog binds its eleven number members to edit boxes and sends each question's
 * "정답계산" click to one shared routine. That routine reads every box, runs the matching solver from
 * Solvers.h on the members, then either writes the answer back to all boxes or shows the
 * input-error box. The reading must come before the solving, and the writing back happens only
 * when a solver answers.
 */
#include "features/minigames/T3mini_sphinx.h"

#include "features/minigames/Alert.h"
#include "features/minigames/Solvers.h"
#include "framework/DataExchange.h"
#include "res/resource.h"

namespace navlore {

namespace {
// Upper bound of every box's check.
constexpr int kMaxNumber = 32000;
} // namespace

CSphinxQuizDlg::CSphinxQuizDlg() : CDialog(IDD_SPHINX) {}

CSphinxQuizDlg::~CSphinxQuizDlg() = default;

bool CSphinxQuizDlg::dispatch(int id, Notify code)
{
    // A click not listed here goes to CDialog::dispatch, so OK and cancel still close the dialog.
    static const MessageEntry<CSphinxQuizDlg> map[] = {
        {IDC_SPHINX_SOLVE_Q2, Notify::Clicked, &CSphinxQuizDlg::OnSolveQ2},
        {IDC_SPHINX_SOLVE_Q3, Notify::Clicked, &CSphinxQuizDlg::OnSolveQ3},
        {IDC_SPHINX_SOLVE_Q4, Notify::Clicked, &CSphinxQuizDlg::OnSolveQ4},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

void CSphinxQuizDlg::DoDataExchange(DataExchange& dx)
{
    ddxInt(dx, IDC_SPHINX_Q2_MONSTERS, m_nQ2Monsters, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q2_LEGS, m_nQ2Legs, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q2_ANSWER, m_nQ2Answer, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q3_LEGS_BEFORE, m_nQ3LegsBefore, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q3_LEGS_AFTER, m_nQ3LegsAfter, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q3_CHANGED, m_nQ3Changed, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q3_ANSWER, m_nQ3Answer, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q4_LEGS_BEFORE, m_nQ4LegsBefore, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q4_CHANGED, m_nQ4Changed, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q4_LEGS_AFTER, m_nQ4LegsAfter, 0, kMaxNumber);
    ddxInt(dx, IDC_SPHINX_Q4_ANSWER, m_nQ4Answer, 0, kMaxNumber);
}

template <class Solve> void CSphinxQuizDlg::solveInto(int& answer, Solve solve)
{
    CAlert alert;
    // A box that fails its check has shown the standard message; the riddle is worked out on
    // the numbers as the reading left them all the same.
    updateData(true);
    // For question 2 with 10 monsters and 28 legs: 28 - 20 = 8, which is even and positive, and 28
    // is even, so the answer is 4.
    const std::optional<int> result = solve();
    if (!result) {
        alert.DoModal();
        return;
    }
    // The answer is stored before the write-back so its box shows it; on refusal nothing is
    // written back and the old answer stays.
    answer = *result;
    updateData(false);
}

void CSphinxQuizDlg::OnSolveQ2()
{
    solveInto(m_nQ2Answer, [this] { return solveQ2(m_nQ2Monsters, m_nQ2Legs); });
}

void CSphinxQuizDlg::OnSolveQ3()
{
    solveInto(m_nQ3Answer,
              [this] { return solveQ3(m_nQ3LegsBefore, m_nQ3LegsAfter, m_nQ3Changed); });
}

void CSphinxQuizDlg::OnSolveQ4()
{
    // solveQ4 takes changed before legsAfter, unlike solveQ3.
    solveInto(m_nQ4Answer,
              [this] { return solveQ4(m_nQ4LegsBefore, m_nQ4Changed, m_nQ4LegsAfter); });
}

} // namespace navlore
