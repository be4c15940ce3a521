/*
 * Drives the program from the setup window to the calendar window and back, and checks what the
 * user would see and what lands on the clipboard. A test types its settings, presses Generate,
 * lets a ModalAnswerer deal with the moon dialogs and then looks up the calendar window with
 * ShownCalendar. Expected text and RTF are derived from the document that the window itself holds,
 * so view, clipboard and document are compared with one another. The setup window is hidden while
 * a calendar is open and comes back when it closes, which is why the tests close the calendar at
 * their end.
 */
#include "GuiDriver.h"

#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "gui/CalendarView.h"
#include "gui/PrintPage.h"
#include "gui/RtfMimeData.h"
#include "gui/Tellurim.h"
#include "gui/WindowLook.h"
#include "gui/frmDisplayCalendar.h"
#include "support/RtfReader.h"

#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// The RTF that a paste of the document receives, with the page set-up of the system's locale.
std::string ToRtfWithPage(const CalendarDocument& document)
{
    // The page depends on the system's locale, so the expected RTF is worked out at run time and
    // the tests hold under other locales too.
    const PageSetup page = PrintPage::For(document);
    return ToRtf(document, &page);
}

// Fixture for the way from the setup window to the calendar; the answer passed in decides how each
// moon dialog ends.
struct Generate : SetupWindowFixture
{
    // Clicks Generate with `answer` handling each moon dialog; returns the calendar window, if one opened.
    frmDisplayCalendar* ClickGenerate(std::function<void(QWidget*)> answer, std::vector<QString>* titles = nullptr)
    {
        // The moon dialogs are modal and run inside the click on Generate, so the answerer has to
        // be in place before it.
        ModalAnswerer answerer(std::move(answer));
        Click(Find(&window, "cbGenerate"));
        // Read after the click, when the dialogs are done; there is one title per dialog, in the
        // order they opened.
        if (titles)
            *titles = answerer.Titles();
        // Null when Generate was refused, so callers check the result before using it.
        return ShownCalendar();
    }
};

} // namespace

TEST_F(Generate, RoundTrip)
{
    // Two moons mean two dialogs, and two phase cells in the day line checked below.
    TypeInto(Field("EnterNumbers3"), QStringLiteral("2"));
    Click(Find(&window, "ckb_moon_phases"));

    // The first moon takes 29 days, the second is confirmed unchanged.
    std::vector<QString> titles;
    frmDisplayCalendar* calendar = ClickGenerate(
        [](QWidget* d) {
            // One answer serves both dialogs, so the title tells them apart. The field opens with
            // its value selected, so typing gives "29" and not "3029".
            if (d->windowTitle().endsWith(QLatin1String("Moon 1")))
                QTest::keyClicks(Find<QLineEdit>(d, "DrawText"), QStringLiteral("29"));
            Click(Find(d, "OK"));
        },
        &titles);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(titles,
              (std::vector<QString>{QStringLiteral("Data for Moon: Moon 1"), QStringLiteral("Data for Moon: Moon 2")}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("Tellurim"));
    EXPECT_EQ(calendar->focusWidget(), Find(calendar, "ToClipboard"));
    // Moons is indexed by the number in the dialog's title: Moon 1 is Moons[1].
    EXPECT_EQ(state.Moons[1].DaysBetweenFull, 29);

    // The view shows the document: same text, symbol font on the phase runs, tab stops at the screen's DPI.
    const CalendarDocument& document = calendar->Document();
    auto* view = Find<CalendarView>(calendar, "Calendar");
    QString expected = QString::fromStdString(std::string(document.Text()));
    // The document ends its lines with CR LF. Joining the view's lines with one separator and
    // turning CR LF into the same one compares the line breaks along with the text.
    expected.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    QStringList lines;
    for (int line = 0; line < view->LineCount(); ++line)
        lines << view->LineText(line);
    EXPECT_EQ(lines.join(QChar::ParagraphSeparator), expected);
    // Lines count from 0, so this is the fifth: the day number, a phase cell for each of the two
    // moons, the weekday and the event, parted by tabs.
    EXPECT_EQ(view->LineText(4), QStringLiteral("1\t@\t@\tMonday\tFirst Day Of Winter"));
    const auto formats = view->LineFormats(4);
    // Guards the indexing below: formats[1] is the run that holds the phase symbols, after the one
    // with the day number.
    ASSERT_GE(formats.size(), 3);
    EXPECT_EQ(formats[1].format.fontFamilies().toStringList().value(0), QStringLiteral("Moon Phases"));
    // The format names the font that is asked for, while QFontInfo reports the one Qt resolved it
    // to, so a font that failed to load shows up here.
    EXPECT_EQ(QFontInfo(formats[1].format.font()).family(), QStringLiteral("Moon Phases"))
        << "drawn with the program's own font, not a substitute";
    EXPECT_EQ(formats[1].format.fontPointSize(), 18);
    const double dpi = window.screen()->logicalDotsPerInch();
    const auto tabs = view->LineOption().tabs();
    ASSERT_EQ(tabs.size(), 4);
    // Tab stops are set in inches and scaled by the screen: the fourth lies at 2.2 + 1.2 = 3.4
    // inches, which is 326.4 pixels at 96 DPI.
    EXPECT_DOUBLE_EQ(tabs[3].position, (2.2 + 0.6 * 2) * dpi);

    // Copy: RTF only, under the names other programs read it from, the bytes of the document's RTF.
    Click(Find(calendar, "ToClipboard"));
    // The second copy replaces the first, so the checks below also cover copying over the
    // calendar's own data.
    Click(Find(calendar, "ToClipboard"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    QStringList formatsOnClipboard = mime->formats();
    // Both lists are sorted because the order of the formats does not matter; a format too many or
    // too few still fails.
    formatsOnClipboard.sort();
    QStringList wanted = frmDisplayCalendar::RtfMimeTypes();
    wanted.sort();
    EXPECT_EQ(formatsOnClipboard, wanted);
    EXPECT_FALSE(mime->hasText());
    // Held as a string of its own, since it is compared again after the calendar window has been
    // destroyed.
    const std::string rtf = ToRtfWithPage(document);
    EXPECT_EQ(mime->data(QStringLiteral("text/rtf")), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    EXPECT_TRUE(calendar->Hint().isEmpty());

    // Closing brings the setup window back as it was; Generate again offers the values accepted before. A copy
    // not yet pasted still gives the calendar once its window is gone.
    Click(Find(calendar, "ToClipboard"));
    // QPointer turns null when the window is destroyed; the plain pointer must not be used after
    // that.
    QPointer<frmDisplayCalendar> closed = calendar;
    calendar->close();
    QApplication::processEvents();
    // processEvents does not carry out deferred deletes when called outside an event loop, so they
    // are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")),
              QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Field("EnterNumbers3")->text(), QStringLiteral("2"));

    QStringList offered;
    // Cancel in a moon dialog drops the changes to that moon but not the calendar, which opens all
    // the same. The offered values are 29, typed in the first round, and 30, left unchanged there.
    frmDisplayCalendar* second = ClickGenerate([&](QWidget* d) {
        offered << Find<QLineEdit>(d, "DrawText")->text();
        Click(Find(d, "Cancel"));
    });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("29"), QStringLiteral("30")}));
    const QPoint centre = second->frameGeometry().center();
    // manhattanLength adds the horizontal and vertical distance; up to 4 pixels allow for rounding
    // when odd sizes are halved.
    EXPECT_LE((centre - second->screen()->geometry().center()).manhattanLength(), 4);
    second->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Generate, NoMoonsOpensWithoutADialog)
{
    TypeInto(Field("EnterNumbers3"), QStringLiteral("0"));
    std::vector<QString> titles;
    // With no moons there should be no dialog. One that did open would be closed and leave its
    // title in the list, instead of blocking the test.
    frmDisplayCalendar* calendar = ClickGenerate([](QWidget* d) { d->close(); }, &titles);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(titles.empty());
    calendar->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Generate, EnterOnTheFocusedGenerateGenerates)
{
    Find(&window, "DayOfTheYear")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Also checks the tab order: Generate follows DayOfTheYear. Without the focus on the button,
    // the Return below would go to another control.
    ASSERT_EQ(QApplication::focusWidget(), Find(&window, "cbGenerate"));
    ModalAnswerer answerer([](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    // The number of moons is left at its default, which gives one dialog.
    EXPECT_EQ(answerer.Titles(), std::vector<QString>{QStringLiteral("Data for Moon: Moon 1")});
    frmDisplayCalendar* calendar = ShownCalendar();
    ASSERT_NE(calendar, nullptr);
    calendar->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Generate, RefusedYearStaysOnTheSetupWindow)
{
    TypeInto(Field("DaysPerYear"), QStringLiteral("40000"));
    frmDisplayCalendar* calendar = ClickGenerate([](QWidget* d) { d->close(); });
    EXPECT_EQ(calendar, nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Hint(), QStringLiteral("The days per year must be a number from 0 to 32767."));
    // The focus goes to the refused field, so the user can correct it at once.
    EXPECT_EQ(QApplication::focusWidget(), Field("DaysPerYear"));
}

TEST_F(Generate, TabIntoTheViewAndCopyWhatIsSelected)
{
    TypeInto(Field("EnterNumbers3"), QStringLiteral("0"));
    frmDisplayCalendar* calendar = ClickGenerate([](QWidget* d) { d->close(); });
    ASSERT_NE(calendar, nullptr);
    // The keys below rely on the focus, which is settled once the window system has activated the
    // new window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(calendar));
    auto* view = Find<CalendarView>(calendar, "Calendar");
    // ToClipboard has the focus when the window opens, so a single Tab reaches the view.
    QTest::keyClick(calendar->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(calendar->focusWidget(), view);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QString expected = QString::fromStdString(std::string(calendar->Document().Text()));
    // Plain text is copied with LF line ends. The phase key below is replaced as one run of nine
    // symbols, the new moon standing at both ends, so hyphens and brackets elsewhere stay as they
    // are.
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The plain text reads the phase key as Unicode moons, new moon (U+1F311) to full moon (U+1F315) and back.
    expected.replace(
        QLatin1String(" - ( (] (]+ (+) +[) [) ) - "),
        QString::fromUtf8(" \xF0\x9F\x8C\x91 \xF0\x9F\x8C\x92 \xF0\x9F\x8C\x93 \xF0\x9F\x8C\x94 \xF0\x9F\x8C\x95 "
                          "\xF0\x9F\x8C\x96 \xF0\x9F\x8C\x97 \xF0\x9F\x8C\x98 \xF0\x9F\x8C\x91 "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    calendar->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Generate, CopyThatTheClipboardDoesNotKeepLeavesTheCalendarAndSaysSo)
{
    frmDisplayCalendar* calendar = ClickGenerate([](QWidget* d) { Click(Find(d, "OK")); });
    ASSERT_NE(calendar, nullptr);
    const std::string text(calendar->Document().Text());
    const std::string rtf = ToRtfWithPage(calendar->Document());

    // Another program takes the clipboard the moment the calendar is put there, as a clipboard that cannot
    // take the data leaves it: without the calendar.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMetaObject::Connection takenAway = QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
        const QMimeData* mime = clipboard->mimeData();
        // clear() raises dataChanged again, and this test ends the recursion: the second time
        // round there is no RTF left to clear.
        if (mime && mime->hasFormat(QStringLiteral("text/rtf")))
            clipboard->clear();
    });
    Click(Find(calendar, "ToClipboard"));
    // Without this the retry below would be cleared as well.
    QObject::disconnect(takenAway);
    QApplication::processEvents();

    const QMimeData* mime = clipboard->mimeData();
    EXPECT_FALSE(mime && mime->hasFormat(QStringLiteral("text/rtf")));
    ASSERT_EQ(ShownCalendar(), calendar) << "the calendar window stays";
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(calendar->Document().Text(), text);
    EXPECT_EQ(ToRtfWithPage(calendar->Document()), rtf);
    EXPECT_EQ(calendar->Hint(), QStringLiteral("The clipboard did not take the calendar; please try again."));

    // Trying again when the clipboard keeps it copies the same calendar, and the hint goes.
    Click(Find(calendar, "ToClipboard"));
    // Fetched anew, because the clipboard owns its data and the earlier pointer may be stale after
    // another copy.
    mime = clipboard->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(mime->data(QStringLiteral("text/rtf")), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    EXPECT_TRUE(calendar->Hint().isEmpty());
    calendar->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Generate, WindowsShowTheirColourAndShareTheOnePalette)
{
    // The style caches a control's look under the control's palette: controls that share one palette are drawn once
    // for the whole program, however many windows open.
    const QColor colour(175, 167, 128);
    // Samples a pixel two in from the left and two below `top`; with a menu bar 22 pixels high
    // that is (2, 24).
    auto background = [](QWidget* w, int top = 0) { return w->grab().toImage().pixelColor(2, top + 2); };
    // Palettes that share their data have the same cache key, whereas equal colours set separately
    // do not, so comparing keys proves the sharing.
    std::vector<qint64> paletteKeys{Find(&window, "cbGenerate")->palette().cacheKey()};
    std::vector<QColor> backgrounds{background(&window, Find(&window, "menuBar")->height())}; // below the menu bar
    TypeInto(Field("EnterNumbers3"), QStringLiteral("2"));
    // The dialogs are sampled while they are open, since they are gone once Generate returns.
    frmDisplayCalendar* calendar = ClickGenerate([&](QWidget* d) {
        backgrounds.push_back(background(d));
        paletteKeys.push_back(Find(d, "OK")->palette().cacheKey());
        Click(Find(d, "OK"));
    });
    ASSERT_NE(calendar, nullptr);
    backgrounds.push_back(background(calendar));
    paletteKeys.push_back(Find(calendar, "ToClipboard")->palette().cacheKey());
    // Four samples: the setup window, two moon dialogs and the calendar.
    EXPECT_EQ(backgrounds, std::vector<QColor>(4, colour));
    EXPECT_EQ(paletteKeys, std::vector<qint64>(4, QApplication::palette().cacheKey()));
    calendar->close();
}
