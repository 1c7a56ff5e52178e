#pragma once

#include "platform/Framework.h"

namespace navlore {

// The document of the single document template. It holds nothing: the form keeps the Tallomar 4
// working copy, and a file named on the command line is opened and nothing is read from it.
// New-document initialisation and opening are the base class's.
class CNavloreDoc final : public CDocument {};

} // namespace navlore
