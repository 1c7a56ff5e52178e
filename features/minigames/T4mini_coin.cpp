#include "features/minigames/T4mini_coin.h"

#include "features/minigames/Alert.h"
#include "features/minigames/Solvers.h"
#include "framework/DataExchange.h"
#include "res/resource.h"

namespace navlore {

namespace {
constexpr int kMaxCoins = 32000;
} // namespace

CCoinGameDlg::CCoinGameDlg() : CDialog(IDD_COIN) {}

CCoinGameDlg::~CCoinGameDlg() = default;

bool CCoinGameDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CCoinGameDlg> map[] = {
        {IDC_COIN_PREDICT, Notify::Clicked, &CCoinGameDlg::OnPredict},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

void CCoinGameDlg::DoDataExchange(DataExchange& dx)
{
    ddxRadio(dx, IDC_COIN_RIVAL_FIRST, m_nFirstMover);
    ddxInt(dx, IDC_COIN_COUNT, m_nCoins, 0, kMaxCoins);
    ddxText(dx, IDC_COIN_ADVICE, m_strAdvice);
    ddxText(dx, IDC_COIN_RESULT, m_strResult);
}

void CCoinGameDlg::OnPredict()
{
    CAlert alert;
    // A count that fails its check has shown the standard message; the prediction goes on with
    // the previous count (not a number) or the typed one (out of range).
    updateData(true);
    if (m_nFirstMover != 0 && m_nFirstMover != 1) {
        alert.DoModal();
        m_nFirstMover = -1;
        return;
    }
    // A negative pile has no game to play: refused like a missing first mover, texts kept.
    const auto advice = adviseCoinGame(m_nFirstMover, m_nCoins);
    if (!advice) {
        alert.DoModal();
        return;
    }
    m_strResult = advice->result;
    m_strAdvice = advice->advice;
    updateData(false);
}

} // namespace navlore
