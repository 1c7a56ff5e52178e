// Writes the saves that the browser tests open in the page (tools/web/page-tests.py):
//   navlore_page_save FILE
// a Tallomar 4 save (protagonist variant 2, with 4321 in its money), or, for a FILE named
// savedata.cds, a Tallomar 3 save (every protagonist field set: 1000000 in its money).

#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: navlore_page_save FILE\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const std::string tm3 = "savedata.cds";
    if (path.size() >= tm3.size() && path.compare(path.size() - tm3.size(), tm3.size(), tm3) == 0)
        navlore::test::writeFile(path, navlore::test::Tm3Image().protagonist().bytes());
    else
        navlore::test::writeFile(path, navlore::test::Tm4Image(2).u32(23069, 4321).bytes());
    return 0;
}
