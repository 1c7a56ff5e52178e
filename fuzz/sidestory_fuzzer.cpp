// Fuzzes a Side Story save (oejeon.dat) through its editor dialog: any bytes as the file, a random
// person at work on it, and saves that must stay inside the format's written fields.

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return navlore::fuzz::runFuzzInput(*navlore::findSaveFormat("sidestory"), data, size);
}
