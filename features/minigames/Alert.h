#pragma once

#include "framework/Framework.h"

namespace navlore {

// The input-error box of the two solvers (template 141): "입력이 잘못되었습니다. 제대로
// 입력하세요." with an OK button. It holds no values; OK, Enter, Esc and the close box all close
// it, and whoever shows it ignores the result.
class CAlert final : public CDialog {
public:
    CAlert();
    ~CAlert() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
};

} // namespace navlore
