#pragma once

#include "core/generator/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

struct PageSetup;

// The calendar as text appended at the end, each character carrying a font name and a size in points,
// with one list of tab stops (inches from the left edge) shared by every paragraph. CR LF ends a
// paragraph; a tab moves to the next stop. The text is UTF-8: appended text that is not valid UTF-8 has
// each bad byte replaced by U+FFFD, so what the document holds is always what its RTF form carries. The RTF
// form is kept as the text grows, so that ToRtf only puts a header before it.
class CalendarDocument
{
public:
    // A stretch of text in one format.
    struct Span
    {
        std::string_view text;
        const std::string& fontName;
        double size;
    };

    CalendarDocument();

    void SetTabStops(std::vector<double> inches);
    void SetFontName(const std::string& name);
    // The number of a font in Fonts(), added there when new; SetFont(number) is SetFontName(its name).
    std::size_t FontNumber(const std::string& name);
    void SetFont(std::size_t number);
    void SetFontSize(double points);
    void ClearText();
    void AppendText(std::string_view text);
    std::string ToRtf() const;
    // The RTF form with a page set-up in its header.
    std::string ToRtf(const PageSetup& page) const;

    // Room for this many bytes of text, of its RTF form and of format changes, so that a large document is
    // built without moving what it already holds (a cursor's room counts). Only a hint.
    void Reserve(std::size_t textBytes, std::size_t rtfBytes, std::size_t formatChanges);

    std::string_view Text() const { return text_.View(); }
    const std::vector<double>& TabStops() const { return tabStops_; }
    // Calls visit(Span) for each stretch of text in one format, in document order.
    template <typename Visit> void ForEachSpan(Visit&& visit) const;

    // A tab stop in 1/1440 inch, as the RTF form writes it.
    static long TabStopTwips(double inches);

    // Where a format begins: from byte `begin` of the text on, font `font` of Fonts() at `size` points.
    // Sixteen bytes: a calendar with moon symbols has two runs a day.
    struct Run
    {
        Run() { } // left unset: room for runs is made ahead and written over
        Run(std::size_t at, std::uint32_t fontNumber, float points)
            : begin(at)
            , font(fontNumber)
            , size(points)
        { }
        std::size_t begin;
        std::uint32_t font;
        float size;
    };
    const std::vector<Run>& Runs() const { return runs_; }
    const std::vector<std::string>& Fonts() const { return fonts_; }
    // The CRs of the text, each at most one paragraph end.
    std::size_t LineEnds() const { return lineEnds_; }

    // The text so far in RTF, as the body of the RTF form: each run's font switch, where text follows it, and
    // the text spelled as RtfSpelling.h says. A CR at the very end of the text is not in it yet, since it is
    // a paragraph end only if an LF follows: PendingCr() says so.
    std::string_view RtfBody() const { return rtf_.View(); }
    bool PendingCr() const { return pendingCr_; }

    // Text spelled once and appended many times, straight into the text and its RTF form at once.
    struct Piece
    {
        std::string text; // valid UTF-8
        std::string rtf; // its spelling
        std::size_t lineEnds = 0; // its CRs
        // Whether the spelling holds wherever the piece goes: it neither starts with an LF nor ends with a
        // CR, which may meet to make a paragraph end. A piece that does not is appended with AppendText.
        bool standsAlone = true;
        // The text and its spelling again in fixed room when they fit, so that Put copies them in one move.
        static constexpr std::size_t ShortText = 16;
        static constexpr std::size_t ShortRtf = 32;
        bool isShort = false;
        char shortText[ShortText] = {};
        char shortRtf[ShortRtf] = {};
    };
    static Piece Spell(std::string_view text);

    // Where text, its RTF form and its runs are written, between Open and Close. Nothing else may change the
    // document meanwhile, and text must follow Open and each font change.
    struct Cursor
    {
        char* text;
        char* rtf;
        Run* runs; // where the next font switch's run goes
        const char* textBegin; // the first byte of the document's text, where run positions count from
    };
    // Room for `textBytes` of text and `rtfBytes` of RTF (SwitchRoom of it for each font change), in the
    // current format. What is written must not start with an LF.
    Cursor Open(std::size_t textBytes, std::size_t rtfBytes);
    static constexpr std::size_t SwitchRoom = 16; // "\\f", the font's number (fewer than 14 digits), a space
    // The runs a cursor with `rtfBytes` of room makes room for: one for each switch, which writes at least four
    // bytes of RTF ("\\fN "). Format changes to reserve for a cursor.
    static constexpr std::size_t CursorRuns(std::size_t rtfBytes) { return rtfBytes / 4 + 1; }
    // Room beyond what a cursor asks for, for the fixed-size copies.
    static constexpr std::size_t CursorSpare = 64;
    // Writes a piece that stands alone.
    static Cursor Put(Cursor at, const Piece& piece)
    {
        if (piece.isShort) {
            std::memcpy(at.text, piece.shortText, Piece::ShortText);
            std::memcpy(at.rtf, piece.shortRtf, Piece::ShortRtf);
        } else {
            std::memcpy(at.text, piece.text.data(), piece.text.size());
            std::memcpy(at.rtf, piece.rtf.data(), piece.rtf.size());
        }
        return {at.text + piece.text.size(), at.rtf + piece.rtf.size(), at.runs, at.textBegin};
    }
    // Writes up to eight bytes of text and up to eight of its spelling, each given as it lies in memory; eight
    // bytes of room each.
    static Cursor PutWords(Cursor at, std::uint64_t text, std::size_t textLength, std::uint64_t rtf,
                           std::size_t rtfLength)
    {
        std::memcpy(at.text, &text, 8);
        std::memcpy(at.rtf, &rtf, 8);
        return {at.text + textLength, at.rtf + rtfLength, at.runs, at.textBegin};
    }
    // Writes up to eight bytes that RTF spells as themselves (digits, letters, spaces), given as they lie in
    // memory; eight bytes of room.
    static Cursor PutPlain(Cursor at, std::uint64_t bytes, std::size_t length)
    {
        return PutWords(at, bytes, length, bytes, length);
    }
    // A change of font made ready once: the run it starts and its control words. It carries the size in force
    // when it is made, which must still be in force where it is used.
    struct FontSwitch
    {
        Run run{0, 0, 0.0f};
        char bytes[SwitchRoom] = {};
        unsigned char length = 0;
    };
    // For font `font`, a number that FontNumber gave.
    FontSwitch SwitchTo(std::size_t font) const;
    // Changes to the switch's font at the cursor: a new run and the control words. The font must be another
    // than the one in force there.
    static Cursor SwitchFont(Cursor at, const FontSwitch& to)
    {
        Run run = to.run;
        run.begin = static_cast<std::size_t>(at.text - at.textBegin);
        *at.runs = run;
        std::memcpy(at.rtf, to.bytes, sizeof to.bytes);
        return {at.text, at.rtf + to.length, at.runs + 1, at.textBegin};
    }
    // Asks for the memory that text, RTF and runs written a few kilobytes further on will go to, so that the
    // writing does not wait for it then: once for every line of text or so.
    static void PrefetchAhead(Cursor at)
    {
#if defined(__GNUC__)
        // As addresses, since they may lie beyond the room; fetching ahead never faults.
        const auto ahead = [](const void* from, std::size_t bytes) {
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(from) + bytes), 1);
        };
        ahead(at.text, 2048);
        ahead(at.rtf, 4096);
        ahead(at.rtf, 4096 + 64);
        ahead(at.runs, 1024);
#else
        static_cast<void>(at);
#endif
    }
    // Takes what was written up to `end`, which holds `lineEnds` CRs.
    void Close(Cursor end, std::size_t lineEnds);

private:
    void StartRun();
    void SpellFrom(std::size_t start);
    void WriteFormat();

    ByteBuffer text_;
    ByteBuffer rtf_;
    std::vector<Run> runs_;
    std::vector<double> tabStops_;
    std::vector<std::string> fonts_;
    std::size_t lineEnds_ = 0; // CR bytes, each at most one paragraph end
    std::size_t currentFont_ = 0;
    float currentSize_ = 18.0f;
    // The format that the RTF body last switched to, none at first.
    std::size_t writtenFont_ = SIZE_MAX;
    float writtenSize_ = -1.0f;
    bool pendingCr_ = false; // the text ends with a CR that the RTF body does not hold yet
};

template <typename Visit> void CalendarDocument::ForEachSpan(Visit&& visit) const
{
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].begin : text_.Size();
        std::string_view piece(text_.Data() + runs_[i].begin, end - runs_[i].begin);
        visit(Span{piece, fonts_[runs_[i].font], runs_[i].size});
    }
}

} // namespace tellurim
