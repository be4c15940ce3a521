#pragma once

#include "core/generator/BoundsCheck.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/PhaseColumns.h"
#include "core/model/CalendarDefinition.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tellurim {

// Writes a calendar's month headings and day lines at the end of its document, in the document's current format
// (the moons' symbols in "Moon Phases" when the definition asks for that font). Fast: each name is checked as
// UTF-8 once and then copied, the day numbers count up as digits, the moons' symbols come from PhaseColumns, and a
// day line goes into the text in one stretch of room made for it, with its font changes.
class DayLines
{
public:
    // For a year of `days` days with `notes` season notes, its phases laid out in `phases`.
    DayLines(CalendarDocument& document, const CalendarDefinition& definition, const PhaseColumns& phases, int days,
             std::size_t notes);
    ~DayLines();
    DayLines(const DayLines&) = delete;
    DayLines& operator=(const DayLines&) = delete;

    // The month's name on a line of its own, kept on one page with the line after it.
    void Heading(int month);
    // The start of day `day`'s line: the day of the year (in the day-of-year layout) and the day of the month, each
    // with a tab; each moon's symbol with a tab; the weekday's name.
    void Day(int day, long long dayOfMonth, long long weekPosition);
    // A tab and "First Day Of " the season's name.
    void Note(int season);
    // The end of the line.
    void EndLine() { PutLineEnd(); }
    // An empty line.
    void BlankLine() { PutLineEnd(); }

private:
    // A name made valid UTF-8, kept with ShortName spare bytes after it, so that a short one is copied in one move.
    struct Name
    {
        static constexpr std::size_t ShortName = 16;
        explicit Name(const std::string& text);
        std::string bytes; // the name, then ShortName zero bytes
        std::size_t length;
        std::size_t lineEnds; // its CRs
    };
    // The names of one list by position (from 1), with text before and after each, made when first asked for: the
    // list's entry, or a generated name where the list has none.
    class Names
    {
    public:
        Names(const std::vector<std::string>& list, const char* word, std::string before, std::string after,
              std::size_t positions);
        const Name& At(long long position)
        {
            const auto i = static_cast<unsigned long long>(position - 1);
            return i < made_.size() && madeAt_[i] ? made_[i] : First(position);
        }

    private:
        const Name& First(long long position);
        Name Make(long long position) const;
        const std::vector<std::string>& list_;
        const char* word_;
        std::string before_;
        std::string after_;
        std::vector<Name> made_; // positions 1..made_.size() once asked for
        std::vector<unsigned char> madeAt_;
        std::unordered_map<long long, Name> others_;
    };
    // A day number as its digits, counted on in place from one day to the next.
    struct Digits
    {
        // Writes the digits of `value` at `out` (eight bytes of room) and returns their end.
        char* Put(long long value, char* out)
        {
            if (value != next)
                Set(value);
            std::memcpy(out, digits, sizeof digits);
            const std::size_t written = length;
            // Counted on for the next day now, so that these single-byte writes are done with when the digits are
            // next read as a whole.
            if (digits[length - 1] != '9')
                ++digits[length - 1];
            else
                Carry();
            next = value + 1;
            return out + written;
        }
        void Set(long long value);
        void Carry();

        long long next = -1; // the value the digits hold
        char digits[8] = {};
        std::size_t length = 1;
    };
    // A phase symbol and its tab, by phase slot.
    struct Cell
    {
        char text[8] = {};
        std::size_t length = 0;
    };

    // Room for `bytes` bytes at the end of the text, in the text's format.
    char* Begin(std::size_t bytes)
    {
        if (!started_)
            StartText();
        char* at = document_.text_.Room(bytes);
        end_ = at + bytes;
        return at;
    }
    void End(char* at) { document_.text_.Commit(at); }
    void PutLineEnd()
    {
        char* at = Begin(2);
        ExpectRoom(at, 2, end_);
        at[0] = '\r';
        at[1] = '\n';
        End(at + 2);
        ++document_.lineEnds_;
    }
    void StartText();
    // A run of font `font` from `at` in the room made last.
    void SwitchFont(const char* at, std::size_t font)
    {
        // Field by field into the new run, which is then not read back as a whole while its parts are being written.
        CalendarDocument::Run& run = document_.runs_.emplace_back();
        run.begin = static_cast<std::size_t>(at - document_.text_.Data());
        run.font = static_cast<std::uint32_t>(font);
        run.size = document_.currentSize_;
    }
    void Put(const Name& name);
    static char* Copy(char* at, const char* end, const Name& name);

    CalendarDocument& document_;
    const PhaseColumns& phases_;
    const bool dayOfTheYear_;
    const bool symbolFont_; // the moons' symbols in their own font
    const std::size_t textFont_;
    const std::size_t symbolsFont_;
    std::array<Cell, 9> cells_{};
    std::size_t cellWidth_ = 0; // of every cell when they are all as wide, else 0
    std::size_t dayRoom_; // of a day line but for its weekday
    Digits dayOfYear_;
    Digits dayOfMonth_;
    Names weekdays_;
    Names headings_;
    Names notes_;
    char* end_ = nullptr; // of the room made last
    bool started_ = false; // whether the text's format has its run
};

} // namespace tellurim
