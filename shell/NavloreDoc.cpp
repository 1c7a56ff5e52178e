/*
 * Leaves new-document initialisation wholly to the CDocument base.
 */
#include "shell/NavloreDoc.h"

namespace navlore {

bool CNavloreDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

} // namespace navlore
