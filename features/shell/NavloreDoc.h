#pragma once

#include "framework/Framework.h"

namespace navlore {

// The document of the single document template. It holds nothing: the form keeps the Tallomar 4
// working copy and opens a file named on the command line itself, so the document stays
// untitled. New-document initialisation is the base class's.
class CNavloreDoc final : public CDocument {};

} // namespace navlore
