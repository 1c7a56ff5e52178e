// Fuzzes a Tallomar 4 save (savedat?.tm4) through the main form: any bytes as the file, a random
// person at work on it, and saves that must stay inside the format's written fields.

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return navlore::fuzz::runFuzzInput(*navlore::findSaveFormat("tm4"), data, size);
}
