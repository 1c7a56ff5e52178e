/*
 * Routes the main form's menu commands: dispatch matches each id and notification code against a
 * static table, or else passes them to the form base class. File open and save do nothing; each
 * other handler calls one free function that opens another editor or a solver.
 */
#include "tallomar4/NavloreView.h"

#include "minigames/T3mini_sphinx.h"
#include "minigames/T4mini_coin.h"
#include "res/resource.h"
#include "sidestory/tmlateral.h"
#include "tallomar3/Tm3.h"

namespace navlore {

CNavloreView::CNavloreView() : CFormView(IDD_NAVLORE_FORM) {}

bool CNavloreView::dispatch(int id, Notify code)
{
    static const MessageEntry<CNavloreView> map[] = {
        {ID_FILE_OPEN, Notify::Command, &CNavloreView::OnFileOpen},
        {ID_FILE_SAVE, Notify::Command, &CNavloreView::OnFileSave},
        {ID_EDIT_TM3, Notify::Command, &CNavloreView::OnEditTm3},
        {ID_SPHINX_QUIZ, Notify::Command, &CNavloreView::OnSphinxQuiz},
        {ID_COIN_GAME, Notify::Command, &CNavloreView::OnCoinGame},
        {ID_EDIT_SIDESTORY, Notify::Command, &CNavloreView::OnOpenSideStory},
    };
    // The table is tried first, so its entries take a command before the base class sees it.
    return dispatchMessage(this, map, id, code) || CFormView::dispatch(id, code);
}

void CNavloreView::OnFileOpen() {}
void CNavloreView::OnFileSave() {}
void CNavloreView::OnEditTm3()
{
    openTm3Editor();
}

void CNavloreView::OnSphinxQuiz()
{
    runSphinxQuiz();
}

void CNavloreView::OnCoinGame()
{
    runCoinGame();
}

void CNavloreView::OnOpenSideStory()
{
    openSideStoryEditor();
}

} // namespace navlore
