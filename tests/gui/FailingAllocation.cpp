#include "FailingAllocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> failFrom{0};
} // namespace

namespace tellurim::test {
void FailAllocationsFrom(std::size_t bytes)
{
    failFrom.store(bytes);
}
} // namespace tellurim::test

// The replaceable global allocation functions; operator new[] and the nothrow forms go through this one.
void* operator new(std::size_t size)
{
    const std::size_t limit = failFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

// The C library's allocation functions too, for the memory that the toolkit asks of them (a byte array's): a request
// of at least the limit gets no memory, as when the machine runs out of it; every other one, and every release, goes
// to the C library's own allocator, so that all memory stays its.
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
