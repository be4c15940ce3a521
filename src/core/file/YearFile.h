#pragma once

#include "core/rules/SetupContents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellurim {

// A year kept in a file (extension .tellurim): the setup window's whole contents as JSON in UTF-8, with the format's
// name and version at its top. The README's "Keeping a year in a file" describes the schema.

// The format name every year file carries, and the version this program writes and reads.
extern const char* const YearFileFormat;
constexpr int YearFileVersion = 1;
// A file longer than this is refused before it is read: a year with every list at its longest is far shorter.
constexpr std::uintmax_t MaxYearFileBytes = std::uintmax_t{32} << 20;
// The longest text a field of the setup window holds, in UTF-16 units.
constexpr std::size_t MaxFieldText = 32767;

// The text of the year file that keeps `contents`.
std::string WriteYearFile(const SetupContents& contents);

// What reading a year file gave: the contents, or why the file cannot be opened, in a sentence that names the file
// and the field (or the line and column) that is wrong.
struct YearFileReading
{
    std::optional<SetupContents> contents;
    std::string error;
};

// Reads the text of a year file; `fileName` is what the message calls the file. Contents are given only when
// every field passes the limits the setup window holds its fields to, so that opening never cuts anything.
YearFileReading ReadYearText(std::string_view text, const std::string& fileName);

// Reads the year file at `path` (refusing folders, unreadable and overlong files before reading them), then as
// ReadYearText.
YearFileReading ReadYearFile(const std::string& path, const std::string& fileName);

} // namespace tellurim
