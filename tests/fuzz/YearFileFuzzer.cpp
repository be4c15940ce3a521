// libFuzzer target over the year-file reader: every input is read as a year file (see YearFileCase.h).
#include "YearFileCase.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = tellurim::fuzz::RunYearFileCase(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "year file check failed: %s\n", failure.c_str());
        __builtin_trap();
    }
    return 0;
}
