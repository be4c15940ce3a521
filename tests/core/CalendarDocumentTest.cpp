#include "core/generator/CalendarDocument.h"
#include "support/RtfReader.h"

#include <gtest/gtest.h>

using namespace tellurim;
using tellurim::test::ReadRtf;

namespace {

// The document's text stripped of paragraph ends, split into (font, size) spans as a reader sees them.
std::vector<test::RtfReadBack::Span> SpansOf(const CalendarDocument& document)
{
    std::vector<test::RtfReadBack::Span> spans;
    document.ForEachSpan([&](const CalendarDocument::Span& span) {
        std::string piece(span.text);
        for (std::size_t p; (p = piece.find("\r\n")) != std::string::npos;)
            piece.erase(p, 2);
        if (piece.empty())
            return;
        int halfPoints = static_cast<int>(span.size * 2);
        if (!spans.empty() && spans.back().font == span.fontName && spans.back().halfPoints == halfPoints)
            spans.back().text += piece;
        else
            spans.push_back({piece, span.fontName, halfPoints});
    });
    return spans;
}

void ExpectReadsBackExactly(const CalendarDocument& document)
{
    const std::string rtf = document.ToRtf();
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
}

} // namespace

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

    const std::string rtf = document.ToRtf();
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\fcharset0 Moon Phases;"), std::string::npos) << "a plain character set keeps the letters";
    EXPECT_NE(rtf.find("\\fs36"), std::string::npos);
    test::RtfReadBack back = ReadRtf(rtf);
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.fonts, (std::vector<std::string>{"Arial", "Moon Phases"}));
    ASSERT_EQ(back.paragraphTabs.size(), 4u);
    for (const auto& tabs : back.paragraphTabs)
        EXPECT_EQ(tabs, (std::vector<long>{864, 1440, 2304, 4608}));
    ExpectReadsBackExactly(document);
}

TEST(CalendarDocument, AwkwardNamesStayText)
{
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
    EXPECT_EQ(ReadRtf(document.ToRtf()).fonts.back(), longName);
}

TEST(CalendarDocument, InvalidUtf8BecomesReplacementCharacters)
{
    CalendarDocument document;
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
    test::RtfReadBack back = ReadRtf(document.ToRtf());
    EXPECT_EQ(back.text, "a\r\nb");
    EXPECT_EQ(back.paragraphTabs.size(), 2u);
}

TEST(CalendarDocument, SurrogatePairsForCharactersBeyondTheBasicPlane)
{
    CalendarDocument document;
    document.AppendText("\xF0\x9F\x8C\x95"); // U+1F315
    EXPECT_NE(document.ToRtf().find("\\u-10180?\\u-8427?"), std::string::npos);
}

TEST(CalendarDocument, TabStopsInTwips)
{
    EXPECT_EQ(CalendarDocument::TabStopTwips(0.6), 864);
    EXPECT_EQ(CalendarDocument::TabStopTwips(1.0), 1440);
    EXPECT_EQ(CalendarDocument::TabStopTwips(1.6), 2304);
    EXPECT_EQ(CalendarDocument::TabStopTwips(2.2 + 0.6 * 10), 11808);
}
