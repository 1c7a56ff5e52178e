#pragma once

// The Win32 host's driver for the host-conformance suite, and what only Windows shows of it.

#include "tests/hosts/HostDriver.h"

#include <memory>

namespace navlore::test {

std::unique_ptr<HostDriver> makeWin32Driver();

// Whether an open-file dialog that the driver answered showed its read-only check box.
bool openFileDialogShowedReadOnly();

} // namespace navlore::test
