#include "GuiDriver.h"

#include "core/generator/CalendarDocument.h"
#include "gui/CalendarView.h"
#include "gui/RtfMimeData.h"
#include "gui/WindowLook.h"
#include "support/RtfReader.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// A view of a small document, shown and focused: a year name with letters beyond ASCII (one outside the
// BMP, two UTF-16 units), a heading, 40 day lines "d<TAB>@<TAB>Monday" with the phase in "Moon Phases",
// and the empty line after the last paragraph end. Stops at 0.6, 1.2 and 2.8 inches.
struct ViewFixture : ::testing::Test
{
    CalendarDocument document;
    CalendarView view;
    double dpi = look::LogicalDpi();

    static constexpr int Days = 40;
    static constexpr int FirstDayLine = 2;

    void SetUp() override
    {
        document.SetTabStops({0.6, 1.2, 2.8});
        document.SetFontName("Arial");
        document.SetFontSize(18);
        document.AppendText("Year \xC3\xA9\xF0\x9F\x98\x80\r\nJanuary\r\n");
        for (int day = 1; day <= Days; ++day) {
            document.AppendText(std::to_string(day) + "\t");
            document.SetFontName("Moon Phases");
            document.AppendText("@\t");
            document.SetFontName("Arial");
            document.AppendText("Monday\r\n");
        }
        view.resize(look::Twips(9360), look::Twips(5535));
        view.SetDocument(&document, dpi);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
    }

    static QString DayLine(int day) { return QString::number(day) + QStringLiteral("\t@\tMonday"); }

    // The middle of a line as it is shown, at `x` pixels from the left edge of the text.
    QPoint At(int line, double x) const
    {
        return QPoint(4 + static_cast<int>(x),
                      4 + (line - view.FirstVisibleLine()) * view.LineHeight() + view.LineHeight() / 2);
    }
};

} // namespace

TEST_F(ViewFixture, IndexesTheLinesBetweenParagraphEnds)
{
    ASSERT_EQ(view.LineCount(), FirstDayLine + Days + 1);
    EXPECT_EQ(view.LineText(0), QString::fromUtf8("Year \xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_EQ(view.LineText(1), QStringLiteral("January"));
    for (int day = 1; day <= Days; ++day)
        EXPECT_EQ(view.LineText(FirstDayLine + day - 1), DayLine(day));
    EXPECT_EQ(view.LineText(view.LineCount() - 1), QString());
    const auto formats = view.LineFormats(FirstDayLine + 9); // "10<TAB>@<TAB>Monday"
    ASSERT_EQ(formats.size(), 3);
    EXPECT_EQ(formats[1].start, 3);
    EXPECT_EQ(formats[1].length, 2);
    EXPECT_EQ(formats[1].format.fontFamilies().toStringList().value(0), QStringLiteral("Moon Phases"));
    EXPECT_EQ(formats[2].format.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
}

TEST_F(ViewFixture, KeysMoveTheCaretAndSelect)
{
    const QString year = QString::fromUtf8("Year \xC3\xA9\xF0\x9F\x98\x80");
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, none = Qt::NoModifier;
    const struct
    {
        const char* what;
        Keys keys;
        QString selected;
    } cases[] = {
        {"Shift+End", {{Qt::Key_End, shift}}, year},
        {"a character beyond the BMP is one step",
         {{Qt::Key_End, none}, {Qt::Key_Left, shift}},
         QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"Shift+Right over letters",
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         QStringLiteral("Yea")},
        {"Shift+Down takes the paragraph ends",
         {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}},
         year + QStringLiteral("\nJanuary\n")},
        {"Right at a line's end goes on to the next line",
         {{Qt::Key_Down, none}, {Qt::Key_End, none}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         QStringLiteral("\n1")},
        {"Ctrl+Shift+Right takes a word",
         {{Qt::Key_Down, none}, {Qt::Key_Right, shift | Qt::ControlModifier}},
         QStringLiteral("January")},
        {"Ctrl+Shift+End to the end of the document",
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_End, shift | Qt::ControlModifier}},
         [] {
             QStringList rest;
             for (int day = 2; day <= Days; ++day)
                 rest << DayLine(day);
             return rest.join(QLatin1Char('\n')) + QLatin1Char('\n');
         }()},
        {"Ctrl+End, then Shift+Up takes the last day line",
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, shift}},
         DayLine(Days) + QLatin1Char('\n')},
        {"Shift+Home from inside a line",
         {{Qt::Key_Down, none}, {Qt::Key_End, none}, {Qt::Key_Home, shift}},
         QStringLiteral("January")},
        {"a move without Shift drops the selection", {{Qt::Key_End, shift}, {Qt::Key_Right, none}}, QString()},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(&view, key, modifiers);
        EXPECT_EQ(view.SelectedText(), c.selected) << c.what;
    }

    // Up and Down keep the caret's x, not its column: the weekday stands at the same stop after "9" and "10".
    const int nine = FirstDayLine + 8;
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < nine; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.CursorPosition(), (CalendarView::Position{nine + 1, static_cast<int>(DayLine(10).size())}));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.CursorPosition(), (CalendarView::Position{nine, static_cast<int>(DayLine(9).size())}));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QString everything = QString::fromStdString(std::string(document.Text()));
    everything.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(view.SelectedText(), everything) << "Ctrl+A";
}

TEST_F(ViewFixture, CopiesTheSelectionAsTextAndAsRtf)
{
    // From behind the "é" of the year name (two bytes, one column) to the end of the first day line.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QString::fromUtf8("\xF0\x9F\x98\x80\nJanuary\n1\t@\tMonday"));
    for (const QString& type : RtfMimeData::RtfMimeTypes())
        EXPECT_TRUE(mime->hasFormat(type)) << type.toStdString();
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    const test::RtfReadBack back = test::ReadRtf(rtf.toStdString());
    ASSERT_TRUE(back.wellFormed) << back.error;
    EXPECT_EQ(back.text, "\xF0\x9F\x98\x80\r\nJanuary\r\n1\t@\tMonday");
    ASSERT_EQ(back.spans.size(), 3u);
    EXPECT_EQ(back.spans[1].text, "@\t");
    EXPECT_EQ(back.spans[1].font, "Moon Phases");
    EXPECT_EQ(back.spans[1].halfPoints, 36);
    EXPECT_EQ(back.spans[2].font, "Arial");
    ASSERT_FALSE(back.paragraphTabs.empty());
    for (const auto& tabs : back.paragraphTabs)
        EXPECT_EQ(tabs, (std::vector<long>{864, 1728, 4032}));

    // Nothing selected: Ctrl+C leaves the clipboard as it was.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\xF0\x9F\x98\x80\nJanuary\n1\t@\tMonday"));
}

TEST_F(ViewFixture, MouseSelectsAtTheTabStops)
{
    // Press at the start of the first day line, drag to the weekday name of the third: the text before the
    // third line's weekday, which begins at the stop of 1.2 inches.
    QWidget* area = view.viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, At(FirstDayLine, 1));
    QTest::mouseMove(area, At(FirstDayLine + 2, 1.2 * dpi + 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, At(FirstDayLine + 2, 1.2 * dpi + 2));
    EXPECT_EQ(view.SelectedText(), DayLine(1) + QLatin1Char('\n') + DayLine(2) + QStringLiteral("\n3\t@\t"));

    // Shift+click extends it; a double click takes the word under the pointer.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, At(FirstDayLine + 3, 1));
    EXPECT_EQ(view.SelectedText(),
              DayLine(1) + QLatin1Char('\n') + DayLine(2) + QLatin1Char('\n') + DayLine(3) + QLatin1Char('\n'));
    QTest::mouseDClick(area, Qt::LeftButton, {}, At(FirstDayLine + 4, 1.2 * dpi + 10));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("Monday"));
}

TEST_F(ViewFixture, PaintsTheSymbolsAtTheirTabStops)
{
    // In the first day line the phase symbol, drawn from the "Moon Phases" font, begins just after the stop
    // of 0.6 inches, and nothing is drawn between the day number and it.
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const QPoint middle = At(FirstDayLine, 0);
    auto firstInkFrom = [&](int x) {
        for (; x < shown.width(); ++x)
            for (int y = middle.y() - view.LineHeight() / 2; y < middle.y() + view.LineHeight() / 2; ++y)
                if (shown.pixelColor(x, y).value() < 128)
                    return x;
        return -1;
    };
    const int symbol = firstInkFrom(4 + static_cast<int>(0.3 * dpi));
    EXPECT_GE(symbol, 4 + static_cast<int>(0.6 * dpi));
    EXPECT_LE(symbol, 4 + static_cast<int>(0.6 * dpi) + 4);
    const int weekday = firstInkFrom(4 + static_cast<int>(0.9 * dpi));
    EXPECT_GE(weekday, 4 + static_cast<int>(1.2 * dpi));
    EXPECT_LE(weekday, 4 + static_cast<int>(1.2 * dpi) + 4);

    // Scrolled down, the first line shown starts below the top margin and nothing of the line above it shows.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(view.FirstVisibleLine(), 0);
    const QImage scrolled = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int inkInMargin = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < scrolled.width(); ++x)
            inkInMargin += scrolled.pixelColor(x, y).value() < 200;
    EXPECT_EQ(inkInMargin, 0);
}

TEST_F(ViewFixture, TextBeyondTheLastStopMovesOnInHalfInchesAsOnPaper)
{
    // Past the last stop (2.8 in) a tab moves on to the next half inch, as the copy's RTF says (its default
    // tab): the "." at 2.8 in ends before 2.9 in, so "Winter" begins at 3.0 in.
    CalendarDocument beyond;
    beyond.SetTabStops({0.6, 1.2, 2.8});
    beyond.SetFontSize(18);
    beyond.AppendText("1\t@\tMo\t.\tWinter\r\n");
    view.SetDocument(&beyond, dpi);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const QPoint middle = At(0, 0);
    int winter = -1;
    for (int x = 4 + static_cast<int>(2.9 * dpi); x < shown.width() && winter < 0; ++x)
        for (int y = middle.y() - view.LineHeight() / 2; y < middle.y() + view.LineHeight() / 2; ++y)
            if (shown.pixelColor(x, y).value() < 128) {
                winter = x;
                break;
            }
    EXPECT_GE(winter, 4 + static_cast<int>(3.0 * dpi));
    EXPECT_LE(winter, 4 + static_cast<int>(3.0 * dpi) + 4);

    // A double click just after 3.0 in takes the word that begins there.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(0, 3.0 * dpi + 10));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("Winter"));
    view.SetDocument(&document, dpi);
}

TEST_F(ViewFixture, ScrollsByKeysWheelAndScrollBar)
{
    QScrollBar* bar = view.verticalScrollBar();
    const int page = view.VisibleLineCount();
    ASSERT_LT(page, view.LineCount()) << "the fixture is longer than a screen";
    EXPECT_EQ(bar->maximum(), view.LineCount() - page);

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.FirstVisibleLine(), view.LineCount() - page) << "Ctrl+End shows the last line";
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.FirstVisibleLine(), 0);

    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.FirstVisibleLine(), page);
    EXPECT_EQ(view.CursorPosition().line, page);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.FirstVisibleLine(), 0);
    EXPECT_EQ(view.CursorPosition().line, 0);

    // The wheel scrolls without moving the caret.
    const QPoint inside = At(1, 20);
    QWheelEvent wheel(inside, view.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.FirstVisibleLine(), QApplication::wheelScrollLines());
    EXPECT_EQ(view.CursorPosition().line, 0);

    // A click on the scroll bar below its handle pages down.
    const int before = view.FirstVisibleLine();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
    EXPECT_EQ(view.FirstVisibleLine(), std::min(before + page, bar->maximum()));

    // Down at the bottom of the screen brings the next line into view.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < page; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.FirstVisibleLine(), 1);
}

TEST_F(ViewFixture, HorizontalRangeReachesTheWidestLineBelowTheScreen)
{
    CalendarDocument wide;
    wide.SetFontName("Arial");
    wide.SetFontSize(18);
    for (int i = 0; i < 100; ++i)
        wide.AppendText("Short\r\n");
    wide.AppendText(std::string(200, 'W') + "\r\n");
    view.SetDocument(&wide, dpi);
    view.repaint(); // the first screen, of short lines only
    QApplication::processEvents();

    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(18);
    const qreal widest = QFontMetricsF(arial).horizontalAdvance(QString(200, QLatin1Char('W')));
    const QScrollBar* bar = view.horizontalScrollBar();
    EXPECT_NEAR(bar->maximum() + bar->pageStep(), widest + 2 * 4 + 1, 2) << "the text with both margins";
    view.SetDocument(&document, dpi);
}

TEST(RtfMimeData, WritesTheRtfOnlyWhenAProgramAsksAndOnce)
{
    int renders = 0;
    RtfMimeData data([&renders] {
        ++renders;
        return QByteArray("{\\rtf1 x}");
    });
    EXPECT_TRUE(data.hasFormat(QStringLiteral("text/rtf")));
    EXPECT_TRUE(data.formats().contains(QStringLiteral("application/rtf")));
    EXPECT_EQ(renders, 0) << "offering the formats writes nothing";
    for (const QString& type : RtfMimeData::RtfMimeTypes())
        EXPECT_EQ(data.data(type), QByteArray("{\\rtf1 x}")) << type.toStdString();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(data.data(QStringLiteral("text/rtf")).constData(), data.data(QStringLiteral("text/richtext")).constData())
        << "each program that asks shares the bytes written once";
}
