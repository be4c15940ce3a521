#include "core/generator/RtfWriter.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfSpelling.h"

#include "core/generator/BoundsCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace tellurim {

void AppendParagraphProperties(std::string& out, const CalendarDocument& document)
{
    out += "\\pard";
    if (const long indent = CalendarDocument::TabStopTwips(document.HangingIndent()); indent != 0) {
        // Wrapped lines start at the indent; the first line starts back at the edge.
        out += "\\li";
        out += std::to_string(indent);
        out += "\\fi";
        out += std::to_string(-indent);
    }
    for (double stop : document.TabStops()) {
        out += "\\tx";
        out += std::to_string(CalendarDocument::TabStopTwips(stop));
    }
    out += ' ';
}

namespace {

std::string WriteRtfWith(const CalendarDocument& document, std::string_view body, std::string_view bodyRest,
                         const PageSetup* page)
{
    std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\uc1\n{\\fonttbl";
    const auto& fonts = document.Fonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        head += "{\\f";
        head += std::to_string(i);
        head += "\\fnil\\fcharset0 ";
        AppendRtfFontName(head, fonts[i]);
        head += ";}";
    }
    head += "}\n";
    if (page) {
        const std::pair<const char*, long> words[] = {
            {"\\paperw", page->paperWidth}, {"\\paperh", page->paperHeight}, {"\\margl", page->marginLeft},
            {"\\margr", page->marginRight}, {"\\margt", page->marginTop},    {"\\margb", page->marginBottom},
        };
        for (const auto& [word, value] : words) {
            head += word;
            head += std::to_string(value);
        }
        if (page->landscape)
            head += "\\landscape";
        head += "\n";
    }
    // The paragraph properties, once: they are the same for every paragraph of the document.
    AppendParagraphProperties(head, document);

    std::string rtf;
    rtf.reserve(head.size() + body.size() + bodyRest.size() + 1);
    rtf += head;
    rtf += body;
    rtf += bodyRest;
    rtf += '}';
    return rtf;
}

} // namespace

std::string WriteRtf(const CalendarDocument& document, std::string_view body, const PageSetup* page)
{
    return WriteRtfWith(document, body, {}, page);
}

std::string WriteRtf(const CalendarDocument& document, const RtfBodyParts& body, const PageSetup* page)
{
    return WriteRtfWith(document, body.first.View(), body.rest.View(), page);
}

namespace {

char* Put(char* o, const char* end, std::string_view words)
{
    ExpectRoom(o, words.size(), end);
    std::memcpy(o, words.data(), words.size());
    return o + words.size();
}

// The control words of a switch to a font at the size in force, made once for each font.
struct FontSwitch
{
    char bytes[24] = {}; // "\\f", at most twenty digits and a space
    std::size_t length = 0;
};

// A paragraph that keeps with the next begins with \keepn on top of the properties in force; after it, the properties
// of every paragraph again, unless the next one keeps too.
constexpr std::string_view KeepWords = "\\keepn ";

// Writes the body run by run, keeping what the RTF written so far has in force: the format, and whether \keepn is on.
class BodyWriter
{
public:
    // A writer that starts at the beginning of the body.
    explicit BodyWriter(const CalendarDocument& document)
        : text_(document.Text())
        , runs_(document.Runs())
        , kept_(document.KeptWithNext())
        , speller_(text_)
        , cut_(kept_.empty() ? SIZE_MAX : kept_.front())
    {
        for (std::size_t font = 0; font < document.Fonts().size(); ++font) {
            std::string words;
            AppendRtfFontSwitch(words, font, false, 0.0f);
            FontSwitch& to = switches_.emplace_back();
            to.length = std::min(words.size(), sizeof to.bytes);
            std::memcpy(to.bytes, words.data(), to.length);
        }
        AppendParagraphProperties(plainWords_, document);
    }

    // A writer that starts at byte `at`, a place where one can start (see NextStart), as one that wrote the text
    // before it would.
    BodyWriter(const CalendarDocument& document, std::size_t at)
        : BodyWriter(document)
    {
        // Checked in the sanitizer build only: finding the place again is work the writer need not do.
        if constexpr (CheckBounds)
            ExpectThat(at == 0 || NextStart(at) == at, "a writer starts where one can");
        pos_ = at;
        run_ = RunAt(at);
        // The format of the last run that had text of its own written before `at`.
        for (std::size_t run = run_ + 1; run-- > 0;) {
            if (FirstByte(run) < std::min(RunEnd(run), at)) {
                writtenFont_ = runs_[run].font;
                writtenSize_ = runs_[run].size;
                break;
            }
        }
        nextKept_ = static_cast<std::size_t>(std::upper_bound(kept_.begin(), kept_.end(), at) - kept_.begin());
        cut_ = nextKept_ < kept_.size() ? kept_[nextKept_] : SIZE_MAX;
    }

    // The first place at or after byte `from` (from 1) where a writer can start, or the text's size: the first byte
    // of a run or of a paragraph, where the RTF written before it leaves nothing in force but the format, since no
    // paragraph that keeps with the next begins at or reaches over it.
    std::size_t NextStart(std::size_t from) const
    {
        for (std::size_t at = std::max<std::size_t>(from, 1); at < text_.size();) {
            // The first byte at or after `at` where a run or a paragraph begins.
            const std::size_t nextRun = RunAt(at - 1) + 1;
            const std::size_t runStart = nextRun < runs_.size() ? FirstByte(nextRun) : SIZE_MAX;
            const std::size_t lineEnd = text_.find("\r\n", at - std::min<std::size_t>(at, 2));
            at = std::min(runStart, lineEnd == std::string_view::npos ? SIZE_MAX : lineEnd + 2);
            if (at >= text_.size())
                break;
            // There, unless the last paragraph that keeps with the next and begins at or before it reaches it; else
            // after that paragraph.
            const auto after = std::upper_bound(kept_.begin(), kept_.end(), at);
            if (after == kept_.begin())
                return at;
            const std::size_t keptEnd = ParagraphEnd(after[-1]);
            if (keptEnd == SIZE_MAX)
                break;
            if (after[-1] < at && keptEnd <= at)
                return at;
            at = keptEnd;
        }
        return text_.size();
    }

    // At most this many bytes for the text from byte `begin` to byte `end`.
    std::size_t Room(std::size_t begin, std::size_t end) const
    {
        const auto runsIn = std::upper_bound(runs_.begin(), runs_.end(), end,
                                             [](std::size_t at, const Run& run) { return at < run.begin; })
            - std::lower_bound(runs_.begin(), runs_.end(), begin,
                               [](const Run& run, std::size_t at) { return run.begin < at; });
        const auto keptIn
            = std::upper_bound(kept_.begin(), kept_.end(), end) - std::lower_bound(kept_.begin(), kept_.end(), begin);
        // The last run may take the LF of its last CR from the run after it; the run that `begin` lies in may switch.
        return RtfRoom(end - begin + 1) + static_cast<std::size_t>(runsIn + 1) * SizeSwitchRoom
            + static_cast<std::size_t>(keptIn) * (KeepWords.size() + plainWords_.size());
    }

    // Writes the text from where the writer stands up to byte `stop` (a place where a writer can start, or the text's
    // size) at `o`, with Room for it free up to `end`; returns the end of what was written.
    char* Write(char* o, const char* end, std::size_t stop)
    {
        for (; run_ < runs_.size() && runs_[run_].begin < stop; ++run_) {
            const std::size_t runEnd = std::min(RunEnd(run_), stop);
            // A run taken whole with the CR before it (a paragraph end's LF) has nothing left to write.
            if (pos_ < runEnd)
                o = WriteRun(o, end, runs_[run_], runEnd);
        }
        return o;
    }

private:
    using Run = CalendarDocument::Run;

    std::size_t RunEnd(std::size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].begin : text_.size(); }
    // The run that byte `at` lies in.
    std::size_t RunAt(std::size_t at) const
    {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), at,
                                            [](std::size_t byte, const Run& run) { return byte < run.begin; });
        return after == runs_.begin() ? 0 : static_cast<std::size_t>(after - runs_.begin()) - 1;
    }
    // Where the paragraph that byte `at` lies in ends, after its CR LF; SIZE_MAX for the last one without one.
    std::size_t ParagraphEnd(std::size_t at) const
    {
        const std::size_t lineEnd = text_.find("\r\n", at);
        return lineEnd == std::string_view::npos ? SIZE_MAX : lineEnd + 2;
    }
    // The first byte of run `run` that is its own: not the LF of a paragraph end whose CR ends the run before.
    std::size_t FirstByte(std::size_t run) const
    {
        const std::size_t begin = runs_[run].begin;
        const bool takenBefore = begin > 0 && begin < text_.size() && text_[begin - 1] == '\r' && text_[begin] == '\n';
        return begin + (takenBefore ? 1 : 0);
    }

    char* WriteRun(char* o, const char* end, const Run& run, std::size_t runEnd)
    {
        if (run.size != writtenSize_) {
            std::string words;
            AppendRtfFontSwitch(words, run.font, true, run.size);
            o = Put(o, end, words);
        } else if (run.font != writtenFont_) {
            const FontSwitch& to = switches_[run.font];
            ExpectRoom(o, sizeof to.bytes, end);
            std::memcpy(o, to.bytes, sizeof to.bytes);
            o += to.length;
        }
        writtenFont_ = run.font;
        writtenSize_ = run.size;
        o = speller_.Spell(o, end, pos_, std::min(runEnd, cut_));
        // Where a kept paragraph begins or ends within the run: its words, then the rest of the run.
        while (pos_ >= cut_) {
            o = WriteParagraphWords(o, end);
            o = speller_.Spell(o, end, pos_, std::min(runEnd, cut_));
        }
        return o;
    }

    // At `cut_`: \keepn where a kept paragraph begins, the plain paragraph properties where the last of them ends.
    char* WriteParagraphWords(char* o, const char* end)
    {
        const bool nextKeeps = nextKept_ < kept_.size() && kept_[nextKept_] <= pos_;
        if (keeping_ && !nextKeeps) {
            keeping_ = false;
            cut_ = nextKept_ < kept_.size() ? kept_[nextKept_] : SIZE_MAX;
            return Put(o, end, plainWords_);
        }
        if (!keeping_)
            o = Put(o, end, KeepWords);
        keeping_ = true;
        // The kept paragraph ends with its CR LF; a mark within it is its own.
        cut_ = ParagraphEnd(pos_);
        while (nextKept_ < kept_.size() && kept_[nextKept_] < cut_)
            ++nextKept_;
        return o;
    }

    const std::string_view text_;
    const std::vector<CalendarDocument::Run>& runs_;
    const std::vector<std::size_t>& kept_;
    const RtfSpeller speller_;
    std::vector<FontSwitch> switches_;
    std::string plainWords_;
    std::size_t writtenFont_ = SIZE_MAX; // none yet
    float writtenSize_ = -1.0f;
    // The next byte to spell: a paragraph end's LF goes with its CR, which may lie in the run before.
    std::size_t pos_ = 0;
    std::size_t run_ = 0; // the run that pos_ lies in, or one before it
    std::size_t nextKept_ = 0; // the next of kept_ not yet begun
    bool keeping_ = false; // whether \keepn is in force
    // Where the paragraph words change next: where a kept paragraph begins, or, while keeping, where it ends.
    std::size_t cut_;
};

} // namespace

void WriteRtfBody(const CalendarDocument& document, RtfBodyParts& out)
{
    // A large body is written in two halves at once, each on a processor of its own; a small one is done before a
    // thread would have started.
    constexpr std::size_t InTwoFrom = 256 * 1024;
    const std::size_t bytes = document.Text().size();
    const bool inTwo = bytes >= InTwoFrom && std::thread::hardware_concurrency() != 1;
    WriteRtfBodyInTwo(document, out, inTwo ? bytes / 2 : SIZE_MAX);
}

std::size_t WriteRtfBodyInTwo(const CalendarDocument& document, RtfBodyParts& out, std::size_t from)
{
    const std::size_t size = document.Text().size();
    BodyWriter first(document);
    const std::size_t split = from < size ? first.NextStart(from) : size;
    out.first.Clear();
    out.rest.Clear();
    auto inOnePart = [&] {
        const std::size_t room = first.Room(0, size);
        char* const o = out.first.Room(room);
        out.first.Commit(first.Write(o, o + room, size));
        return size;
    };
    if (split == size)
        return inOnePart();
    // Everything the second part's thread uses is made here, before it starts.
    const std::size_t restRoom = first.Room(split, size);
    char* const rest = out.rest.Room(restRoom);
    BodyWriter second(document, split);
    std::future<char*> restWritten;
    try {
        restWritten = std::async(std::launch::async,
                                 [&second, rest, restRoom, size] { return second.Write(rest, rest + restRoom, size); });
    } catch (const std::system_error&) {
        // No thread to be had: all on this one.
        return inOnePart();
    }
    const std::size_t firstRoom = first.Room(0, split);
    char* const o = out.first.Room(firstRoom);
    out.first.Commit(first.Write(o, o + firstRoom, split));
    out.rest.Commit(restWritten.get());
    return split;
}

} // namespace tellurim
