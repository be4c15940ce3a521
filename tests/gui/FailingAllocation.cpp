#include "FailingAllocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {
std::atomic<std::size_t> failFrom{0};
} // namespace

namespace tellurim::test {
void FailAllocationsFrom(std::size_t bytes)
{
    failFrom.store(bytes);
}
} // namespace tellurim::test

// The C library's allocation functions, which the toolkit's byte arrays and the global operator new (failing then
// with std::bad_alloc) take their memory from: a request of at least the limit gets no memory, as when the machine
// runs out of it; every other one, and every release, goes to the C library's own allocator, so that all memory
// stays its.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

namespace {
bool Refused(std::size_t size)
{
    const std::size_t limit = failFrom.load(std::memory_order_relaxed);
    if (limit == 0 || size < limit)
        return false;
    errno = ENOMEM;
    return true;
}
} // namespace

void* malloc(std::size_t size)
{
    return Refused(size) ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return count != 0 && Refused(count * size) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size)
{
    return Refused(size) ? nullptr : __libc_realloc(memory, size);
}

void free(void* memory)
{
    __libc_free(memory);
}
}
