#pragma once

// The window host of this program, as app/CMakeLists.txt chooses it for the build.

#include "framework/HostEntry.h"

namespace navlore {

// The host's entry point; nullptr, said in one line on standard error, when the build has no
// window host or its library cannot be loaded.
HostEntryFn windowHostEntry();

} // namespace navlore
