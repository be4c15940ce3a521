#include "core/generator/DayLines.h"

#include "core/generator/BoundsCheck.h"
#include "core/generator/MoonPhases.h"
#include "core/generator/Utf8.h"
#include "core/model/NumberReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tellurim {

namespace {

const std::string MoonPhasesFont = "Moon Phases";
constexpr std::size_t NumberRoom = 8 + 1; // eight digits, copied whole, and a tab

std::size_t Longest(const std::vector<std::string>& names, std::size_t generated)
{
    std::size_t longest = generated;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    return longest;
}

std::size_t DecimalDigits(long long value)
{
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Room enough for the text of the year, and not much more (the pages it fills are the time it takes): numbers,
// phases, weekday, line ends, blank lines, notes and headings.
std::size_t TextEstimate(const CalendarDefinition& definition, int days, int moons, std::size_t notes)
{
    const std::size_t numbers = (definition.DayOfTheYear ? 2 : 1) * (DecimalDigits(days) + 1);
    const std::size_t phases = static_cast<std::size_t>(moons) * (definition.ckb_moon_phases ? 2 : 4);
    const std::size_t perDay = numbers + phases + Longest(definition.List1[DayNames], 14) + 2;
    const double daysPerWeek = ReadNumber(definition.EnterNumbers[DaysPerWeekField]);
    const double week = std::max(1.0, std::floor(std::min(daysPerWeek, 32767.0)));
    const std::size_t blankLines = definition.BlankBetweenWeeks ? static_cast<std::size_t>(days / week) + 1 : 0;
    const std::size_t headings = MaxMonths * (Longest(definition.List1[MonthNames], 12) + 4);
    return static_cast<std::size_t>(days) * perDay + 2 * blankLines + headings
        + notes * (16 + Longest(definition.List1[SeasonNames], 12));
}

// The week positions worth a table: those of a whole week, or of the year when it is shorter.
std::size_t WeekPositions(const CalendarDefinition& definition, int days)
{
    const double daysPerWeek = ReadNumber(definition.EnterNumbers[DaysPerWeekField]);
    const double week = daysPerWeek >= 1.0 ? std::floor(std::min(daysPerWeek, 32768.0)) : 1.0;
    return std::min(static_cast<std::size_t>(week), static_cast<std::size_t>(std::max(days, 0)));
}

std::string NameAt(const std::vector<std::string>& list, long long position, const char* word)
{
    if (position >= 1 && position <= static_cast<long long>(list.size()))
        return list[static_cast<std::size_t>(position - 1)];
    return GeneratedName(word, position);
}

} // namespace

DayLines::Name::Name(const std::string& text)
{
    ForValidUtf8(text, [this](std::string_view valid) { bytes += valid; });
    length = bytes.size();
    lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    bytes.append(ShortName, '\0');
}

DayLines::Names::Names(const std::vector<std::string>& list, const char* word, std::string before, std::string after,
                       std::size_t positions)
    : list_(list)
    , word_(word)
    , before_(std::move(before))
    , after_(std::move(after))
    , made_(positions, Name(std::string()))
    , madeAt_(positions, 0)
{ }

DayLines::Name DayLines::Names::Make(long long position) const
{
    return Name(before_ + NameAt(list_, position, word_) + after_);
}

const DayLines::Name& DayLines::Names::First(long long position)
{
    if (position >= 1 && static_cast<unsigned long long>(position) <= made_.size()) {
        const auto i = static_cast<std::size_t>(position - 1);
        made_[i] = Make(position);
        madeAt_[i] = 1;
        return made_[i];
    }
    auto [it, added] = others_.try_emplace(position, std::string());
    if (added)
        it->second = Make(position);
    return it->second;
}

void DayLines::Digits::Set(long long value)
{
    const long long held = std::clamp(value, 0LL, 99999999LL);
    char reversed[sizeof digits];
    length = 0;
    for (long long rest = held; length == 0 || rest != 0; rest /= 10)
        reversed[length++] = static_cast<char>('0' + rest % 10);
    std::reverse_copy(reversed, reversed + length, digits);
}

void DayLines::Digits::Carry()
{
    // Each 9 from the end becomes 0 and carries; all nines gain a 1 in front, up to eight digits.
    std::size_t k = length;
    while (k > 0 && digits[k - 1] == '9')
        digits[--k] = '0';
    if (k > 0) {
        ++digits[k - 1];
    } else if (length < sizeof digits) {
        std::memmove(digits + 1, digits, length++);
        digits[0] = '1';
    } else {
        std::memset(digits, '9', sizeof digits);
    }
}

DayLines::DayLines(CalendarDocument& document, const CalendarDefinition& definition, const PhaseColumns& phases,
                   int days, std::size_t notes)
    : document_(document)
    , phases_(phases)
    , dayOfTheYear_(definition.DayOfTheYear)
    , symbolFont_(definition.ckb_moon_phases && phases.Moons() > 0)
    , textFont_(document.currentFont_)
    // Without symbols to switch to, no font is added for them.
    , symbolsFont_(symbolFont_ ? document.FontNumber(MoonPhasesFont) : document.currentFont_)
    , dayRoom_((dayOfTheYear_ ? 2 : 1) * NumberRoom + static_cast<std::size_t>(phases.Moons()) * sizeof(Cell::text))
    , weekdays_(definition.List1[DayNames], "Weekday", "", "", WeekPositions(definition, days))
    , headings_(definition.List1[MonthNames], "Month", "", "\r\n", MaxMonths)
    , notes_(definition.List1[SeasonNames], "Season", "\tFirst Day Of ", "", 0)
{
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string_view glyph
            = definition.ckb_moon_phases ? PhaseGlyphs[slot].letter : PhaseGlyphs[slot].picture;
        Cell& cell = cells_[static_cast<std::size_t>(slot)];
        cell.length = std::min(glyph.size() + 1, sizeof cell.text);
        std::memcpy(cell.text, glyph.data(), cell.length - 1);
        cell.text[cell.length - 1] = '\t';
    }
    const bool oneWidth = std::all_of(cells_.begin() + 1, cells_.end(),
                                      [this](const Cell& cell) { return cell.length == cells_[1].length; });
    cellWidth_ = oneWidth ? cells_[1].length : 0;
    const std::size_t textBytes = TextEstimate(definition, days, phases.Moons(), notes);
    document_.Reserve(textBytes + dayRoom_ + Name::ShortName, symbolFont_ ? 2 * static_cast<std::size_t>(days) + 8 : 8);
    document_.TextChanged();
}

DayLines::~DayLines()
{
    document_.TextChanged();
}

void DayLines::StartText()
{
    // The format in force for the text: the day lines keep to it but for the moons' symbols.
    document_.StartRun();
    started_ = true;
}

// Copies the name at `at`, a short one as a whole block of ShortName bytes; returns the end of the name.
char* DayLines::Copy(char* at, const char* end, const Name& name)
{
    if (name.length <= Name::ShortName) {
        ExpectRoom(at, Name::ShortName, end);
        std::memcpy(at, name.bytes.data(), Name::ShortName);
    } else {
        ExpectRoom(at, name.length, end);
        std::memcpy(at, name.bytes.data(), name.length);
    }
    return at + name.length;
}

void DayLines::Put(const Name& name)
{
    char* at = Begin(std::max(name.length, Name::ShortName));
    End(Copy(at, end_, name));
    document_.lineEnds_ += name.lineEnds;
}

void DayLines::Heading(int month)
{
    document_.KeepWithNext();
    Put(headings_.At(month));
}

void DayLines::Note(int season)
{
    Put(notes_.At(season));
}

void DayLines::Day(int day, long long dayOfMonth, long long weekPosition)
{
    const Name& weekday = weekdays_.At(weekPosition);
    char* at = Begin(dayRoom_ + std::max(weekday.length, Name::ShortName));
    const char* const end = end_;
    auto number = [&at, end](Digits& digits, long long value) {
        ExpectRoom(at, NumberRoom, end);
        at = digits.Put(value, at);
        *at++ = '\t';
    };
    if (dayOfTheYear_)
        number(dayOfYear_, day);
    number(dayOfMonth_, dayOfMonth);

    const int moons = phases_.Moons();
    if (moons > 0) {
        if (symbolFont_)
            SwitchFont(at, symbolsFont_);
        // In locals: the bytes written might otherwise be this object's, for the compiler.
        const unsigned char* const slots = phases_.Day(day - 1);
        const std::size_t stride = phases_.Stride();
        const Cell* const cells = cells_.data();
        if (cellWidth_ != 0) {
            // Cells of one width (the symbol font's letters): each moon's at its own place, none waiting for the one
            // before.
            const std::size_t width = cellWidth_;
            for (int moon = 0; moon < moons; ++moon) {
                ExpectRoom(at + moon * width, sizeof(Cell::text), end);
                std::memcpy(at + moon * width, cells[slots[moon * stride]].text, sizeof(Cell::text));
            }
            at += static_cast<std::size_t>(moons) * width;
        } else {
            for (int moon = 0; moon < moons; ++moon) {
                const Cell& cell = cells[slots[moon * stride]];
                ExpectRoom(at, sizeof cell.text, end);
                std::memcpy(at, cell.text, sizeof cell.text);
                at += cell.length;
            }
        }
        if (symbolFont_)
            SwitchFont(at, textFont_);
    }

    End(Copy(at, end, weekday));
    document_.lineEnds_ += weekday.lineEnds;
}

} // namespace tellurim
