#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tellurim::fuzz {

// A year file read from arbitrary bytes, with the checks that must hold for every input: a refused file says so
// naming the file; an accepted one opens into a setup window as it reads, writes back to a file that reads the
// same, and generates or is refused as its definition says. Used by the year-file fuzz target and the replay of
// its corpus. Returns the empty text when every check held, otherwise what failed.
std::string RunYearFileCase(const std::uint8_t* data, std::size_t size);

// A setup window from a calendar case (FuzzCase.h), brought to a state the window can hold by what a user does —
// the decoded texts typed (digit fields through their typing filter) and each field left, the lists' entries
// renamed to the decoded names (made UTF-8 and cut to the name limit), moon records as the moon dialog stores them,
// and finally the decoded Tags typed without leaving their fields — then saved, opened into a window freshly
// loaded and generated in both. Returns the empty text when the two hold and generate the same.
std::string RunYearFileRoundTrip(const std::uint8_t* data, std::size_t size);

} // namespace tellurim::fuzz
