// Writes the Tallomar 4 save that the browser tests open in the page (tools/web/page-tests.py):
//   navlore_page_save FILE
// protagonist variant 2, with 4321 in its money.

#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: navlore_page_save FILE\n", stderr);
        return 2;
    }
    navlore::test::writeFile(argv[1], navlore::test::Tm4Image(2).u32(23069, 4321).bytes());
    return 0;
}
