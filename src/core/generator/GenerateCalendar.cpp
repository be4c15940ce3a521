#include "core/generator/GenerateCalendar.h"

#include "core/model/NumberReading.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tellurim {

namespace {

const std::string Arial = "Arial";
const std::string MoonPhasesFont = "Moon Phases";
constexpr std::string_view LineEnd = "\r\n";

// Entry `position` (from 1) of a name list, or the generated name when the list has no such entry.
std::string Name(const std::vector<std::string>& list, long long position, const char* word)
{
    if (position >= 1 && position <= static_cast<long long>(list.size()))
        return list[static_cast<std::size_t>(position - 1)];
    return GeneratedName(word, position);
}

std::size_t Longest(const std::vector<std::string>& names, std::size_t generated)
{
    std::size_t longest = generated;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    return longest;
}

std::size_t Digits(long long value)
{
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Room enough for the text of the year, and not much more (the pages it fills are the time it takes):
// numbers, phases, weekday, line ends, blank lines, notes and headings.
std::size_t TextEstimate(const CalendarDefinition& definition, int days, int moons, std::size_t notes,
                         double daysPerWeek)
{
    const std::size_t numbers = (definition.DayOfTheYear ? 2 : 1) * (Digits(days) + 1);
    const std::size_t phases = static_cast<std::size_t>(moons) * (definition.ckb_moon_phases ? 2 : 4);
    const std::size_t perDay = numbers + phases + Longest(definition.List1[DayNames], 14) + 2;
    const double week = std::max(1.0, std::floor(std::min(daysPerWeek, 32767.0)));
    const std::size_t blankLines = definition.BlankBetweenWeeks ? static_cast<std::size_t>(days / week) + 1 : 0;
    const std::size_t headings = MaxMonths * (Longest(definition.List1[MonthNames], 12) + 4);
    return static_cast<std::size_t>(days) * perDay + 2 * blankLines + headings
        + notes * (16 + Longest(definition.List1[SeasonNames], 12));
}

// The first week position that ends a week. A position ends it when the next one would be beyond the days
// per week, (position + 1) > days per week: from floor(days per week) on; never for NaN or a huge value.
long long WeekEnd(double daysPerWeek)
{
    if (std::isnan(daysPerWeek) || daysPerWeek >= 9e18)
        return LLONG_MAX;
    if (daysPerWeek <= -9e18)
        return LLONG_MIN;
    return static_cast<long long>(std::floor(daysPerWeek));
}

using Cursor = CalendarDocument::Cursor;
using Piece = CalendarDocument::Piece;

// A phase symbol and its tab in fixed room, so that it is copied in one move.
struct alignas(32) Cell
{
    static constexpr std::size_t TextRoom = 8;
    static constexpr std::size_t RtfRoom = 16;
    char text[TextRoom] = {};
    char rtf[RtfRoom] = {};
    unsigned char textLength = 0;
    unsigned char rtfLength = 0;
};

// The moons' columns of the day lines: each day each moon's symbol and a tab, the moon moving on as DailyStep
// moves it. Each moon's slot for every day of the year is laid out first: once the moon's phase day is within
// its cycle the slots repeat with the cycle, so most of them are copied. The day lines then only look up and copy.
class PhaseColumns
{
public:
    PhaseColumns(const Module1& state, int moons, bool symbolFont, int days)
        : days_(static_cast<std::size_t>(std::clamp(days, 0, static_cast<int>(Stride))))
    {
        for (int slot = 1; slot <= 8; ++slot) {
            std::string glyph(symbolFont ? PhaseGlyphs[slot].letter : PhaseGlyphs[slot].picture);
            const Piece piece = CalendarDocument::Spell(glyph + '\t');
            Cell& cell = cells_[static_cast<std::size_t>(slot)];
            cell.textLength = static_cast<unsigned char>(std::min(piece.text.size(), Cell::TextRoom));
            cell.rtfLength = static_cast<unsigned char>(std::min(piece.rtf.size(), Cell::RtfRoom));
            std::memcpy(cell.text, piece.text.data(), cell.textLength);
            std::memcpy(cell.rtf, piece.rtf.data(), cell.rtfLength);
            std::memcpy(&narrow_.text[slot], cell.text, sizeof narrow_.text[slot]);
            std::memcpy(&narrow_.rtf[slot], cell.rtf, sizeof narrow_.rtf[slot]);
        }
        const bool narrow = std::all_of(cells_.begin() + 1, cells_.end(), [](const Cell& c) {
            return c.textLength == Narrow::TextStep && c.rtfLength == Narrow::RtfStep;
        });
        narrowMoons_ = narrow ? moons : 0;
        for (std::size_t first = 1; first <= 8; ++first) {
            for (std::size_t second = 1; second <= 8; ++second) {
                const std::size_t pair = 9 * first + second;
                std::memcpy(&narrow_.pairText[pair], &narrow_.text[first], Narrow::TextStep);
                std::memcpy(reinterpret_cast<char*>(&narrow_.pairText[pair]) + Narrow::TextStep, &narrow_.text[second],
                            Narrow::TextStep);
                std::memcpy(narrow_.pairRtf[pair].bytes, &narrow_.rtf[first], Narrow::RtfStep);
                std::memcpy(narrow_.pairRtf[pair].bytes + Narrow::RtfStep, &narrow_.rtf[second], Narrow::RtfStep);
            }
        }
        if (moons > 0)
            slots_.reset(new unsigned char[static_cast<std::size_t>(moons) * Stride]);
        for (int i = 1; i <= moons; ++i)
            phaseDays_.push_back(LayOut(state.Moons[i], slots_.get() + static_cast<std::size_t>(i - 1) * Stride));
    }

    // Room each day: a cell for each moon.
    std::size_t TextRoom() const { return Cell::TextRoom * phaseDays_.size(); }
    std::size_t RtfRoom() const { return Cell::RtfRoom * phaseDays_.size(); }

    // Writes the symbols of day `day` (from 0) at the cursor and returns the cursor after them.
    [[gnu::always_inline]] Cursor Write(Cursor at, std::size_t day) const
    {
        const unsigned char* slot = slots_.get() + day;
        switch (narrowMoons_) {
        case 1:
            return WriteNarrow<1>(at, slot, narrow_);
        case 2:
            return WriteNarrow<2>(at, slot, narrow_);
        case 3:
            return WriteNarrow<3>(at, slot, narrow_);
        case 4:
            return WriteNarrow<4>(at, slot, narrow_);
        case 5:
            return WriteNarrow<5>(at, slot, narrow_);
        case 6:
            return WriteNarrow<6>(at, slot, narrow_);
        case 7:
            return WriteNarrow<7>(at, slot, narrow_);
        case 8:
            return WriteNarrow<8>(at, slot, narrow_);
        case 9:
            return WriteNarrow<9>(at, slot, narrow_);
        case 10:
            return WriteNarrow<10>(at, slot, narrow_);
        default:
            break;
        }
        // In locals: the bytes written through the cursor might otherwise be this object's, for the compiler.
        const std::size_t moons = phaseDays_.size();
        const Cell* const cells = cells_.data();
        for (std::size_t m = 0; m < moons; ++m, slot += Stride) {
            const Cell& cell = cells[*slot];
            std::memcpy(at.text, cell.text, sizeof cell.text);
            std::memcpy(at.rtf, cell.rtf, sizeof cell.rtf);
            at.text += cell.textLength;
            at.rtf += cell.rtfLength;
        }
        return at;
    }

    // Each moon's phase day, where the year leaves it.
    void StoreIn(Module1& state) const
    {
        for (std::size_t i = 0; i < phaseDays_.size(); ++i)
            state.Moons[i + 1].PhaseDay = static_cast<std::int16_t>(phaseDays_[i]);
    }

private:
    // From one moon's slots to the next: more than the longest year, and a cache line more than a power of two,
    // so that the moons' slots of one day fall into different cache sets. A constant, so that each moon's slot
    // lies at an offset from the first that the compiler knows.
    static constexpr std::size_t Stride = 32768 + 64;
    static_assert(Stride > std::numeric_limits<std::int16_t>::max(), "days per year are a 16-bit number");

    // The cells when every symbol is one byte spelled as itself (the letters of the symbol font): two bytes of
    // text and six of RTF, each moon's at a fixed place in the line, and two moons' side by side.
    struct Narrow
    {
        static constexpr std::size_t TextStep = 2;
        static constexpr std::size_t RtfStep = 6;
        std::uint16_t text[9] = {};
        std::uint64_t rtf[9] = {}; // six bytes and two spare, which what follows writes over
        // By 9 × the first moon's slot + the second's.
        std::uint32_t pairText[81] = {};
        struct PairRtf
        {
            char bytes[16] = {}; // twelve bytes and four spare, which what follows writes over
        };
        PairRtf pairRtf[81] = {};
    };

    template <std::size_t Moons>
    [[gnu::always_inline]] static Cursor WriteNarrow(Cursor at, const unsigned char* slot, const Narrow& cells)
    {
        WriteNarrowPairs(at.text, at.rtf, slot, cells, std::make_index_sequence<Moons / 2>{});
        if constexpr (Moons % 2 == 1) {
            // The last moon alone, over the spare bytes of the pair before it.
            constexpr std::size_t m = Moons - 1;
            const std::size_t last = slot[m * Stride];
            std::memcpy(at.text + m * Narrow::TextStep, &cells.text[last], sizeof cells.text[0]);
            std::memcpy(at.rtf + m * Narrow::RtfStep, &cells.rtf[last], sizeof cells.rtf[0]);
        }
        at.text += Moons * Narrow::TextStep;
        at.rtf += Moons * Narrow::RtfStep;
        return at;
    }
    // Pair by pair, in order, so that each pair's RTF writes over the spare bytes of the one before. The slots
    // are read before anything is written, since the bytes written might be them, for the compiler.
    template <std::size_t... P>
    [[gnu::always_inline]] static void WriteNarrowPairs(char* text, char* rtf, const unsigned char* slot,
                                                        const Narrow& cells, std::index_sequence<P...>)
    {
        constexpr std::size_t Text = 2 * Narrow::TextStep;
        constexpr std::size_t Rtf = 2 * Narrow::RtfStep;
        [[maybe_unused]] const std::size_t pairs[] = {9u * slot[2 * P * Stride] + slot[(2 * P + 1) * Stride]..., 0};
        ((std::memcpy(text + P * Text, &cells.pairText[pairs[P]], sizeof cells.pairText[0]),
          std::memcpy(rtf + P * Rtf, &cells.pairRtf[pairs[P]], sizeof cells.pairRtf[0])),
         ...);
    }

    // Lays out the moon's slot for each day of the year at `out`; returns its phase day after the year.
    int LayOut(const MoonInfo& moon, unsigned char* out) const
    {
        const int cycle = std::max<int>(1, moon.DaysBetweenFull);
        auto next = [cycle](int p) { return p >= cycle ? 1 : p + 1; };
        int p = moon.PhaseDay;
        std::size_t d = 0;
        // A moon set to start outside its cycle comes into it day by day, or not within the year.
        for (; d < days_ && (p < 1 || p > cycle); ++d, p = next(p))
            out[d] = static_cast<unsigned char>(PhaseSlot(p, cycle));
        // One cycle from phase day p on, then copies of it.
        const std::size_t first = d;
        const std::size_t period = std::min(days_ - first, static_cast<std::size_t>(cycle));
        for (; d < first + period; ++d, p = next(p))
            out[d] = static_cast<unsigned char>(PhaseSlot(p, cycle));
        for (std::size_t copied = period; d < days_; d += copied, copied *= 2)
            std::memcpy(out + d, out + first, std::min(copied, days_ - d));
        // Within the cycle p moves on one a day, starting again at 1 after the cycle's last day.
        const auto left = static_cast<long long>(days_ - first - period);
        return left == 0 ? p : static_cast<int>((p - 1 + left) % cycle) + 1;
    }

    std::size_t days_;
    std::array<Cell, 9> cells_{}; // by slot
    Narrow narrow_;
    int narrowMoons_ = 0; // the number of moons when their cells are narrow, else 0
    std::unique_ptr<unsigned char[]> slots_; // moon by moon (Stride apart), day by day
    std::vector<int> phaseDays_;
};

// A day number as its digits, as they lie in memory (first digit first), counted up in place.
class DayNumber
{
public:
    explicit DayNumber(unsigned value) { Set(value); }

    void Set(unsigned value)
    {
        value = std::min(value, 99999999u);
        length_ = 1;
        for (unsigned rest = value / 10; rest != 0; rest /= 10)
            ++length_;
        bytes_ = 0;
        for (std::size_t k = length_; k-- > 0; value /= 10)
            bytes_ |= static_cast<std::uint64_t>('0' + value % 10) << Shift(k);
        FindLast();
    }
    void Increment()
    {
        // Mostly the last digit is not a 9.
        if ((bytes_ & lastDigit_) != lastNine_)
            bytes_ += lastOne_;
        else
            Carry();
    }
    Cursor Write(Cursor at) const { return CalendarDocument::PutPlain(at, bytes_, length_); }

private:
    [[gnu::noinline]] void Carry()
    {
        for (std::size_t k = length_; k-- > 0;) {
            if (((bytes_ >> Shift(k)) & 0xFF) != '9') {
                bytes_ += std::uint64_t{1} << Shift(k);
                return;
            }
            bytes_ -= std::uint64_t{9} << Shift(k); // a 9 becomes 0 and carries
        }
        if (length_ == 8) {
            Set(99999999u);
            return;
        }
        // All nines: a 1 before the zeros.
        ++length_;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        bytes_ = (bytes_ >> 8) | (std::uint64_t{'1'} << 56);
#else
        bytes_ = (bytes_ << 8) | '1';
#endif
        FindLast();
    }

    // Where the last digit lies in the word.
    void FindLast()
    {
        const unsigned shift = Shift(length_ - 1);
        lastDigit_ = std::uint64_t{0xFF} << shift;
        lastNine_ = std::uint64_t{'9'} << shift;
        lastOne_ = std::uint64_t{1} << shift;
    }

    // Where byte k of the digits lies in the word.
    static unsigned Shift(std::size_t k)
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return static_cast<unsigned>(8 * (7 - k));
#else
        return static_cast<unsigned>(8 * k);
#endif
    }

    std::uint64_t bytes_ = 0;
    std::size_t length_ = 1;
    std::uint64_t lastDigit_ = 0;
    std::uint64_t lastNine_ = 0;
    std::uint64_t lastOne_ = 0;
};

// A piece of at most eight bytes of text and eight of RTF (a tab), kept as two words so that it is written in two
// moves. Eight bytes of room each.
struct Word
{
    explicit Word(const Piece& piece)
        : textLength(std::min<std::size_t>(piece.text.size(), sizeof text))
        , rtfLength(std::min<std::size_t>(piece.rtf.size(), sizeof rtf))
    {
        std::memcpy(&text, piece.text.data(), textLength);
        std::memcpy(&rtf, piece.rtf.data(), rtfLength);
    }
    Cursor WriteAt(Cursor at) const { return CalendarDocument::PutWords(at, text, textLength, rtf, rtfLength); }

    std::uint64_t text = 0;
    std::uint64_t rtf = 0;
    std::size_t textLength;
    std::size_t rtfLength;
};

// Writes spelled text into the document through a cursor, opened when text comes and reopened when its room
// runs short; a piece that does not stand alone goes in as plain text, with the cursor closed.
class DayWriter
{
public:
    explicit DayWriter(CalendarDocument& document)
        : document_(document)
    { }
    ~DayWriter() { Close(); }

    // The cursor, with room for `text` more bytes of text and `rtf` of RTF; MoveTo takes it where writing stopped.
    // (Kept in the caller's hands meanwhile, so that it is not reloaded after each byte written through it.)
    Cursor At(std::size_t text, std::size_t rtf)
    {
        if (!open_ || static_cast<std::size_t>(textEnd_ - at_.text) < text
            || static_cast<std::size_t>(rtfEnd_ - at_.rtf) < rtf)
            Reopen(text, rtf);
        return at_;
    }
    void MoveTo(Cursor at) { at_ = at; }
    // How many times `text` bytes of text and `rtf` of RTF fit in the open cursor's room.
    std::size_t Holds(std::size_t text, std::size_t rtf) const
    {
        if (!open_)
            return 0;
        return std::min(static_cast<std::size_t>(textEnd_ - at_.text) / text,
                        static_cast<std::size_t>(rtfEnd_ - at_.rtf) / rtf);
    }
    void AddLineEnds(std::size_t n) { lineEnds_ += n; }
    void Put(const Piece& piece)
    {
        if (piece.standsAlone) {
            at_ = CalendarDocument::Put(At(piece.text.size(), piece.rtf.size()), piece);
            lineEnds_ += piece.lineEnds;
        } else {
            Close();
            document_.AppendText(piece.text);
        }
    }
    void Close()
    {
        if (!open_)
            return;
        document_.Close(at_, lineEnds_);
        lineEnds_ = 0;
        open_ = false;
    }

    static constexpr std::size_t Room = 16 * 1024; // of text
    static constexpr std::size_t RtfRoom = 4 * Room;
    static constexpr std::size_t RunRoom = CalendarDocument::CursorRuns(RtfRoom);

private:
    [[gnu::noinline]] void Reopen(std::size_t text, std::size_t rtf)
    {
        Close();
        const std::size_t textRoom = std::max(Room, 4 * text);
        const std::size_t rtfRoom = std::max(RtfRoom, 4 * rtf);
        at_ = document_.Open(textRoom, rtfRoom);
        textEnd_ = at_.text + textRoom;
        rtfEnd_ = at_.rtf + rtfRoom;
        open_ = true;
    }

    CalendarDocument& document_;
    bool open_ = false;
    Cursor at_{};
    const char* textEnd_ = nullptr; // the end of the cursor's room
    const char* rtfEnd_ = nullptr;
    std::size_t lineEnds_ = 0;
};

// The pieces of a name list, spelled when first used: the list's entries, or generated names where it has none,
// with text before and after each (which may depend on the position). Positions 1..dense are kept in a table,
// others in a map.
class NamePieces
{
public:
    using Around = std::function<std::string(long long position, std::string name)>;
    NamePieces(const std::vector<std::string>& list, const char* word, Around around, std::size_t dense)
        : list_(list)
        , word_(word)
        , around_(std::move(around))
        , dense_(dense + 1)
        , spelled_(dense + 1, 0)
    { }

    const Piece& At(long long position)
    {
        if (position >= 1 && static_cast<unsigned long long>(position) < dense_.size()
            && spelled_[static_cast<std::size_t>(position)])
            return dense_[static_cast<std::size_t>(position)];
        return First(position);
    }

private:
    // A position asked for the first time, or one beyond the table.
    [[gnu::noinline]] const Piece& First(long long position)
    {
        if (position >= 1 && static_cast<unsigned long long>(position) < dense_.size()) {
            const auto i = static_cast<std::size_t>(position);
            dense_[i] = Spell(position);
            spelled_[i] = 1;
            return dense_[i];
        }
        auto [it, added] = others_.try_emplace(position);
        if (added)
            it->second = Spell(position);
        return it->second;
    }

    Piece Spell(long long position) const
    {
        return CalendarDocument::Spell(around_(position, Name(list_, position, word_)));
    }

    const std::vector<std::string>& list_;
    const char* word_;
    Around around_;
    std::vector<Piece> dense_;
    std::vector<unsigned char> spelled_;
    std::unordered_map<long long, Piece> others_;
};

} // namespace

std::vector<double> CalendarTabStops(int moons, bool dayOfTheYear)
{
    // The day numbers, one stop per moon 0.6 inch apart, and the weekday's stop 1.6 inches beyond.
    const double firstMoonBase = dayOfTheYear ? 1.0 : 0.6;
    std::vector<double> stops{0.6};
    if (dayOfTheYear)
        stops.push_back(1.0);
    for (int i = 1; i <= moons; ++i)
        stops.push_back(firstMoonBase + 0.6 * i);
    stops.push_back(firstMoonBase + 1.6 + 0.6 * moons);
    return stops;
}

std::vector<long long> SeasonStarts(const CalendarDefinition& definition, const Module1& state, int daysPerYear)
{
    double divisor = ReadNumber(definition.EnterNumbers[SeasonCountField]);
    int seasons = RoundClamped16(divisor);
    if (seasons <= 0)
        return {};
    std::vector<long long> starts(static_cast<std::size_t>(seasons) + 1, 0);
    long long length = static_cast<long long>(RoundHalfEven(daysPerYear / divisor));
    long long monthsBefore = RoundClamped16(ReadNumber(definition.SeasonMonth) - 1.0);
    long long h = RoundClamped16(ReadNumber(definition.SeasonDay));
    if (h != 0)
        h = DaysBefore(state, monthsBefore + 1, h + 1);
    for (int s = 1; s <= seasons; ++s) {
        starts[static_cast<std::size_t>(s)] = h;
        h += length;
        if (h > daysPerYear)
            h -= daysPerYear;
    }
    return starts;
}

std::optional<std::string> GenerateCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                            Module1& state, const MoonPrompt& prompt)
{
    if (auto refusal = CheckDefinition(definition))
        return refusal;
    const double daysPerYearRead = ReadNumber(definition.DaysPerYear);
    const int daysPerYear = *RoundTo16(daysPerYearRead);
    const double daysPerWeek = ReadNumber(definition.EnterNumbers[DaysPerWeekField]);
    const bool symbolFont = definition.ckb_moon_phases;
    const bool dayOfTheYear = definition.DayOfTheYear;
    const auto& dayNames = definition.List1[DayNames];
    const auto& monthNames = definition.List1[MonthNames];
    const auto& seasonNames = definition.List1[SeasonNames];
    const int moons = static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons));

    // Document set-up, year name and phase key.
    document.SetTabStops(CalendarTabStops(moons, dayOfTheYear));
    document.SetFontName(Arial);
    document.SetFontSize(18);
    document.ClearText();
    if (!definition.Text6.empty()) {
        document.AppendText(definition.Text6);
        document.AppendText(LineEnd);
    }
    if (symbolFont) {
        document.AppendText("Moon Phases Key (new to full to new again): \r\n");
        document.SetFontName(MoonPhasesFont);
        document.AppendText("0 C G J @ Q T X 0");
        document.SetFontName(Arial);
        document.AppendText("\r\n\r\n");
    } else {
        document.AppendText("Moon Phases Key (new to full to new again):\r\n - ( (] (]+ (+) +[) [) ) - \r\n\r\n");
    }

    for (int i = 1; i <= moons; ++i)
        PrepareMoon(state, i, definition.List1[MoonNames], prompt);

    // Seasons in the order of their start days, so that each day finds its notes at the front.
    std::vector<long long> starts = SeasonStarts(definition, state, daysPerYear);
    std::vector<std::pair<long long, int>> seasonOrder;
    for (std::size_t s = 1; s < starts.size(); ++s)
        if (starts[s] >= 1 && starts[s] <= daysPerYear)
            seasonOrder.emplace_back(starts[s], static_cast<int>(s));
    std::sort(seasonOrder.begin(), seasonOrder.end());
    std::size_t nextSeason = 0;
    long long nextNoteDay = seasonOrder.empty() ? 0 : seasonOrder.front().first; // 0: none left

    const std::size_t textEstimate = TextEstimate(definition, daysPerYear, moons, seasonOrder.size(), daysPerWeek);
    // About twice as much RTF: each tab is five bytes, each day's symbols two font switches. The cursor makes
    // room ahead for as many runs as its RTF could switch fonts.
    document.Reserve(textEstimate + DayWriter::Room,
                     2 * textEstimate + (symbolFont ? 8 * static_cast<std::size_t>(daysPerYear) : 0)
                         + DayWriter::RtfRoom,
                     (symbolFont ? 2 * static_cast<std::size_t>(daysPerYear) + 8 : 8) + DayWriter::RunRoom);

    // The months that exist; days beyond their sum stay in the last of them.
    const int lastMonth = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    long long weekPosition = RoundClamped16(ReadNumber(definition.FirstWeekDay));
    long long dayOfMonth = 1;
    DayNumber dayNumber(1);
    DayNumber dayOfMonthNumber(1);
    int month = 1;
    long long monthLength = state.DaysInMonth[1];
    PhaseColumns columns(state, moons, symbolFont, daysPerYear);

    // The day lines are written spelled: each name, symbol and line end is spelled once, then copied. A day's
    // weekday ends its line, and the week's blank line follows the position that ends a week.
    const std::string lineEndText(LineEnd);
    const Piece lineEnd = CalendarDocument::Spell(LineEnd);
    const Word tabWord(CalendarDocument::Spell("\t"));
    const long long weekEnd = WeekEnd(daysPerWeek);
    auto endsWeek = [weekEnd](long long position) { return position >= weekEnd; };
    const bool blankWeeks = definition.BlankBetweenWeeks;
    const auto week = static_cast<std::size_t>(std::clamp(std::floor(daysPerWeek), 1.0, 32768.0));
    const std::size_t weekTable = std::min<std::size_t>(week, static_cast<std::size_t>(daysPerYear));
    NamePieces weekdays(
        dayNames, "Weekday", [](long long, std::string name) { return name; }, weekTable);
    NamePieces weekdayLines(
        dayNames, "Weekday",
        [&](long long position, std::string name) {
            return name + lineEndText + (blankWeeks && endsWeek(position) ? lineEndText : std::string());
        },
        weekTable);
    NamePieces headings(
        monthNames, "Month", [&](long long, std::string name) { return name + lineEndText; },
        static_cast<std::size_t>(lastMonth));
    NamePieces notes(
        seasonNames, "Season", [](long long, std::string name) { return "\tFirst Day Of " + name; }, 0);

    // Room for a usual day: the two numbers and their tabs (eight bytes each, as words), the symbols with their
    // font switches, and a short weekday line; other pieces make room for themselves.
    const std::size_t numbersText = 2 * (8 + 8) + columns.TextRoom() + Piece::ShortText;
    const std::size_t numbersRtf = 2 * (8 + 8) + 2 * CalendarDocument::SwitchRoom + columns.RtfRoom() + Piece::ShortRtf;
    DayWriter writer(document);
    writer.Put(headings.At(1));

    // In the symbol font each day's symbols switch to it and back to Arial, which is in force when a day begins.
    const bool switchFonts = moons > 0 && symbolFont;
    const std::size_t arialFont = document.FontNumber(Arial);
    // (Without symbols to switch to, toSymbols is not used: a switch to Arial, so as not to add a font.)
    const CalendarDocument::FontSwitch toSymbols
        = document.SwitchTo(switchFonts ? document.FontNumber(MoonPhasesFont) : arialFont);
    const CalendarDocument::FontSwitch toArial = document.SwitchTo(arialFont);
    // The usual day goes in through a cursor held here, its room checked once for as many days as it holds;
    // anything else goes through the writer, which the cursor is handed back to first.
    Cursor at{};
    bool holding = false;
    std::size_t daysOfRoom = 0;
    std::size_t lineEnds = 0;
    auto handBack = [&] {
        writer.MoveTo(at);
        writer.AddLineEnds(lineEnds);
        lineEnds = 0;
        daysOfRoom = 0;
        holding = false;
    };
    for (int d = 1; d <= daysPerYear; ++d) {
        if (daysOfRoom == 0) {
            if (holding)
                handBack();
            at = writer.At(numbersText, numbersRtf);
            daysOfRoom = writer.Holds(numbersText, numbersRtf);
            holding = true;
        }
        --daysOfRoom;
        CalendarDocument::PrefetchAhead(at);
        if (dayOfTheYear)
            at = tabWord.WriteAt(dayNumber.Write(at));
        at = tabWord.WriteAt(dayOfMonthNumber.Write(at));
        if (switchFonts) {
            at = CalendarDocument::SwitchFont(at, toSymbols);
            at = columns.Write(at, static_cast<std::size_t>(d - 1));
            at = CalendarDocument::SwitchFont(at, toArial);
        } else if (moons > 0) {
            at = columns.Write(at, static_cast<std::size_t>(d - 1));
        }
        if (d != nextNoteDay) {
            const Piece& weekdayLine = weekdayLines.At(weekPosition);
            if (weekdayLine.isShort && weekdayLine.standsAlone) {
                // The usual day: its line ends within the room taken for it.
                at = CalendarDocument::Put(at, weekdayLine);
                lineEnds += weekdayLine.lineEnds;
            } else {
                handBack();
                writer.Put(weekdayLine);
            }
        } else {
            handBack();
            writer.Put(weekdays.At(weekPosition));
            for (; nextSeason < seasonOrder.size() && seasonOrder[nextSeason].first == d; ++nextSeason)
                writer.Put(notes.At(seasonOrder[nextSeason].second));
            nextNoteDay = nextSeason < seasonOrder.size() ? seasonOrder[nextSeason].first : 0;
            writer.Put(lineEnd);
            if (blankWeeks && endsWeek(weekPosition))
                writer.Put(lineEnd);
        }
        weekPosition = endsWeek(weekPosition) ? 1 : weekPosition + 1;
        ++dayOfMonth;
        dayOfMonthNumber.Increment();
        dayNumber.Increment();
        if (dayOfMonth > monthLength && d < daysPerYearRead && month < lastMonth) {
            ++month;
            monthLength = state.DaysInMonth[month];
            dayOfMonth = 1;
            dayOfMonthNumber.Set(1);
            if (holding)
                handBack();
            if (definition.BlankBeforeMonth)
                writer.Put(lineEnd);
            writer.Put(headings.At(month));
        }
    }
    if (holding)
        handBack();
    writer.Close();
    columns.StoreIn(state);
    return std::nullopt;
}

} // namespace tellurim
