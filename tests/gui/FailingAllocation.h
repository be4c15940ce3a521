#pragma once

#include <cstddef>

namespace tellurim::test {

// While set (not 0), every request of the global operator new for at least this many bytes fails with
// std::bad_alloc, as it does when the machine runs out of memory, and every such request of malloc, calloc or realloc
// (the toolkit's byte arrays) gets none; smaller ones are served as usual. Only the test program that links
// FailingAllocation.cpp has such allocation functions.
void FailAllocationsFrom(std::size_t bytes);

// Sets the limit for as long as it lives.
class FailingAllocations
{
public:
    explicit FailingAllocations(std::size_t bytes) { FailAllocationsFrom(bytes); }
    ~FailingAllocations() { FailAllocationsFrom(0); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace tellurim::test
