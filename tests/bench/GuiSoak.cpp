// A soak of the windows, offscreen: in one process, cycle after cycle of the largest year through the real
// windows - Generate, the ten moon dialogs answered with Enter, Copy To Clipboard, the clipboard's RTF read as a
// word processor reads it, the calendar window closed - with the resident memory printed every so many cycles.
// A measurement, run by hand, not a test:
//   gui_soak [--cycles=1000] [--every=100]
#include "app/KeepFreedMemory.h"
#include "gui/Tellurim.h"
#include "gui/WindowLook.h"
#include "gui/frmDisplayCalendar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

using namespace tellurim;

namespace {

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the C library has handed out and not had back, in megabytes (-1 where that is not known).
double HeapInUseMegabytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return -1;
#endif
}

void Fail(const char* why)
{
    std::fprintf(stderr, "gui_soak: %s\n", why);
    std::exit(1);
}

template <typename T = QWidget> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        Fail("a control is missing");
    return child;
}

void Type(QWidget* window, const char* field, const char* text)
{
    auto* edit = Child<QLineEdit>(window, field);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QApplication::processEvents(); // the select-all on focus
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QLatin1String(text));
}

frmDisplayCalendar* ShownCalendar()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* calendar = qobject_cast<frmDisplayCalendar*>(w); calendar && calendar->isVisible())
            return calendar;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    look::LoadResources();
    long cycles = 1000;
    long every = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--cycles=", 0) == 0)
            cycles = std::stol(arg.substr(9));
        else if (arg.rfind("--every=", 0) == 0)
            every = std::max(1L, std::stol(arg.substr(8)));
        else
            Fail("usage: gui_soak [--cycles=N] [--every=N]");
    }

    Module1 state;
    Tellurim setup(state);
    setup.show();
    if (!QTest::qWaitForWindowActive(&setup))
        Fail("the setup window did not become active");
    // The largest year: 32766 days in 25 months, 10 moons, every option.
    Type(&setup, "DaysPerYear", "32766");
    Type(&setup, "EnterNumbers1", "1311");
    Type(&setup, "EnterNumbers3", "10");
    Type(&setup, "Text6", "The Year of the Long Count");
    for (const char* box : {"BlankBetweenWeeks", "BlankBeforeMonth", "DayOfTheYear", "ckb_moon_phases"})
        Child<QAbstractButton>(&setup, box)->click();
    auto* generate = Child<QPushButton>(&setup, "cbGenerate");

    // Each moon dialog is answered with Enter once it is the active window, as a user answers it.
    int answered = 0;
    QTimer answerer;
    answerer.setInterval(1);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->isActiveWindow() && !modal->property("answered").toBool()) {
            modal->setProperty("answered", true);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Return);
            ++answered;
        }
    });
    answerer.start();

    std::printf("%8s %12s %12s\n", "cycle", "resident_MB", "heap_MB");
    for (long cycle = 1; cycle <= cycles; ++cycle) {
        answered = 0;
        QTest::mouseClick(generate, Qt::LeftButton, {}, generate->rect().center());
        frmDisplayCalendar* calendar = ShownCalendar();
        if (!calendar || answered != 10)
            Fail("Generate did not bring the calendar window after ten moon dialogs");
        if (!QTest::qWaitForWindowExposed(calendar))
            Fail("the calendar window was not shown");
        Child<QPushButton>(calendar, "ToClipboard")->click();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime || mime->data(QStringLiteral("text/rtf")).size() < 1000000)
            Fail("the clipboard did not give the calendar's RTF");
        calendar->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (ShownCalendar() || !setup.isVisible())
            Fail("closing the calendar window did not bring the setup window back");
        if (cycle == 1 || cycle == 20 || cycle % every == 0) {
            std::printf("%8ld %12.1f %12.1f\n", cycle, ResidentMegabytes(), HeapInUseMegabytes());
            std::fflush(stdout);
        }
    }
    // Ends without tearing down, so that what a heap profiler (heaptrack) reports as leaked is what was alive
    // after the last cycle: compare two runs of different lengths to see what grows.
    std::fflush(stdout);
    std::_Exit(0);
}
