/*
 * Runs the setup window and the calendar window short of memory and checks that both survive, say
 * so in their hints and work again afterwards. Each test types a year whose document needs large
 * blocks, sets the allocation limit for one inner block around a single action, and repeats that
 * action once the limit is gone. The limit is process-wide, so it must not outlast its block.
 */
#include "FailingAllocation.h"
#include "GuiDriver.h"

#include "gui/RtfMimeData.h"
#include "gui/frmDisplayCalendar.h"

#include <QClipboard>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// Requests this large fail: the document of the largest year needs them, the windows' own small ones go on.
constexpr std::size_t Large = 512 * 1024;

struct OutOfMemory : SetupWindowFixture
{
    frmDisplayCalendar* ClickGenerate()
    {
        // The answerer must live across the click: a modal dialog opened by it runs its own event
        // loop, and only the answerer's timer presses OK there.
        ModalAnswerer answerer([](QWidget* d) { Click(Find(d, "OK")); });
        Click(Find(&window, "cbGenerate"));
        return ShownCalendar();
    }

    QStringList Texts()
    {
        // A flat picture of the window, fields with their names and lists by their rows, so that
        // one comparison shows what a failed Generate changed.
        QStringList texts;
        for (QLineEdit* field : window.findChildren<QLineEdit*>())
            texts << field->objectName() + QLatin1Char('=') + field->text();
        for (QListWidget* list : window.findChildren<QListWidget*>())
            texts << Items(list).join(QLatin1Char(','));
        return texts;
    }
};

} // namespace

TEST_F(OutOfMemory, GenerateSaysSoAndLeavesTheWindowAsItWas)
{
    // The largest year: 32766 days in 25 months.
    TypeInto(Field("DaysPerYear"), QStringLiteral("32766"));
    // 24 months of 1311 days make 31464; the 25th takes the remaining 1302.
    TypeInto(Field("EnterNumbers1"), QStringLiteral("1311"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QStringList before = Texts();

    {
        FailingAllocations failing(Large);
        EXPECT_EQ(ClickGenerate(), nullptr);
    }
    // The focus check below needs an active window again after the dialog has closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(window.Hint(),
              QStringLiteral("There was not enough memory for this calendar; nothing has changed. Close "
                             "other programs or make the year smaller, then press Generate again."));
    EXPECT_EQ(QApplication::focusWidget(), Find(&window, "cbGenerate"));

    // With the memory back, the program goes on.
    frmDisplayCalendar* calendar = ClickGenerate();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(window.Hint(), QString());
    calendar->close();
}

TEST_F(OutOfMemory, APasteThatCannotBeWrittenGetsNothingAtOnce)
{
    TypeInto(Field("DaysPerYear"), QStringLiteral("32766"));
    TypeInto(Field("EnterNumbers1"), QStringLiteral("1311"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    frmDisplayCalendar* calendar = ClickGenerate();
    ASSERT_NE(calendar, nullptr);
    Click(Find(calendar, "ToClipboard"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));

    {
        FailingAllocations failing(Large);
        // The text is written when it is asked for, so the shortage hits this call and not the
        // copy.
        EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).isEmpty()) << "the other program is answered with nothing";
    }
    QApplication::processEvents();
    EXPECT_EQ(calendar->Hint(), QStringLiteral("No memory to write the calendar for that paste; it got nothing."));
    EXPECT_TRUE(calendar->isVisible());

    // With the memory back, the next paste gets the whole calendar.
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    // The opening and the closing brace together show that the text was not cut short.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    calendar->close();
}
