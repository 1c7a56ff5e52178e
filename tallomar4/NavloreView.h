#pragma once

#include "platform/Framework.h"

namespace navlore {

// The main form (template 101): the Tallomar 4 editor, and the commands that open the other
// editors and the solvers.
class CNavloreView : public CFormView {
public:
    CNavloreView();

    bool dispatch(int id, Notify code) override;

    void OnFileOpen();
    void OnFileSave();
    void OnEditTm3();
    void OnSphinxQuiz();
    void OnCoinGame();
    void OnOpenSideStory();
};

} // namespace navlore
