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
    char reversed[8];
    std::size_t digits = 0;
    for (long long rest = held; digits == 0 || rest != 0; rest /= 10)
        reversed[digits++] = static_cast<char>('0' + rest % 10);
    std::reverse_copy(reversed, reversed + digits, text);
    text[digits] = '\t';
    length = digits + 1;
}

void DayLines::Digits::Carry()
{
    // Each 9 from the end becomes 0 and carries; all nines gain a 1 in front, up to eight digits.
    const std::size_t digits = length - 1;
    std::size_t k = digits;
    while (k > 0 && text[k - 1] == '9')
        text[--k] = '0';
    if (k > 0) {
        ++text[k - 1];
    } else if (digits < 8) {
        std::memmove(text + 1, text, length++);
        text[0] = '1';
    } else {
        std::memset(text, '9', digits);
    }
}

DayLines::DayLines(CalendarDocument& document, const CalendarDefinition& definition, PhaseColumns& phases, int days,
                   std::size_t notes)
    : document_(document)
    , phases_(phases)
    , days_(std::max(days, 0))
    , moons_(phases.Moons())
    , dayOfTheYear_(definition.DayOfTheYear)
    , symbolFont_(definition.ckb_moon_phases && moons_ > 0)
    , textFont_(document.currentFont_)
    // Without symbols to switch to, no font is added for them.
    , symbolsFont_(symbolFont_ ? document.FontNumber(MoonPhasesFont) : document.currentFont_)
    , dayRoom_(2 * Digits::Room + std::max(static_cast<std::size_t>(moons_) * sizeof(Cell::text), SymbolRows::Readable))
    , textEstimate_(TextEstimate(definition, days, moons_, notes))
    , weekdays_(definition.List1[DayNames], "Weekday", "", "", WeekPositions(definition, days))
    , headings_(definition.List1[MonthNames], "Month", "", "\r\n", MaxMonths)
    , notes_(definition.List1[SeasonNames], "Season", "\tFirst Day Of ", "", 0)
    , symbolsRun_{0, static_cast<std::uint32_t>(symbolsFont_), document.currentSize_}
    , textRun_{0, static_cast<std::uint32_t>(textFont_), document.currentSize_}
{
    bool letters = true;
    std::array<SymbolRows::Cell, 9> letterCells{};
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string_view glyph
            = definition.ckb_moon_phases ? PhaseGlyphs[slot].letter : PhaseGlyphs[slot].picture;
        Cell& cell = cells_[static_cast<std::size_t>(slot)];
        cell.length = std::min(glyph.size() + 1, sizeof cell.text);
        std::memcpy(cell.text, glyph.data(), cell.length - 1);
        cell.text[cell.length - 1] = '\t';
        letters = letters && cell.length == 2;
        std::memcpy(letterCells[static_cast<std::size_t>(slot)].data(), cell.text, 2);
    }
    if (letters && moons_ > 0)
        rows_.emplace(phases, letterCells);
    document_.Reserve(textEstimate_ + dayRoom_ + Name::ShortName,
                      symbolFont_ ? 2 * static_cast<std::size_t>(days_) + 8 : 8);
    document_.TextChanged();
    // The format in force for the text: the day lines keep to it but for the moons' symbols.
    document_.StartRun();
    at_ = end_ = document_.text_.Room(0);
    base_ = document_.text_.Data();
}

DayLines::~DayLines()
{
    Commit();
    document_.TextChanged();
}

void DayLines::Grow(std::size_t bytes)
{
    Commit();
    const std::size_t room = std::max(bytes, textEstimate_ + Name::ShortName);
    at_ = document_.text_.Room(room);
    end_ = at_ + room;
    base_ = document_.text_.Data();
}

void DayLines::Commit()
{
    document_.text_.Commit(at_);
    document_.lineEnds_ += lineEnds_;
    lineEnds_ = 0;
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
    char* at = Room(std::max(name.length, Name::ShortName));
    at_ = Copy(at, end_, name);
    lineEnds_ += name.lineEnds;
}

void DayLines::Heading(int month)
{
    // The document finds where the heading's paragraph begins in what it has been handed.
    Commit();
    document_.KeepWithNext();
    Put(headings_.At(month));
}

void DayLines::Note(int season)
{
    Put(notes_.At(season));
}

// The day's row of symbols, copied whole.
char* DayLines::PutRow(int day, char* at, const char* end)
{
    const char* const row = rows_->Row(day);
    ExpectRoom(at, SymbolRows::Readable, end);
    std::memcpy(at, row, SymbolRows::Readable);
    return at + 2 * static_cast<std::size_t>(moons_);
}

// The day's symbols cell by cell, each as wide as its own.
char* DayLines::PutCells(int day, char* at, const char* end)
{
    const unsigned char* const slots = phases_.Day(day);
    const std::size_t stride = phases_.Stride();
    const Cell* const cells = cells_.data();
    for (int moon = 0; moon < moons_; ++moon) {
        const Cell& cell = cells[slots[moon * stride]];
        ExpectRoom(at, sizeof cell.text, end);
        std::memcpy(at, cell.text, sizeof cell.text);
        at += cell.length;
    }
    return at;
}

void DayLines::Day(int day, long long dayOfMonth, long long weekPosition)
{
    const Name& weekday = weekdays_.At(weekPosition);
    char* at = Room(dayRoom_ + std::max(weekday.length, Name::ShortName));
    const char* const end = end_;
    if (dayOfTheYear_)
        at = dayOfYear_.Put(day, at, end);
    at = dayOfMonth_.Put(dayOfMonth, at, end);
    if (moons_ > 0) {
        char* const symbols = at;
        at = rows_ ? PutRow(day - 1, at, end) : PutCells(day - 1, at, end);
        if (symbolFont_)
            SwitchFonts(symbols, at);
    }
    at_ = Copy(at, end, weekday);
    lineEnds_ += weekday.lineEnds;
}

} // namespace tellurim
