#pragma once

#include "framework/Framework.h"

namespace navlore {

// The main window: no members, no toolbar, no status bar and no handlers of its own.
class CMainFrame final : public CFrameWnd {};

} // namespace navlore
