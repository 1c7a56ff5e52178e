#pragma once

// Ids of navlore.exe's own Windows resources (navlore-win32.rc), shared by the resource script
// and the Win32 host.

// The program's icon: the first icon group, the one Explorer shows for navlore.exe.
#define IDI_NAVLORE 1
