#include "fuzz/TagReaderFuzzing.h"

// One target per format: LUMBRIX_FUZZ_EXTENSION names it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    lumbrix::test::readTagFuzzInput (LUMBRIX_FUZZ_EXTENSION, data, size);
    return 0;
}
