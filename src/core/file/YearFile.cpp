#include "core/file/YearFile.h"

#include "core/generator/Utf8.h"
#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"
#include "core/rules/MonthCompletion.h"
#include "core/rules/SetupForm.h"
#include "core/rules/TextLimit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tellurim {

const char* const YearFileFormat = "Tellurim Calculator year";

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The keys of the four name lists and of the four count fields (EnterNumbers order), as the file spells them.
constexpr const char* ListKeys[4] = {"dayNames", "monthNames", "seasonNames", "moonNames"};
constexpr const char* CountKeys[4] = {"daysPerWeek", "daysPerMonth", "seasons", "moons"};
constexpr const char* CountCaptions[4] = {"Days Per Week", "Days Per Month", "# Seasons", "# Moons"};
// The most names a list holds, its own and those kept aside together.
constexpr std::size_t ListLimit[4] = {32767, MaxMonths, 32767, MaxMoons};
// Objects and lists in a year file nest at most this deep (the file, keptAside, a list).
constexpr int MaxDepth = 3;

struct TextField
{
    const char* key;
    SetupField field;
};
constexpr TextField TextFields[] = {
    {"daysPerYear", SetupField::DaysPerYear},
    {"daysPerMonth", SetupField::DaysPerMonth},
    {"daysPerWeek", SetupField::DaysPerWeek},
    {"yearBeginsOnWeekday", SetupField::FirstWeekDay},
    {"moons", SetupField::Moons},
    {"seasons", SetupField::Seasons},
    {"firstSeasonMonth", SetupField::SeasonMonth},
    {"firstSeasonDay", SetupField::SeasonDay},
    {"nameOfYear", SetupField::YearName},
};

struct Option
{
    const char* key;
    bool CalendarDefinition::*flag;
};
constexpr Option Options[] = {
    {"blankLineBetweenWeeks", &CalendarDefinition::BlankBetweenWeeks},
    {"blankLineBeforeNewMonth", &CalendarDefinition::BlankBeforeMonth},
    {"displayDayOfTheYear", &CalendarDefinition::DayOfTheYear},
    {"useMoonPhasesFont", &CalendarDefinition::ckb_moon_phases},
};

// Why the file is refused, in the words after the file's name.
struct Refusal
{
    std::string why;
};

std::string Quoted(const std::string& key)
{
    return "\"" + key + "\"";
}

// Where byte `offset` of `text` is, as a text editor counts: "line 3, column 7".
std::string LineAndColumn(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t column = CharacterCount(before.substr(lineStart)) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The file must be UTF-8 throughout, and nest no deeper than a year file does; checked before parsing, so that no
// file makes the parser build a tower of nested lists.
void CheckBytes(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false; // the character after a backslash in a string, which neither ends it nor escapes
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const std::size_t length = Utf8SequenceLength(text, i, &cp);
        if (length == 0)
            throw Refusal{LineAndColumn(text, i) + " is not UTF-8 text"};
        const char c = text[i];
        if (escaped) {
            escaped = false;
        } else if (inString) {
            if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth)
                throw Refusal{LineAndColumn(text, i) + ": lists and objects nest deeper than in a year file"};
        } else if (c == ']' || c == '}') {
            --depth;
        }
        i += length;
    }
}

json Parse(std::string_view text)
{
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // nlohmann's message after its own "parse error at line L, column C: ", which counts bytes.
        std::string detail = error.what();
        const std::size_t column = detail.find(", column ");
        const std::size_t colon = detail.find(": ", column == std::string::npos ? 0 : column);
        detail = colon == std::string::npos ? std::string() : detail.substr(colon + 2);
        // Without what it last read, which may be the whole rest of the file.
        detail = detail.substr(0, detail.find("; last read"));
        if (!detail.empty())
            detail = " (" + detail + ")";
        const std::size_t at = error.byte == 0 ? 0 : error.byte - 1;
        throw Refusal{LineAndColumn(text, at) + ": this is not JSON" + detail};
    }
}

const json& Member(const json& object, const std::string& key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw Refusal{Quoted(where + key) + " is missing"};
    return *found;
}

// UTF-16 units of a UTF-8 text (valid, as every text of the parsed file is).
std::size_t Utf16Units(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string FieldTextOf(const json& value, const std::string& key)
{
    if (!value.is_string())
        throw Refusal{Quoted(key) + " must be a text"};
    std::string text = value.get<std::string>();
    if (Utf16Units(text) > MaxFieldText)
        throw Refusal{Quoted(key) + " is longer than a field holds (" + std::to_string(MaxFieldText) + " characters)"};
    return text;
}

bool FlagOf(const json& value, const std::string& key)
{
    if (!value.is_boolean())
        throw Refusal{Quoted(key) + " must be true or false"};
    return value.get<bool>();
}

std::int16_t Whole16(const json& value, const std::string& key, long long least, long long most)
{
    long long number = least - 1;
    if (value.is_number_unsigned())
        number = static_cast<long long>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 1u << 20));
    else if (value.is_number_integer())
        number = value.get<long long>();
    if (number < least || number > most)
        throw Refusal{Quoted(key) + " must be a whole number from " + std::to_string(least) + " to "
                      + std::to_string(most)};
    return static_cast<std::int16_t>(number);
}

// A list of names, at most `most` of them, each from 1 to NameLength characters as the name dialog takes them.
std::vector<std::string> NamesOf(const json& value, const std::string& key, std::size_t most)
{
    if (!value.is_array())
        throw Refusal{Quoted(key) + " must be a list of names"};
    if (value.size() > most)
        throw Refusal{Quoted(key) + " holds " + std::to_string(value.size()) + " names; at most " + std::to_string(most)
                      + " fit"};
    std::vector<std::string> names;
    names.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string entry = key + " entry " + std::to_string(i + 1);
        if (!value[i].is_string())
            throw Refusal{Quoted(entry) + " must be a text"};
        std::string name = value[i].get<std::string>();
        const std::size_t characters = CharacterCount(name);
        if (characters == 0)
            throw Refusal{Quoted(entry) + " is empty; a name has at least one character"};
        if (characters > NameLength)
            throw Refusal{Quoted(entry) + " has " + std::to_string(characters) + " characters; a name has at most "
                          + std::to_string(NameLength)};
        names.push_back(std::move(name));
    }
    return names;
}

// The count a count field's text stands for when its rule acts: what its list holds.
std::size_t CountOf(const std::string& text)
{
    return static_cast<std::size_t>(std::max<int>(RoundClamped16(ReadNumber(text)), 0));
}

void ReadMonthTable(const json& file, SetupContents& contents)
{
    const json& lengths = Member(file, "monthLengths", "");
    if (!lengths.is_array() || lengths.empty() || lengths.size() > MaxMonths)
        throw Refusal{"\"monthLengths\" must be a list of 1 to " + std::to_string(MaxMonths) + " month lengths"};
    long long days = 0;
    for (std::size_t m = 0; m < lengths.size(); ++m) {
        contents.monthLengths.push_back(Whole16(lengths[m], "monthLengths entry " + std::to_string(m + 1), 1, 32767));
        days += contents.monthLengths.back();
    }
    // The table is the one that Days Per Month's completion gives for the text it last completed: in a year as long
    // as the months (the completion lists every month's length in the text it leaves, unless one length divides the
    // year), or else in the year as the file has it.
    const std::string& completed = contents.tags[DaysPerMonthField];
    const auto agreesIn = [&](const std::string& daysPerYear) {
        const CompletionResult again = CompleteMonthLengths(daysPerYear, completed, "\n", MonthTable{}, 0);
        return again.outcome == CompletionResult::Outcome::Completed
            && static_cast<std::size_t>(again.MonthCount) == contents.monthLengths.size()
            && std::equal(contents.monthLengths.begin(), contents.monthLengths.end(), again.DaysInMonth.begin() + 1);
    };
    if (completed == "\n" || (!agreesIn(std::to_string(days)) && !agreesIn(contents.definition.DaysPerYear)))
        throw Refusal{"\"monthLengths\" do not agree with Days Per Month (\"" + ShortenedInHint(completed) + "\")"};
}

void ReadNames(const json& file, SetupContents& contents)
{
    const auto kept = file.find("keptAside");
    if (kept != file.end() && !kept->is_object())
        throw Refusal{"\"keptAside\" must be an object of name lists"};
    for (int list = DayNames; list <= MoonNames; ++list) {
        const auto i = static_cast<std::size_t>(list);
        const std::string key = ListKeys[i];
        std::vector<std::string>& names = contents.definition.List1[i];
        names = NamesOf(Member(file, key, ""), key, ListLimit[i]);
        // The list holds as many names as its count field last called for.
        const std::size_t wanted = list == MonthNames ? contents.monthLengths.size() : CountOf(contents.tags[i]);
        if (list == MoonNames && wanted > static_cast<std::size_t>(MaxMoons))
            throw Refusal{"\"moons\" calls for " + std::to_string(wanted) + " moons; at most "
                          + std::to_string(MaxMoons) + " are possible"};
        if (names.size() != wanted)
            throw Refusal{Quoted(key) + " holds " + std::to_string(names.size()) + " names where " + CountCaptions[i]
                          + " calls for " + std::to_string(wanted)};
        if (kept != file.end() && kept->contains(key))
            contents.keptNames[i]
                = NamesOf(kept->at(key), "keptAside." + key, ListLimit[i] - std::min(ListLimit[i], names.size()));
    }
}

void ReadMoonRecords(const json& file, SetupContents& contents)
{
    const json& records = Member(file, "moonRecords", "");
    if (!records.is_array() || records.size() > MaxMoons)
        throw Refusal{"\"moonRecords\" must be a list of at most " + std::to_string(MaxMoons) + " moon records"};
    const std::size_t moons = contents.definition.List1[MoonNames].size() + contents.keptNames[MoonNames].size();
    if (records.size() < moons)
        throw Refusal{"\"moonRecords\" holds " + std::to_string(records.size()) + " records for "
                      + std::to_string(moons) + " moons"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string where = "moonRecords entry " + std::to_string(i + 1);
        if (!records[i].is_object())
            throw Refusal{Quoted(where) + " must be an object"};
        MoonRecord record;
        record.DaysBetweenFull
            = Whole16(Member(records[i], "daysBetweenFull", where + "."), where + ".daysBetweenFull", -32768, 32767);
        record.FullMonth
            = Whole16(Member(records[i], "firstFullMonth", where + "."), where + ".firstFullMonth", -32768, 32767);
        record.FullDay
            = Whole16(Member(records[i], "firstFullDay", where + "."), where + ".firstFullDay", -32768, 32767);
        contents.moonRecords.push_back(record);
    }
}

SetupContents ReadContents(const json& file)
{
    if (!file.is_object() || !file.contains("format") || file.at("format") != YearFileFormat)
        throw Refusal{std::string("it is not a year of the Tellurim Calculator (its top has no \"format\": \"")
                      + YearFileFormat + "\")"};
    const json& version = Member(file, "version", "");
    if (!version.is_number_integer() || version.get<long long>() < 1)
        throw Refusal{"\"version\" must be a whole number from 1 on"};
    if (version.get<long long>() > YearFileVersion)
        throw Refusal{"it was written by a newer Tellurim Calculator (format version "
                      + std::to_string(version.get<long long>()) + "; this one reads version "
                      + std::to_string(YearFileVersion) + ")"};

    SetupContents contents;
    CalendarDefinition& d = contents.definition;
    for (const TextField& f : TextFields)
        FieldText(d, f.field) = FieldTextOf(Member(file, f.key, ""), f.key);
    if (const auto refused = file.find("daysPerMonthRefused"); refused != file.end())
        contents.monthLengthsRefused = FlagOf(*refused, "daysPerMonthRefused");
    for (const Option& option : Options)
        d.*option.flag = FlagOf(Member(file, option.key, ""), option.key);

    // What each count field last acted on; the field's own text where the file does not say.
    contents.tags = d.EnterNumbers;
    if (const auto applied = file.find("lastApplied"); applied != file.end()) {
        if (!applied->is_object())
            throw Refusal{"\"lastApplied\" must be an object of texts"};
        for (std::size_t i = 0; i < 4; ++i)
            if (applied->contains(CountKeys[i]))
                contents.tags[i] = FieldTextOf(applied->at(CountKeys[i]), std::string("lastApplied.") + CountKeys[i]);
    }
    ReadMonthTable(file, contents);
    ReadNames(file, contents);
    ReadMoonRecords(file, contents);
    return contents;
}

std::string Message(const std::string& fileName, const std::string& why)
{
    return "\"" + fileName + "\" cannot be opened: " + why + ".";
}

} // namespace

std::string WriteYearFile(const SetupContents& contents)
{
    const CalendarDefinition& d = contents.definition;
    ordered_json file;
    file["format"] = YearFileFormat;
    file["version"] = YearFileVersion;
    for (const TextField& f : TextFields)
        file[f.key] = FieldText(const_cast<CalendarDefinition&>(d), f.field);
    for (const Option& option : Options)
        file[option.key] = d.*option.flag;
    if (contents.monthLengthsRefused)
        file["daysPerMonthRefused"] = true;
    file["monthLengths"] = contents.monthLengths;
    for (std::size_t i = 0; i < 4; ++i)
        file[ListKeys[i]] = d.List1[i];
    ordered_json records = ordered_json::array();
    for (const MoonRecord& record : contents.moonRecords)
        records.push_back({{"daysBetweenFull", record.DaysBetweenFull},
                           {"firstFullMonth", record.FullMonth},
                           {"firstFullDay", record.FullDay}});
    file["moonRecords"] = std::move(records);
    ordered_json kept = ordered_json::object();
    for (std::size_t i = 0; i < 4; ++i)
        if (!contents.keptNames[i].empty())
            kept[ListKeys[i]] = contents.keptNames[i];
    if (!kept.empty())
        file["keptAside"] = std::move(kept);
    ordered_json applied = ordered_json::object();
    for (std::size_t i = 0; i < 4; ++i)
        if (contents.tags[i] != d.EnterNumbers[i])
            applied[CountKeys[i]] = contents.tags[i];
    if (!applied.empty())
        file["lastApplied"] = std::move(applied);
    // Texts from the window are UTF-8; a byte that is not (from a tool) is written as U+FFFD.
    return file.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

YearFileReading ReadYearText(std::string_view text, const std::string& fileName)
{
    YearFileReading reading;
    try {
        CheckBytes(text);
        const json file = Parse(text);
        reading.contents = ReadContents(file);
    } catch (const Refusal& refusal) {
        reading.error = Message(fileName, refusal.why);
    } catch (const json::exception& error) {
        reading.error = Message(fileName, std::string("it is not a year file (") + error.what() + ")");
    }
    return reading;
}

YearFileReading ReadYearFile(const std::string& path, const std::string& fileName)
{
    YearFileReading reading;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        reading.error = Message(fileName, "there is no such file");
        return reading;
    }
    if (error) {
        reading.error = Message(fileName, "it cannot be read (" + error.message() + ")");
        return reading;
    }
    if (std::filesystem::is_directory(status)) {
        reading.error = Message(fileName, "it is a folder");
        return reading;
    }
    // A pipe or a device may never end, or never even open: only a file's contents are a year.
    if (!std::filesystem::is_regular_file(status)) {
        reading.error = Message(fileName, "it is not a file but a pipe or a device");
        return reading;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reading.error = Message(fileName, std::string("it cannot be read (") + std::strerror(errno) + ")");
        return reading;
    }
    // An overlong file is refused by its size before it is read; one that grows meanwhile is read up to one byte beyond
    // the limit.
    const std::string tooLong
        = "it is longer than " + std::to_string(MaxYearFileBytes >> 20) + " MB, far more than any year needs";
    if (std::filesystem::file_size(path, error) > MaxYearFileBytes && !error) {
        reading.error = Message(fileName, tooLong);
        return reading;
    }
    std::string text;
    char chunk[65536];
    while (file && text.size() <= MaxYearFileBytes) {
        file.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        reading.error = Message(fileName, std::string("it cannot be read (") + std::strerror(errno) + ")");
        return reading;
    }
    if (text.size() > MaxYearFileBytes) {
        reading.error = Message(fileName, tooLong);
        return reading;
    }
    return ReadYearText(text, fileName);
}

} // namespace tellurim
