#pragma once

#include <cstddef>

namespace tellurim::test {

// While set (not 0), every request of malloc, calloc or realloc for at least this many bytes gets no memory, as when
// the machine runs out of it, so that such a request of the global operator new fails with std::bad_alloc and a
// toolkit's byte array throws it too; smaller ones are served as usual. Only the test program that links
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
