#pragma once

#include "framework/Framework.h"

#include <string>

namespace navlore {

// The coin game adviser of Tallomar 4 (template 142). Given who moves first and the size of the
// pile, "확 인" predicts the winner and shows how to play; a press that cannot be answered (no
// first mover chosen, a negative pile) brings up the input-error box and leaves the last texts on
// screen. "종 료" and Enter close the dialog after reading the boxes.
class CCoinGameDlg final : public CDialog {
public:
    CCoinGameDlg();
    ~CCoinGameDlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;

    void OnPredict();

    int m_nFirstMover = -1;  // 0 = 베로디노 moves first, 1 = the protagonist, -1 = not chosen
    int m_nCoins = 0;        // 0..32000
    std::string m_strAdvice; // how to play, UTF-8 with line feeds
    std::string m_strResult; // the predicted winner, UTF-8
};


} // namespace navlore
