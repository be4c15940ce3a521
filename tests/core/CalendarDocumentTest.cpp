/*
 * Checks that a calendar document's text, fonts, sizes, tab stops, indents and keep-with-next
 * marks survive being written as RTF and read back. SpansOf, MarksOf and KeepsOf derive from the
 * document what a reader ought to see, and ExpectReadsBackExactly compares that with what ReadRtf
 * finds in ToRtf's output. The document tests set a format, append text in it, and then call that
 * helper or check the RTF string and byte offsets directly. Others cover the reader itself, tab
 * stop conversion, the buffered and streamed writers, and the room check of the sanitizer build.
 */
#include "core/generator/CalendarDocument.h"
#include "core/generator/BoundsCheck.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfWriter.h"
#include "support/ReferenceRtf.h"
#include "support/RtfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace tellurim;
using tellurim::test::ReadRtf;

namespace {

// The document's text stripped of paragraph ends, split into (font, size) spans as a reader sees them.
std::vector<test::RtfReadBack::Span> SpansOf(const CalendarDocument& document)
{
    std::vector<test::RtfReadBack::Span> spans;
    const std::string_view text = document.Text();
    const auto& runs = document.Runs();
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            ++i; // a paragraph end, even when its CR and LF lie in two formats
            continue;
        }
        // A loop and not a single step: skipping a CR LF can pass over a whole run, such as one
        // that holds only the LF. With "x\r", "\n", "y" in three fonts, i goes from 0 to 3 and two
        // runs are passed.
        while (run + 1 < runs.size() && runs[run + 1].begin <= i)
            ++run;
        const std::string& font = document.Fonts()[runs[run].font];
        const int halfPoints = static_cast<int>(runs[run].size * 2);
        // A paragraph end does not close a span: "a\r\nb" in one format gives the single span
        // "ab", so the reader must join across paragraphs in the same way.
        if (spans.empty() || spans.back().font != font || spans.back().halfPoints != halfPoints)
            spans.push_back({"", font, halfPoints});
        spans.back().text += text[i];
    }
    return spans;
}

// The format of each paragraph mark: that of the CR of its CR LF.
std::vector<test::RtfReadBack::Span> MarksOf(const CalendarDocument& document)
{
    std::vector<test::RtfReadBack::Span> marks;
    const std::string_view text = document.Text();
    const auto& runs = document.Runs();
    std::size_t run = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) {
        while (run + 1 < runs.size() && runs[run + 1].begin <= p)
            ++run;
        marks.push_back({"", document.Fonts()[runs[run].font], static_cast<int>(runs[run].size * 2)});
    }
    return marks;
}

// Whether each paragraph keeps with the next, as the document says: one entry per paragraph end, and one for a last
// paragraph with text.
std::vector<bool> KeepsOf(const CalendarDocument& document)
{
    std::vector<bool> keeps;
    const std::string_view text = document.Text();
    const auto& kept = document.KeptWithNext();
    auto keeps_ = [&kept](std::size_t begin) { return std::find(kept.begin(), kept.end(), begin) != kept.end(); };
    std::size_t begin = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", begin)) {
        keeps.push_back(keeps_(begin));
        begin = p + 2;
    }
    // Text that ends with a CR LF leaves begin equal to its size, and no entry is added for the
    // empty rest: "a\r\nb" gives two entries, "a\r\n" one.
    if (begin < text.size())
        keeps.push_back(keeps_(begin));
    return keeps;
}

// Writes the document as RTF, reads it back and compares text, spans, paragraph marks, tab stops,
// keeps and indents. An ASSERT here only leaves this function, not the calling test, so a caller's
// later lines still run after a failure. The size checks are asserts because the loops after them
// index both vectors.
void ExpectReadsBackExactly(const CalendarDocument& document)
{
    const std::string rtf = ToRtf(document);
    // Read as unsigned char: as a signed char a byte such as 0xC3 would be negative and pass the
    // comparison.
    for (unsigned char c : rtf)
        ASSERT_LT(c, 0x80) << "the RTF must be plain ASCII";
    test::RtfReadBack back = ReadRtf(rtf);
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.text, document.Text());
    auto expected = SpansOf(document);
    ASSERT_EQ(back.spans.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(back.spans[i].text, expected[i].text);
        EXPECT_EQ(back.spans[i].font, expected[i].font);
        EXPECT_EQ(back.spans[i].halfPoints, expected[i].halfPoints);
    }
    auto marks = MarksOf(document);
    ASSERT_EQ(back.paragraphMarks.size(), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(back.paragraphMarks[i].font, marks[i].font) << "paragraph mark " << i;
        EXPECT_EQ(back.paragraphMarks[i].halfPoints, marks[i].halfPoints) << "paragraph mark " << i;
    }
    std::vector<long> twips;
    for (double stop : document.TabStops())
        twips.push_back(CalendarDocument::TabStopTwips(stop));
    for (const auto& tabs : back.paragraphTabs)
        EXPECT_EQ(tabs, twips) << "every paragraph keeps the document's tab stops";
    EXPECT_EQ(back.paragraphKeepsWithNext, KeepsOf(document));
    // A hanging indent is a left indent with the first line pulled back by as much: 0.6 inch is
    // expected as the pair 864 and -864.
    const long indent = CalendarDocument::TabStopTwips(document.HangingIndent());
    for (const auto& indents : back.paragraphIndents)
        EXPECT_EQ(indents, std::make_pair(indent, -indent)) << "every paragraph keeps the document's hanging indent";
}

// Steps on by one character, so overlapping matches count too. It matches bare text, not whole
// control words: \par would also count each \pard, and \f1 would count \f10.
std::size_t Count(const std::string& haystack, const std::string& needle)
{
    std::size_t n = 0;
    for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1))
        ++n;
    return n;
}

} // namespace

// Text takes the font and size set at the time it is appended. ClearText drops the text but not
// the format: "x" comes out in Arial 18, set before the clearing, and only the later SetFontSize
// gives "y" its 9.
TEST(CalendarDocument, AppendsInTheCurrentFormat)
{
    CalendarDocument document;
    document.SetFontName("Arial");
    document.SetFontSize(18);
    document.AppendText("1\t");
    document.SetFontName("Moon Phases");
    document.AppendText("");
    document.AppendText("@\t");
    document.SetFontName("Arial");
    document.AppendText("Monday\r\n");
    document.ClearText();
    EXPECT_EQ(document.Text(), "");
    document.AppendText("x");
    document.SetFontSize(9);
    document.AppendText("y");
    std::vector<std::string> spans;
    document.ForEachSpan([&](const CalendarDocument::Span& s) {
        spans.push_back(std::string(s.text) + "/" + s.fontName + "/" + std::to_string(static_cast<int>(s.size)));
    });
    EXPECT_EQ(spans, (std::vector<std::string>{"x/Arial/18", "y/Arial/9"}));
}

// Covers the shape of a calendar's head: a key line, the moon letters, an empty line and a day
// line, four paragraph ends in all. 0.6 inch is 864 twips, 3.2 is 4608, and 18 points are \fs36.
TEST(CalendarDocument, RtfCarriesTabStopsFontsAndSizeOnEveryParagraph)
{
    CalendarDocument document;
    document.SetTabStops({0.6, 1.0, 1.6, 3.2});
    document.SetFontName("Arial");
    document.SetFontSize(18);
    document.AppendText("Key: \r\n");
    document.SetFontName("Moon Phases");
    document.AppendText("0 C G J @ Q T X 0");
    document.SetFontName("Arial");
    document.AppendText("\r\n\r\n1\t1\t");
    document.SetFontName("Moon Phases");
    document.AppendText("@\t");
    document.SetFontName("Arial");
    document.AppendText("Monday\r\n");

    const std::string rtf = ToRtf(document);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\fcharset0 Moon Phases;"), std::string::npos) << "a plain character set keeps the letters";
    EXPECT_NE(rtf.find("\\fs36"), std::string::npos);
    test::RtfReadBack back = ReadRtf(rtf);
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.fonts, (std::vector<std::string>{"Arial", "Moon Phases"}));
    ASSERT_EQ(back.paragraphTabs.size(), 4u);
    for (const auto& tabs : back.paragraphTabs)
        EXPECT_EQ(tabs, (std::vector<long>{864, 1440, 2304, 4608}));
    // Tab stops belong to the paragraph properties, which carry over in RTF until the next \pard,
    // so one \pard with four \tx serves all four paragraphs.
    EXPECT_EQ(Count(rtf, "\\pard"), 1u) << "the paragraph properties are written once";
    EXPECT_EQ(Count(rtf, "\\tx"), 4u);
    // The key line's mark and the empty line after it were appended in Arial, after the moon letters.
    ASSERT_EQ(back.paragraphMarks.size(), 4u);
    for (const auto& mark : back.paragraphMarks)
        EXPECT_EQ(mark.font + "/" + std::to_string(mark.halfPoints), "Arial/36");
    ExpectReadsBackExactly(document);
}

TEST(CalendarDocument, ParagraphMarksTakeTheFontOfTheirLineEnd)
{
    // Each case: pieces appended in turn, "|" switching between Arial and Moon Phases before the next one,
    // and the fonts the paragraph marks must carry.
    struct Case
    {
        std::vector<std::string> pieces;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {{"a", "b\r\n"}, {"Moon Phases"}},
        {{"a\r\n", "b\r\n", "c\r\n"}, {"Arial", "Moon Phases", "Arial"}},
        {{"a", "\r\n\r\n", "b"}, {"Moon Phases", "Moon Phases"}},
        {{"a\r", "\nb\r\n"}, {"Arial", "Moon Phases"}}, // a mark split between fonts takes its CR's
        {{"\r\n", "x", "\r\n"}, {"Arial", "Arial"}},
    };
    for (const Case& c : cases) {
        CalendarDocument document;
        bool moon = false;
        for (const std::string& piece : c.pieces) {
            document.SetFontName(moon ? "Moon Phases" : "Arial");
            document.AppendText(piece);
            moon = !moon;
        }
        test::RtfReadBack back = ReadRtf(ToRtf(document));
        std::vector<std::string> marks;
        for (const auto& mark : back.paragraphMarks)
            marks.push_back(mark.font);
        EXPECT_EQ(marks, c.marks) << c.pieces.front();
        ExpectReadsBackExactly(document);
    }
}

// No font is set before the first text, so this also rests on a new document's start in Arial at
// 18 points: the first \f0 and the \fs36 come from that.
TEST(CalendarDocument, FontSwitchedOnlyWhereTheFormatChanges)
{
    CalendarDocument document;
    document.AppendText("1\t");
    document.SetFontName("Moon Phases");
    document.AppendText("@\t");
    document.SetFontName("Arial");
    document.AppendText("Monday\r\n2\t");
    document.SetFontName("Moon Phases");
    document.AppendText("Q\t");
    document.SetFontName("Arial");
    document.AppendText("Tuesday\r\n");
    const std::string rtf = ToRtf(document);
    // Cut at \pard, as the font table in the header names \f0 and \f1 too and would add to the
    // counts.
    const std::string body = rtf.substr(rtf.find("\\pard"));
    EXPECT_EQ(Count(body, "\\f1"), 2u);
    EXPECT_EQ(Count(body, "\\f0"), 3u) << "before the first text, then once after each moon";
    EXPECT_EQ(Count(body, "\\fs36"), 1u) << "the size is written when it changes";
    ExpectReadsBackExactly(document);
}

TEST(CalendarDocument, PageSetUpInTheHeader)
{
    CalendarDocument document;
    document.SetTabStops({0.6});
    document.AppendText("1\tMonday\r\n");
    PageSetup page;
    // In twips: 15840 by 12240 is 11 by 8.5 inches, already the wide way round, with margins of
    // 0.7 inch at the sides and 0.5 at top and bottom.
    page.paperWidth = 15840;
    page.paperHeight = 12240;
    page.marginLeft = page.marginRight = 1008;
    page.marginTop = page.marginBottom = 720;
    page.landscape = true;
    test::RtfReadBack back = ReadRtf(ToRtf(document, &page));
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.page,
              (std::vector<std::pair<std::string, long>>{{"paperw", 15840},
                                                         {"paperh", 12240},
                                                         {"margl", 1008},
                                                         {"margr", 1008},
                                                         {"margt", 720},
                                                         {"margb", 720},
                                                         {"landscape", 0}}));
    EXPECT_EQ(back.text, document.Text());
    EXPECT_TRUE(ReadRtf(ToRtf(document)).page.empty()) << "no page set-up unless one is given";
    page.landscape = false;
    EXPECT_EQ(ReadRtf(ToRtf(document, &page)).page.size(), 6u);
}

// Checks the reader that the round trips depend on. Closing a group brings back the properties
// from before it, so "d" has 100 and 200 again after the group set 300; \pard clears them for "e";
// "f" has no \par and still counts as a paragraph.
TEST(RtfReader, ParagraphPropertiesCarryOverUntilPardAndWithinGroups)
{
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\tx100\\tx200 a\\par b\\par{\\pard\\tx300 c\\par}d\\par"
                            "\\pard e\\par\\tx400 f}";
    test::RtfReadBack back = ReadRtf(rtf);
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.text, "a\r\nb\r\nc\r\nd\r\ne\r\nf");
    EXPECT_EQ(back.paragraphTabs,
              (std::vector<std::vector<long>>{{100, 200}, {100, 200}, {300}, {100, 200}, {}, {400}}));
    // \keepn follows the same rules: it lasts from "a" to "b", ends at \pard, and, set inside a
    // group for "d", is gone again for "e".
    back = ReadRtf("{\\rtf1\\pard\\tx100\\keepn a\\par b\\par\\pard\\tx100 c\\par{\\keepn d\\par}e}");
    EXPECT_EQ(back.paragraphKeepsWithNext, (std::vector<bool>{true, true, false, true, false}));
}

// Text that looks like RTF must come back as text. Each name is tried in both places it can land:
// in the body, where braces and backslashes have meaning, and in the font table, where a semicolon
// ends an entry.
TEST(CalendarDocument, AwkwardNamesStayText)
{
    // The length 8 is given for the name with a zero byte, as a plain literal would be cut at
    // "nul". The lone CR and the lone LF must not be taken for a paragraph end.
    const std::string names[] = {
        "plain",
        "back\\slash",
        "{braces}",
        "}{",
        "\\par injected \\b bold",
        "{\\rtf1 nested}",
        "semi;colon",
        "Épiphanie à Noël",
        "Январь",
        "十二月",
        "🌕 full 🌑",
        "tab\tinside",
        "lone\rCR and lone\nLF",
        std::string("nul\0byte", 8),
        "\\'41 hex",
        "\\u65? unicode word",
        "ends with backslash\\",
        "   ",
        "\x7f delete",
    };
    for (const std::string& name : names) {
        CalendarDocument document;
        document.SetTabStops({0.6, 2.2});
        document.AppendText(name);
        document.AppendText("\r\n");
        document.SetFontName(name);
        document.AppendText(name);
        SCOPED_TRACE(name);
        ExpectReadsBackExactly(document);
    }
}

TEST(CalendarDocument, RtfLongerThanExpectedStillComplete)
{
    // A font name counts nothing towards the size the writer expects, so this one makes it grow.
    std::string longName;
    for (int i = 0; i < 2000; ++i)
        longName += "\xF0\x9F\x8C\x95{";
    CalendarDocument document;
    document.SetFontName(longName);
    document.AppendText(longName);
    ExpectReadsBackExactly(document);
    EXPECT_EQ(ReadRtf(ToRtf(document)).fonts.back(), longName);
}

TEST(CalendarDocument, RtfWrittenIntoABufferThatMovesOrStreamed)
{
    // A buffer that moves to new memory each time it is resized and fills what it adds with '#': the RTF written
    // into it is ToRtf's, byte for byte, and nothing beyond it is left.
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "\xF0\x9F\x8C\x95{\t";
    CalendarDocument small;
    small.AppendText("one\ttwo\r\n");
    CalendarDocument large;
    large.SetTabStops({0.6, 1.2});
    large.SetFontName(longName);
    for (int i = 0; i < 20000; ++i)
        large.AppendText(std::to_string(i) + "\t" + longName.substr(0, 6) + "\r\n");
    const PageSetup page = ChoosePageSetup(Paper::A4, 3.0);
    for (const CalendarDocument* document : {&small, &large}) {
        std::vector<char> buffer;
        int moves = 0;
        // The writer must use the pointer returned by the latest call: after the swap the old
        // memory is in `moved` and is freed on return. Copying the smaller of the two sizes lets
        // the buffer shrink as well as grow.
        WriteRtf(*document, &page, [&](std::size_t size) {
            std::vector<char> moved(size, '#');
            std::copy_n(buffer.begin(), std::min(size, buffer.size()), moved.begin());
            buffer.swap(moved);
            ++moves;
            return buffer.data();
        });
        // Compares the buffer's full length, so a last size that is too large would show up as '#'
        // at the end.
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), ToRtf(*document, &page));
        EXPECT_GT(moves, 1);

        // Streamed, the same bytes come in pieces, none of them the whole of a large calendar.
        std::string streamed;
        std::size_t pieces = 0;
        std::size_t largest = 0;
        StreamRtf(*document, &page, [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
            largest = std::max(largest, piece.size());
        });
        EXPECT_EQ(streamed, ToRtf(*document, &page));
        if (document == &large) {
            EXPECT_GT(streamed.size(), 4 * largest);
            EXPECT_GT(pieces, 4u);
        }
    }
}

TEST(CalendarDocument, InvalidUtf8BecomesReplacementCharacters)
{
    CalendarDocument document;
    // The literal is split because b and c are hex digits and would be read as part of the escape
    // before them. Replacement is by the byte: a stray 0xFF gives one U+FFFD, the cut-off sequence
    // E2 82 two, and the encoded surrogate ED A0 80 three.
    document.AppendText("a\xff"
                        "b\xe2\x82"
                        "c\xed\xa0\x80");
    EXPECT_EQ(document.Text(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD"
              "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    ExpectReadsBackExactly(document);
}

TEST(CalendarDocument, ParagraphEndSplitAcrossFormatsStaysOneParagraphEnd)
{
    CalendarDocument document;
    document.AppendText("a\r");
    document.SetFontName("Moon Phases");
    document.AppendText("\nb");
    EXPECT_EQ(document.Text(), "a\r\nb");
    test::RtfReadBack back = ReadRtf(ToRtf(document));
    EXPECT_EQ(back.text, "a\r\nb");
    EXPECT_EQ(back.paragraphTabs.size(), 2u);
}

TEST(CalendarDocument, SurrogatePairsForCharactersBeyondTheBasicPlane)
{
    CalendarDocument document;
    document.AppendText("\xF0\x9F\x8C\x95"); // U+1F315
    EXPECT_NE(ToRtf(document).find("\\u-10180?\\u-8427?"), std::string::npos);
}

TEST(CalendarDocument, TabStopsInTwips)
{
    EXPECT_EQ(CalendarDocument::TabStopTwips(0.6), 864);
    EXPECT_EQ(CalendarDocument::TabStopTwips(1.0), 1440);
    EXPECT_EQ(CalendarDocument::TabStopTwips(1.6), 2304);
    // 2.2 + 0.6 * 10 is 8.2 inches. Binary fractions are rarely exact, so the conversion has to
    // land on 11808 and not one below.
    EXPECT_EQ(CalendarDocument::TabStopTwips(2.2 + 0.6 * 10), 11808);
}

TEST(CalendarDocument, TextInPiecesAndFontsReadsBackExactly)
{
    // Each case: text to append and fonts to change to ('\x01' + font number), as one step each. The RTF is
    // written from the whole text afterwards, where a CR and its LF may lie in two formats.
    struct Case
    {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"a day line", {"1\t", "\x01\x01", "@\t", "\x01\x00", "Monday\r\n"}},
        {"names beyond ASCII, bytes that are not UTF-8",
         {"\xC3\xA9\t", "\x01\x01", "\xFF\t", "\x01\x00", "x\xF0\x9F\x8C\x95}{\\\r\n"}},
        {"a lone CR before more text", {"a\r", "b\r\n"}},
        {"a CR LF split over two pieces", {"x\r", "\ny", "\r\n"}},
        {"a CR LF split over two fonts", {"x\r", "\x01\x01", "\ny", "\x01\x00", "\r", "\x01\x01", "\n"}},
        {"an LF first, after text without a CR", {"x", "\ny\r\n"}},
        {"a CR as the last byte of the document", {"x\r\n", "y\r"}},
        {"a font change at the start", {"\x01\x01", "@\t", "\x01\x00", "z"}},
        {"a font change, then text that starts with an LF", {"1\t", "\x01\x01", "\n@\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarDocument document;
        // Puts Moon Phases in the font table before the steps run, as they name it by number: it
        // is 1, after the font the document starts with.
        document.FontNumber("Moon Phases");
        document.AppendText("before\r\n");
        for (const std::string& step : c.steps) {
            if (step.size() == 2 && step[0] == '\x01')
                document.SetFont(static_cast<std::size_t>(step[1]));
            else
                document.AppendText(step);
        }
        ExpectReadsBackExactly(document);
    }
}

TEST(CalendarDocument, IsAValueWhoseRtfFollowsItsText)
{
    CalendarDocument document;
    document.AppendText("one\r\n");
    const std::string first = ToRtf(document);
    EXPECT_EQ(ToRtf(document), first);
    document.AppendText("two");
    const std::string second = ToRtf(document);
    EXPECT_NE(second.find("one\\par\ntwo}"), std::string::npos) << second;

    // Copies and moves carry the text; a change to one leaves the other as it was.
    CalendarDocument copy = document;
    copy.AppendText("three");
    EXPECT_EQ(ToRtf(document), second);
    EXPECT_NE(ToRtf(copy).find("twothree}"), std::string::npos);
    CalendarDocument moved = std::move(copy);
    EXPECT_NE(ToRtf(moved).find("twothree}"), std::string::npos);
    document.ClearText();
    EXPECT_EQ(ToRtf(document).find("one"), std::string::npos);
}

TEST(CalendarDocument, ALineWithItsFormatsIsTheSameAsItsStretchesAppendedOneByOne)
{
    // What the day lines append: stretches in fonts of their own, empty ones among them, text that is not UTF-8, a
    // paragraph end split over two formats, and a format like the last one before the line, which starts no run.
    struct Stretch
    {
        std::string text;
        std::size_t font;
        float size;
    };
    // The second line opens in font 0 at 18, as "Monday\r\n" ended, so no run starts there. Its
    // empty stretch in font 1 shares its start, byte 2, with the stretch after it, so two formats
    // name the same offset.
    const std::vector<std::vector<Stretch>> lines = {
        {{"1\t", 0, 18}, {"C\tG\t", 1, 18}, {"Monday\r\n", 0, 18}},
        {{"", 0, 18}, {"2\t", 0, 18}, {"", 1, 18}, {"\xC3\xA9\xFF\t", 1, 12}, {"Tue\r", 0, 12}, {"\n", 1, 12}},
        {{"3\r\n", 0, 12}},
    };
    CalendarDocument byLine;
    CalendarDocument byStretch;
    for (CalendarDocument* document : {&byLine, &byStretch}) {
        document->FontNumber("Moon Phases");
        document->SetFontSize(12);
        document->AppendText("Key\r\n");
    }
    for (const auto& line : lines) {
        std::string text;
        std::vector<CalendarDocument::Run> formats;
        for (const Stretch& stretch : line) {
            // The offset is taken before the text is added and counts raw bytes. In the second
            // line "Tue\r" starts at 6, but at 8 in the stored text, since 0xFF has grown to a
            // 3-byte replacement character; AppendLine has to make up for that.
            formats.push_back({text.size(), static_cast<std::uint32_t>(stretch.font), stretch.size});
            text += stretch.text;
            byStretch.SetFont(stretch.font);
            byStretch.SetFontSize(stretch.size);
            byStretch.AppendText(stretch.text);
        }
        byLine.AppendLine(text, formats);
    }
    EXPECT_EQ(byLine.Text(), byStretch.Text());
    EXPECT_EQ(byLine.LineEnds(), byStretch.LineEnds());
    ASSERT_EQ(byLine.Runs().size(), byStretch.Runs().size());
    for (std::size_t i = 0; i < byLine.Runs().size(); ++i) {
        EXPECT_EQ(byLine.Runs()[i].begin, byStretch.Runs()[i].begin) << "run " << i;
        EXPECT_EQ(byLine.Runs()[i].font, byStretch.Runs()[i].font) << "run " << i;
        EXPECT_EQ(byLine.Runs()[i].size, byStretch.Runs()[i].size) << "run " << i;
    }
    EXPECT_EQ(ToRtf(byLine), ToRtf(byStretch));
    ExpectReadsBackExactly(byLine);
}

TEST(BoundsCheck, AWritePastItsRoomStopsTheSanitizerBuild)
{
    if constexpr (!CheckBounds)
        GTEST_SKIP() << "checked only in the sanitizer build (TELLURIM_SANITIZE)";
    char room[16];
    ExpectRoom(room, 16, room + 16);
    // 9 + 8 is 17, one past the room of 16. EXPECT_DEATH runs the statement in a child process, so
    // the test goes on after it stops.
    EXPECT_DEATH(ExpectRoom(room + 9, 8, room + 16), "passes the end of its room by 1 bytes");
    EXPECT_DEATH(ExpectRoom(room + 17, 0, room + 16), "passes the end of its room");
}

TEST(CalendarDocument, SpansOfARangeAreCutToIt)
{
    CalendarDocument document;
    document.AppendText("ab\r");
    document.SetFontName("Moon Phases");
    document.AppendText("\ncd");
    document.SetFontName("Arial");
    document.SetFontSize(10);
    document.AppendText("ef");
    struct Case
    {
        std::size_t begin, end;
        std::vector<std::string> spans; // text|font|size
    };
    // The text is 8 bytes: "ab\r" at 0 to 2, "\ncd" at 3 to 5, "ef" at 6 and 7. The end is
    // exclusive, so 4..7 gives "cd" and "e"; an end past the text is cut to 8, and an empty range
    // or one that starts beyond the text gives no spans.
    const Case cases[] = {
        {0, 8, {"ab\r|Arial|18", "\ncd|Moon Phases|18", "ef|Arial|10"}},
        {1, 4, {"b\r|Arial|18", "\n|Moon Phases|18"}},
        {3, 5, {"\nc|Moon Phases|18"}},
        {4, 7, {"cd|Moon Phases|18", "e|Arial|10"}},
        {6, 6, {}},
        {7, 100, {"f|Arial|10"}},
        {9, 12, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> spans;
        document.ForEachSpanIn(c.begin, c.end, [&](const CalendarDocument::Span& span) {
            spans.push_back(std::string(span.text) + "|" + span.fontName + "|" + std::to_string(int(span.size)));
        });
        EXPECT_EQ(spans, c.spans) << c.begin << ".." << c.end;
    }
}

TEST(CalendarDocument, AnExcerptIsTheStretchAsADocumentOfItsOwn)
{
    CalendarDocument document;
    document.SetTabStops({0.6, 1.2});
    document.AppendText("1\t");
    document.SetFontName("Moon Phases");
    document.AppendText("@\t");
    document.SetFontName("Arial");
    document.AppendText("Monday\r\n2\t");

    // From the middle of the first run to the middle of the last: the excerpt ends with the CR LF split off.
    const CalendarDocument part = document.Excerpt(1, 7);
    // The excerpt holds bytes 1 up to but not including 7: the tab of "1\t", all of "@\t" and
    // "Mon". Built by hand with the same tab stops, this document must give the same RTF, font
    // table included.
    CalendarDocument expected;
    expected.SetTabStops({0.6, 1.2});
    expected.AppendText("\t");
    expected.SetFontName("Moon Phases");
    expected.AppendText("@\t");
    expected.SetFontName("Arial");
    expected.AppendText("Mon");
    EXPECT_EQ(part.Text(), "\t@\tMon");
    EXPECT_EQ(part.TabStops(), document.TabStops());
    EXPECT_EQ(ToRtf(part), ToRtf(expected));
    ExpectReadsBackExactly(document.Excerpt(4, 14)); // "Monday\r\n2\t" with a paragraph end inside
    EXPECT_EQ(document.Excerpt(5, 5).Text(), "");
}

TEST(CalendarDocument, ParagraphsKeptWithTheNextCarryKeepnAndTheirTabStops)
{
    CalendarDocument document;
    document.SetTabStops({0.6, 1.2});
    document.SetHangingIndent(0.6);
    document.KeepWithNext(); // two kept paragraphs in a row, the second with a font change inside
    document.AppendText("Year\r\nKey: ");
    document.KeepWithNext(); // asked for within the paragraph: the paragraph it is in
    document.SetFontName("Moon Phases");
    document.AppendText("0 C\r");
    document.SetFontName("Arial");
    document.AppendText("\n\r\n");
    document.KeepWithNext();
    document.KeepWithNext(); // once is enough
    document.AppendText("January\r\n1\tMonday\r\n");
    document.KeepWithNext(); // the last paragraph, without a paragraph end
    document.AppendText("February");
    // Offsets of paragraph starts: "Year\r\n" takes 0 to 5, the key line starts at 6 although
    // KeepWithNext was called at 11, "January" at 18 after the empty line at 16, and "February" at
    // 37. The doubled call before "January" adds one entry.
    EXPECT_EQ(document.KeptWithNext(), (std::vector<std::size_t>{0, 6, 18, 37}));
    ExpectReadsBackExactly(document);
    const std::string rtf = ToRtf(document);
    // The stretches are 0 with 6, then 18, then 37; the last has no paragraph after it and needs
    // no \pard.
    EXPECT_EQ(Count(rtf, "\\keepn"), 3u) << "once for each stretch of kept paragraphs";
    EXPECT_EQ(Count(rtf, "\\pard"), 3u) << "the header's, and after each stretch that another paragraph follows";

    // An excerpt keeps the marks of its paragraphs, a kept one cut at its start too.
    EXPECT_EQ(document.Excerpt(8, 25).KeptWithNext(), (std::vector<std::size_t>{0, 10}));
    // Offsets are moved by the excerpt's start: 18 becomes 10, and the key line, which began
    // before 8, is marked at 0. The end at 25 drops the CR LF after "January", so the last
    // paragraph is kept without a paragraph end.
    ExpectReadsBackExactly(document.Excerpt(8, 25));
    EXPECT_TRUE(document.Excerpt(27, 33).KeptWithNext().empty()) << "a day line keeps with nothing";

    // Clearing must drop the marks as well, or their offsets would point into text that is gone.
    document.ClearText();
    EXPECT_TRUE(document.KeptWithNext().empty());
    EXPECT_EQ(ToRtf(document).find("\\keepn"), std::string::npos);
}

TEST(RtfWriter, WritesWhatThePlainWriterWrites)
{
    // Kept paragraphs, a paragraph end split over two fonts and over two pieces, a lone CR, size changes, escapes and
    // characters beyond ASCII.
    CalendarDocument document;
    document.SetTabStops({0.6, 1.2});
    document.SetHangingIndent(0.6);
    document.KeepWithNext();
    document.AppendText("Year\r\nKey: ");
    document.KeepWithNext();
    document.SetFontName("Moon Phases");
    document.AppendText("0 C\r");
    document.SetFontName("Arial");
    document.AppendText("\n\r\n");
    document.KeepWithNext();
    document.AppendText("January\r\n1\t");
    document.SetFontName("Moon Phases");
    document.AppendText("@\t");
    document.SetFontName("Arial");
    document.AppendText("Monday \xC3\xA9{}\\\tFirst Day Of Spring\r");
    document.SetFontSize(12);
    document.AppendText("\n2\ta\rb\r\n\xF0\x9F\x8C\x95\xFF\r\n");
    document.SetFontSize(18);
    // A run that is only the LF of the CR before it: the run after it needs no switch back.
    document.AppendText("x\r");
    document.SetFontName("Moon Phases");
    document.AppendText("\n");
    document.SetFontName("Arial");
    document.AppendText("y\r\n");
    document.KeepWithNext();
    document.AppendText("February\r\n3\t");
    document.SetFontName("Moon Phases");
    document.AppendText("Q\t");
    document.SetFontName("Arial");
    document.AppendText("Tuesday");

    // Compares byte for byte with the plain writer kept for tests, which a round trip cannot do: a
    // needless font switch would read back the same. Only the body comes from that writer, so the
    // header is added in front and the closing brace behind.
    EXPECT_EQ(ToRtf(document), RtfHeader(document) + test::ReferenceRtfBody(document) + "}");
}
