// On Windows the Win32 host is linked into navlore.exe.

#include "framework/HostEntry.h"

namespace navlore {

HostEntryFn windowHostEntry()
{
    return &navlore_run_win32;
}

} // namespace navlore
