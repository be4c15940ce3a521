#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tellurim::test {

// Reads back the RTF our documents are written in, the way a word processor would: text, paragraph ends
// (as CR LF), tabs, \uN characters with their fallbacks skipped, hex escapes, fonts, sizes, the tab
// stops, indents and keep-with-next (\keepn) of each paragraph (kept from paragraph to paragraph until \pard, as RTF
// does), the format of each paragraph mark and the page set-up.
struct RtfReadBack
{
    struct Span
    {
        std::string text;
        std::string font;
        int halfPoints = 0;
    };
    bool wellFormed = true; // braces balance and the text lies within the one outer group
    std::string error;
    std::string text; // UTF-8
    std::vector<Span> spans;
    std::vector<std::string> fonts; // font table, by number
    std::vector<std::vector<long>> paragraphTabs; // the tab stops (twips) of every paragraph written
    std::vector<bool> paragraphKeepsWithNext; // whether each paragraph written keeps with the next
    std::vector<std::pair<long, long>> paragraphIndents; // the left and first-line indents (twips) of each paragraph
    // The format of each \par: the font and size in force where it stands (text is empty).
    std::vector<Span> paragraphMarks;
    // The page set-up words of the header (paperw, paperh, margl, margr, margt, margb, landscape) as read.
    std::vector<std::pair<std::string, long>> page;
};

RtfReadBack ReadRtf(const std::string& rtf);

} // namespace tellurim::test
