// A build without a window host (the command line under Node, a build without Qt): script mode
// only.

#include "app/WindowHost.h"

#include <iostream>

namespace navlore {

HostEntryFn windowHostEntry()
{
    std::cerr << "navlore: this build has no window host (script mode only)\n";
    return nullptr;
}

} // namespace navlore
