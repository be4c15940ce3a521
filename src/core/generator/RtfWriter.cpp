#include "core/generator/RtfWriter.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfSpelling.h"

#include <utility>

namespace tellurim {

std::string WriteRtf(const CalendarDocument& document, const PageSetup* page)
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
    head += "\\pard";
    for (double stop : document.TabStops()) {
        head += "\\tx";
        head += std::to_string(CalendarDocument::TabStopTwips(stop));
    }
    head += ' ';

    // The text as the document spelled it while it grew; a CR at its very end is no paragraph end.
    const std::string_view body = document.RtfBody();
    std::string rtf;
    rtf.reserve(head.size() + body.size() + 8);
    rtf += head;
    rtf += body;
    if (document.PendingCr())
        rtf += "\\'0d";
    rtf += '}';
    return rtf;
}

} // namespace tellurim
