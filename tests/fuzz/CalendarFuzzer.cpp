// libFuzzer target over the whole calendar path: every input becomes one calendar case (see FuzzCase.h).
#include "FuzzCase.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = tellurim::fuzz::RunCalendarCase(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "calendar check failed: %s\n%s", failure.c_str(),
                     tellurim::fuzz::DescribeCalendarCase(data, size).c_str());
        __builtin_trap();
    }
    return 0;
}
