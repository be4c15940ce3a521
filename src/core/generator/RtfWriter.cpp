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

} // namespace

void WriteRtfBody(const CalendarDocument& document, ByteBuffer& out)
{
    const std::string_view text = document.Text();
    const auto& runs = document.Runs();
    // The control words of a switch to each font at the size in force, made once.
    struct Switch
    {
        char bytes[24] = {}; // "\\f", at most twenty digits and a space
        std::size_t length = 0;
    };
    std::vector<Switch> switches(document.Fonts().size());
    for (std::size_t font = 0; font < switches.size(); ++font) {
        std::string words;
        AppendRtfFontSwitch(words, font, false, 0.0f);
        switches[font].length = std::min(words.size(), sizeof switches[font].bytes);
        std::memcpy(switches[font].bytes, words.data(), switches[font].length);
    }
    // A paragraph that keeps with the next begins with \keepn on top of the properties in force; after it, the
    // properties of every paragraph again, unless the next one keeps too.
    const auto& kept = document.KeptWithNext();
    constexpr std::string_view keepWords = "\\keepn ";
    std::string plainWords;
    AppendParagraphProperties(plainWords, document);

    out.Clear();
    const std::size_t room
        = RtfRoom(text.size()) + runs.size() * SizeSwitchRoom + kept.size() * (keepWords.size() + plainWords.size());
    char* o = out.Room(room);
    const char* const end = o + room;
    std::size_t writtenFont = SIZE_MAX; // none yet
    float writtenSize = -1.0f;
    std::size_t pos
        = 0; // the next byte to spell: a paragraph end's LF goes with its CR, which may lie in the run before
    std::size_t nextKept = 0; // the next of `kept` not yet begun
    bool keeping = false; // whether \keepn is in force
    // Where the paragraph words change next: where a kept paragraph begins, or, while keeping, where it ends.
    std::size_t cut = kept.empty() ? SIZE_MAX : kept.front();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t runEnd = i + 1 < runs.size() ? runs[i + 1].begin : text.size();
        if (pos >= runEnd)
            continue;
        const CalendarDocument::Run& run = runs[i];
        if (run.size != writtenSize) {
            std::string words;
            AppendRtfFontSwitch(words, run.font, true, run.size);
            o = Put(o, end, words);
        } else if (run.font != writtenFont) {
            const Switch& to = switches[run.font];
            ExpectRoom(o, sizeof to.bytes, end);
            std::memcpy(o, to.bytes, sizeof to.bytes);
            o += to.length;
        }
        writtenFont = run.font;
        writtenSize = run.size;
        o = SpellRtf(o, end, text, pos, std::min(runEnd, cut));
        // Where a kept paragraph begins or ends within the run: its words, then the rest of the run.
        while (pos >= cut) {
            const bool nextKeeps = nextKept < kept.size() && kept[nextKept] <= pos;
            if (keeping && !nextKeeps) {
                o = Put(o, end, plainWords);
                keeping = false;
                cut = nextKept < kept.size() ? kept[nextKept] : SIZE_MAX;
            } else {
                if (!keeping)
                    o = Put(o, end, keepWords);
                keeping = true;
                // The kept paragraph ends with its CR LF; a mark within it is its own.
                const std::size_t paragraphEnd = text.find("\r\n", pos);
                cut = paragraphEnd == std::string_view::npos ? SIZE_MAX : paragraphEnd + 2;
                while (nextKept < kept.size() && kept[nextKept] < cut)
                    ++nextKept;
            }
            o = SpellRtf(o, end, text, pos, std::min(runEnd, cut));
        }
    }
    out.Commit(o);
}

} // namespace tellurim
