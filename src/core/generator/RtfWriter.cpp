#include "core/generator/RtfWriter.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfSpelling.h"

#include "core/generator/BoundsCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

std::string WriteRtf(const CalendarDocument& document, std::string_view body, const PageSetup* page)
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
    rtf.reserve(head.size() + body.size() + 1);
    rtf += head;
    rtf += body;
    rtf += '}';
    return rtf;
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

    // At most this many bytes for the whole body.
    std::size_t Room() const
    {
        return RtfRoom(text_.size()) + runs_.size() * SizeSwitchRoom
            + kept_.size() * (KeepWords.size() + plainWords_.size());
    }

    // Writes every run at `o`, with Room() bytes free up to `end`; returns the end of what was written.
    char* Write(char* o, const char* end)
    {
        const CalendarDocument::Run* const runs = runs_.data();
        const std::size_t count = runs_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t runEnd = i + 1 < count ? runs[i + 1].begin : text_.size();
            // A run taken whole with the CR before it (a paragraph end's LF) has nothing left to write.
            if (pos_ < runEnd)
                o = WriteRun(o, end, runs[i], runEnd);
        }
        return o;
    }

private:
    char* WriteRun(char* o, const char* end, const CalendarDocument::Run& run, std::size_t runEnd)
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
        const std::size_t paragraphEnd = text_.find("\r\n", pos_);
        cut_ = paragraphEnd == std::string_view::npos ? SIZE_MAX : paragraphEnd + 2;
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
    std::size_t nextKept_ = 0; // the next of kept_ not yet begun
    bool keeping_ = false; // whether \keepn is in force
    // Where the paragraph words change next: where a kept paragraph begins, or, while keeping, where it ends.
    std::size_t cut_;
};

} // namespace

void WriteRtfBody(const CalendarDocument& document, ByteBuffer& out)
{
    BodyWriter writer(document);
    out.Clear();
    const std::size_t room = writer.Room();
    char* const o = out.Room(room);
    out.Commit(writer.Write(o, o + room));
}

} // namespace tellurim
