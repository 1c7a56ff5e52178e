#include "features/minigames/Alert.h"

#include "res/resource.h"

namespace navlore {

CAlert::CAlert() : CDialog(IDD_ALERT) {}

CAlert::~CAlert() = default;

bool CAlert::dispatch(int id, Notify code)
{
    // No handlers of its own: OK and cancel close it the standard way.
    return CDialog::dispatch(id, code);
}

void CAlert::DoDataExchange(DataExchange&)
{
    // Nothing bound: the box only shows its fixed text.
}

} // namespace navlore
