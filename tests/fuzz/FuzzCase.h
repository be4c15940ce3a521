#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tellurim::fuzz {

// One run of the whole calendar path, decoded from arbitrary bytes, with the checks that must hold for every
// input. Used by the fuzz target and by the replay of its corpus, so that both run exactly the same case.
//
// The bytes are read front to back; once they run out, every further choice takes its default, so the empty
// input is the setup window right after loading (the default year). Layout:
//
//   flags      1 byte: bit 0 moon phase symbols, 1 day of the year, 2 blank before month, 3 blank between
//              weeks, 4 generation reads the month names the completion leaves (else the decoded ones),
//              5 generation reads the lists the count rules leave (else the decoded ones), 6 the moon prompt applies
//              the dialog's field rules before Aye, 7 the moon prompt closes without Aye.
//   texts      days per year, the four count fields (days per week, days per month, seasons, moons), year
//              name, first weekday, season month, season day; then the Tags of the days-per-month field and
//              of the other three count fields (default: the Tag holds the loaded text).
//   lists      day, month, season and moon names.
//   table      the month table: MonthCount and DaysInMonth[1..25].
//   moons      the records of moons 1 to 10.
//   dialog     per moon 1 to 10, the cycle, month and day texts the user leaves in the moon data dialog
//              (default: the texts it opens with).
//   steps      a count byte, then one byte per step on the season month and day and the first-weekday field
//              (field rules and spin buttons).
//
// A text starts with a selector byte:
//   0x00-0x3E  that many raw bytes follow (any bytes at all);
//   0x3F       a little-endian 16-bit length follows, then that many raw bytes;
//   0x40-0x7F  entry (selector - 0x40) of a table of awkward texts (16-bit limits and their neighbours,
//              fractions, exponents, blanks, the empty text, patterns of month lengths, ...);
//   0x80-0xBF  a composed number: the low six bits choose sign, fraction, exponent, blanks between the
//              characters and junk behind; the following bytes give the leading zeros, digits and trailing
//              zeros of each part (up to about a thousand digits) and the exponent;
//   0xC0-0xFF  the field's default text.
// Names are texts cut to 96 bytes, other texts to 1024 bytes.
// A name list starts with a byte: 0xC0-0xFF keeps the default list, any other value n gives a list of up to
// n names (fewer when the bytes run out).
// The month table and the moon records start with a byte: 0xC0-0xFF keeps the default, otherwise they follow
// as little-endian 16-bit numbers, any value.
//
// Returns the empty text when every check held, otherwise what failed. A fault that a sanitizer catches
// ends the process there.
std::string RunCalendarCase(const std::uint8_t* data, std::size_t size);

// The decoded case in readable form, to tell what an input file holds.
std::string DescribeCalendarCase(const std::uint8_t* data, std::size_t size);

// The setup window a case decodes: its fields, the Tags of the count fields (EnterNumbers order), its name lists
// and the shared state (month table, moon records).
struct DecodedSetup
{
    CalendarDefinition definition;
    std::array<std::string, 4> tags;
    Module1 state;
};
DecodedSetup DecodeSetup(const std::uint8_t* data, std::size_t size);

} // namespace tellurim::fuzz
