// make_save FORMAT SEED PATH: writes a generated save of the format (tm4, tm3, sidestory) to PATH,
// for the tests of the command line that run the program itself.

#include "formats/FormatRegistry.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/TempFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const auto* format = argc == 4 ? navlore::findSaveFormat(argv[1]) : nullptr;
    if (!format) {
        std::fputs("usage: make_save tm4|tm3|sidestory SEED PATH\n", stderr);
        return 2;
    }
    navlore::reliability::Rng rng(std::stoull(argv[2]));
    navlore::test::writeFile(argv[3], navlore::reliability::generateSave(*format, rng));
    return 0;
}
