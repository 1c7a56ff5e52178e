#pragma once

// The Win32 host's driver for the host-conformance suite, and what only Windows shows of it.

#include "tests/hosts/HostDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace navlore::test {

std::unique_ptr<HostDriver> makeWin32Driver();

// Whether an open-file dialog that the driver answered showed its read-only check box.
bool openFileDialogShowedReadOnly();
// Every entry of the file type list of the last open-file dialog answered.
std::vector<std::string> openFileDialogTypeChoices();

} // namespace navlore::test
