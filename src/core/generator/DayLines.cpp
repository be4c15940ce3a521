#include "core/generator/DayLines.h"

#include "core/generator/MoonPhases.h"

#include <algorithm>
#include <cstring>

namespace tellurim {

namespace {

// The most bytes of a day number and its tab.
constexpr std::size_t DigitsRoom = 9;

// The bytes of day lines handed to the document at a time.
constexpr std::size_t FlushAt = 32 * 1024;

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
std::size_t TextEstimate(const YearPlan& plan, std::size_t notes)
{
    const int days = plan.daysPerYear;
    const std::size_t numbers = (plan.dayOfTheYear ? 2 : 1) * (DecimalDigits(days) + 1);
    const std::size_t phases = static_cast<std::size_t>(plan.moons) * (plan.symbolFont ? 2 : 4);
    const std::size_t perDay = numbers + phases + Longest(plan.names[DayNames], 14) + 2;
    const long long week = std::clamp(plan.daysPerWeek, 1LL, 32767LL);
    const std::size_t blankLines = plan.blankBetweenWeeks ? static_cast<std::size_t>(days / week) + 1 : 0;
    const std::size_t headings = MaxMonths * (Longest(plan.names[MonthNames], 12) + 4);
    return static_cast<std::size_t>(days) * perDay + 2 * blankLines + headings
        + notes * (16 + Longest(plan.names[SeasonNames], 12));
}

// The week positions worth a table: those of a whole week, or of the year when it is shorter.
std::size_t WeekPositions(const YearPlan& plan)
{
    const long long week = std::clamp(plan.daysPerWeek, 1LL, 32768LL);
    return std::min(static_cast<std::size_t>(week), static_cast<std::size_t>(plan.daysPerYear));
}

} // namespace

DayLines::Names::Names(const std::vector<std::string>& list, const char* word, std::string before, std::string after,
                       std::size_t positions)
    : list_(list)
    , word_(word)
    , before_(std::move(before))
    , after_(std::move(after))
    , made_(positions)
    , madeAt_(positions, 0)
{ }

std::string DayLines::Names::Make(long long position) const
{
    return before_ + NameAt(list_, position, word_) + after_;
}

const std::string& DayLines::Names::At(long long position)
{
    const auto i = static_cast<unsigned long long>(position - 1);
    if (i < made_.size()) {
        if (!madeAt_[i]) {
            made_[i] = Make(position);
            madeAt_[i] = 1;
        }
        return made_[i];
    }
    auto [it, added] = others_.try_emplace(position);
    if (added)
        it->second = Make(position);
    return it->second;
}

std::string_view DayLines::Digits::Of(long long value)
{
    if (value == value_ + 1 && value_ >= 0)
        CountOn();
    else if (value != value_)
        Set(value);
    value_ = value;
    return {text_, length_};
}

void DayLines::Digits::Set(long long value)
{
    const long long held = std::clamp(value, 0LL, 99999999LL);
    char reversed[8];
    std::size_t digits = 0;
    for (long long rest = held; digits == 0 || rest != 0; rest /= 10)
        reversed[digits++] = static_cast<char>('0' + rest % 10);
    std::reverse_copy(reversed, reversed + digits, text_);
    text_[digits] = '\t';
    length_ = digits + 1;
}

void DayLines::Digits::CountOn()
{
    // Each 9 from the end becomes 0 and carries; all nines gain a 1 in front, up to eight digits.
    const std::size_t digits = length_ - 1;
    std::size_t k = digits;
    while (k > 0 && text_[k - 1] == '9')
        text_[--k] = '0';
    if (k > 0) {
        ++text_[k - 1];
    } else if (digits < 8) {
        std::copy_backward(text_, text_ + length_, text_ + length_ + 1);
        text_[0] = '1';
        ++length_;
    } else {
        std::fill(text_, text_ + digits, '9');
    }
}

DayLines::DayLines(CalendarDocument& document, const YearPlan& plan, PhaseColumns& phases, std::size_t notes)
    : document_(document)
    , phases_(phases)
    , moons_(phases.Moons())
    , dayOfTheYear_(plan.dayOfTheYear)
    , symbolFont_(plan.symbolFont && moons_ > 0)
    , weekdays_(plan.names[DayNames], "Weekday", "", "", WeekPositions(plan))
    , headings_(plan.names[MonthNames], "Month", "", "\r\n", MaxMonths)
    , notes_(plan.names[SeasonNames], "Season", "\tFirst Day Of ", "", 0)
{
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string_view glyph = PhaseGlyphs[static_cast<std::size_t>(slot)].Symbol(plan.symbolFont);
        Cell& cell = cells_[static_cast<std::size_t>(slot)];
        cell.length = std::min(glyph.size() + 1, sizeof cell.text);
        std::copy_n(glyph.data(), cell.length - 1, cell.text);
        cell.text[cell.length - 1] = '\t';
    }
    // The day lines keep to the format in force but for the moons' symbols; without symbols to switch to, no font is
    // added for them.
    textFormat_ = document.CurrentFormat();
    symbolsFormat_ = textFormat_;
    if (symbolFont_)
        symbolsFormat_.font = static_cast<std::uint32_t>(document.FontNumber(MoonPhasesFont));
    formats_.push_back(textFormat_);
    document_.Reserve(TextEstimate(plan, notes), symbolFont_ ? 2 * static_cast<std::size_t>(plan.daysPerYear) + 8 : 8);
}

void DayLines::Flush()
{
    if (length_ != 0)
        document_.AppendLine(std::string_view(lines_.data(), length_), formats_);
    length_ = 0;
    formats_.assign(1, textFormat_);
}

void DayLines::Heading(int month)
{
    Flush();
    document_.KeepWithNext();
    document_.AppendText(headings_.At(month));
}

char* DayLines::Room(std::size_t bytes)
{
    if (lines_.size() < length_ + bytes)
        lines_.resize(2 * (length_ + bytes));
    return lines_.data() + length_;
}

void DayLines::Day(int day, long long dayOfMonth, long long weekPosition)
{
    const std::string& weekday = weekdays_.At(weekPosition);
    char* at = Room(2 * DigitsRoom + static_cast<std::size_t>(moons_) * sizeof(Cell::text) + weekday.size());
    auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
    // A day number's whole room of DigitsRoom bytes, of which its digits and tab are kept.
    auto putDigits = [&at](std::string_view digits) {
        std::memcpy(at, digits.data(), DigitsRoom);
        at += digits.size();
    };
    if (dayOfTheYear_)
        putDigits(dayOfYear_.Of(day));
    putDigits(dayOfMonth_.Of(dayOfMonth));
    if (moons_ > 0) {
        const char* const symbols = at;
        const unsigned char* const slots = phases_.Day(day - 1);
        for (int moon = 0; moon < moons_; ++moon) {
            // The whole block of eight bytes, of which the cell's are kept.
            const Cell& cell = cells_[slots[static_cast<std::size_t>(moon) * phases_.Stride()]];
            std::memcpy(at, cell.text, sizeof cell.text);
            at += cell.length;
        }
        if (symbolFont_) {
            formats_.push_back(symbolsFormat_);
            formats_.back().begin = static_cast<std::size_t>(symbols - lines_.data());
            formats_.push_back(textFormat_);
            formats_.back().begin = static_cast<std::size_t>(at - lines_.data());
        }
    }
    put(weekday);
    length_ = static_cast<std::size_t>(at - lines_.data());
}

void DayLines::Note(int season)
{
    const std::string& note = notes_.At(season);
    std::copy(note.begin(), note.end(), Room(note.size()));
    length_ += note.size();
}

void DayLines::EndLine()
{
    char* const at = Room(2);
    at[0] = '\r';
    at[1] = '\n';
    length_ += 2;
    // The document takes the lines a stretch at a time.
    if (length_ >= FlushAt)
        Flush();
}

void DayLines::BlankLine()
{
    EndLine();
}

} // namespace tellurim
