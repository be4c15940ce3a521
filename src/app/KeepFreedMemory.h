#pragma once

#include <cstddef>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tellurim {

// Keeps freed memory in the process for the next calendar instead of handing it back to the system at once. A
// calendar of the largest year lives in a few blocks of megabytes (text, RTF, runs, the copy's RTF), more in all
// than the C library keeps by default, and memory fresh from the system costs a page fault for every 4 KiB
// written: some milliseconds for each new calendar.
inline void KeepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace tellurim
