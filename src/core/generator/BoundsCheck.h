#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tellurim {

// The fast writers copy whole blocks into room made ahead in a buffer, often more bytes than they keep. In the
// sanitizer build (TELLURIM_SANITIZE) every such copy is checked against the room it was made for, which the
// sanitizers cannot see when the buffer's capacity reaches beyond it; elsewhere the checks cost nothing.
#if defined(TELLURIM_CHECK_BOUNDS)
constexpr bool CheckBounds = true;
#else
constexpr bool CheckBounds = false;
#endif

// Stops the program when `bytes` written at `at` would pass `end`, the end of the room made for them.
inline void ExpectRoom(const char* at, std::size_t bytes, const char* end)
{
    if constexpr (CheckBounds) {
        if (at > end || bytes > static_cast<std::size_t>(end - at)) {
            std::fprintf(stderr, "tellurim: a write of %zu bytes passes the end of its room by %td bytes\n", bytes,
                         at + bytes - end);
            std::abort();
        }
    }
}

inline void ExpectRoom(const unsigned char* at, std::size_t bytes, const unsigned char* end)
{
    ExpectRoom(reinterpret_cast<const char*>(at), bytes, reinterpret_cast<const char*>(end));
}

} // namespace tellurim
