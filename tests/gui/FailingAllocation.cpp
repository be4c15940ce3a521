#include "FailingAllocation.h"

#include <atomic>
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
