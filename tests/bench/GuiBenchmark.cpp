// The windows with the largest year, offscreen, on the paths a user waits for: (a) from the last moon dialog's Return
// to the calendar painted, (b) from Copy To Clipboard to the RTF a program pastes (page set-up and RTF). Run by hand,
// not by CI. A benchmark named ...FirstInProcess times one go in a fresh process: run it alone, once per launch.
#include "app/KeepFreedMemory.h"
#include "core/generator/GenerateCalendar.h"
#include "gui/CalendarFile.h"
#include "gui/CalendarView.h"
#include "gui/PrintPage.h"
#include "gui/Tellurim.h"
#include "gui/WindowLook.h"
#include "gui/frmDisplayCalendar.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace tellurim;

namespace {

struct Largest
{
    CalendarDefinition definition;
    Module1 state;
};

Largest LargestYear()
{
    Largest y;
    NameLists lists;
    ApplySetupDefaults(y.state, lists);
    CalendarDefinition& d = y.definition;
    d.DaysPerYear = "32766";
    d.Text6 = "The Year of the Long Count";
    d.ckb_moon_phases = d.DayOfTheYear = d.BlankBeforeMonth = d.BlankBetweenWeeks = true;
    d.List1[MonthNames].clear();
    y.state.MonthCount = 25;
    for (int m = 1; m <= 25; ++m) {
        y.state.DaysInMonth[m] = static_cast<std::int16_t>(32766 / 25 + (m <= 32766 % 25 ? 1 : 0));
        d.List1[MonthNames].push_back("Month " + std::to_string(m));
    }
    d.List1[MoonNames].clear();
    for (int i = 1; i <= 10; ++i) {
        d.List1[MoonNames].push_back("Moon " + std::to_string(i));
        ApplyMoonDefaults(y.state, i);
        y.state.Moons[i].DaysBetweenFull = static_cast<std::int16_t>(20 + 3 * i);
    }
    return y;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Path (a): from the return of the last moon prompt to the calendar window shown and painted.
void CalendarWindowAfterLastPrompt(benchmark::State& bench)
{
    Largest y = LargestYear();
    for (auto _ : bench) {
        QElapsedTimer sinceLastPrompt;
        auto* window = new frmDisplayCalendar(y.state, y.definition, nullptr, [&](int moon) {
            if (moon == 10)
                sinceLastPrompt.start(); // the prompt returns right after
        });
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            bench.SkipWithError("the calendar window was not shown");
        window->repaint();
        bench.SetIterationTime(static_cast<double>(sinceLastPrompt.nsecsElapsed()) / 1e9);
        delete window;
        QApplication::processEvents();
    }
    bench.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void LastPromptToCalendarShown(benchmark::State& bench)
{
    CalendarWindowAfterLastPrompt(bench);
}

// Path (a) as a process's first calendar meets it: fonts, memory and caches all fresh.
void LastPromptToCalendarShownFirstInProcess(benchmark::State& bench)
{
    CalendarWindowAfterLastPrompt(bench);
}

// Path (b): Copy To Clipboard, then a program asks for the RTF: the page set-up and the RTF written, as the
// clipboard hands them over.
void WholePaste(benchmark::State& bench)
{
    Largest y = LargestYear();
    frmDisplayCalendar window(y.state, y.definition, nullptr, [](int) {});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        bench.SkipWithError("the calendar window was not shown");
    auto* button = window.findChild<QPushButton*>(QStringLiteral("ToClipboard"));
    for (auto _ : bench) {
        button->click();
        const QByteArray rtf = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf"));
        if (rtf.isEmpty())
            bench.SkipWithError("the clipboard gave no RTF");
        benchmark::DoNotOptimize(rtf.data());
    }
}

void WholePasteOfLargestYear(benchmark::State& bench)
{
    WholePaste(bench);
}

// Path (b) as the first paste of a process, after its calendar window was painted.
void WholePasteOfLargestYearFirstInProcess(benchmark::State& bench)
{
    WholePaste(bench);
}

// The view's own part of that: indexing and measuring the lines of the largest year, then painting the
// first screen, without the generation.
void ViewShowsLargestYear(benchmark::State& bench)
{
    Largest y = LargestYear();
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, [](int) {});
    for (auto _ : bench) {
        CalendarView view;
        view.resize(look::Twips(9360), look::Twips(5535));
        view.SetDocument(&document, look::LogicalDpi());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            bench.SkipWithError("the view was not shown");
        view.repaint();
        QApplication::processEvents(); // the widest line's estimate, which the first paint leaves for after it
    }
}

// A screen reader's first look at the calendar of the largest year: the text's length (which reads every line
// once, its phase symbols as words) and the line at the caret.
void ScreenReaderFirstReadsLargestYear(benchmark::State& bench)
{
    Largest y = LargestYear();
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, [](int) {});
    for (auto _ : bench) {
        CalendarView view;
        view.SetDocument(&document, look::LogicalDpi());
        view.SetPhaseLayout(PhaseLayoutOf(y.definition));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
        int start = 0;
        int end = 0;
        benchmark::DoNotOptimize(text->characterCount());
        benchmark::DoNotOptimize(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end));
    }
}

void CopyToClipboard(benchmark::State& bench)
{
    Largest y = LargestYear();
    frmDisplayCalendar window(y.state, y.definition, nullptr, [](int) {});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        bench.SkipWithError("the calendar window was not shown");
    auto* button = window.findChild<QPushButton*>(QStringLiteral("ToClipboard"));
    for (auto _ : bench)
        button->click();
    bench.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// What a paste of the largest year waits for beyond its RTF: the page set-up, every day line laid out in the
// fonts' own metrics.
void PageSetupOfLargestYear(benchmark::State& bench)
{
    Largest y = LargestYear();
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, nullptr);
    for (auto _ : bench) {
        PageSetup page = PrintPage::For(document);
        benchmark::DoNotOptimize(page);
    }
}

// Export as PDF of the largest year, from the generated document to the file written whole: the pages laid out,
// painted and compressed. With TELLURIM_LARGEST_RTF set, the same calendar's RTF (with its page set-up, as Save As
// writes it) is written to that file first, for a word processor to convert the same year
// (tests/bench/pdf_vs_soffice.sh).
void ExportPdfOfLargestYear(benchmark::State& bench)
{
    Largest y = LargestYear();
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, nullptr);
    const CalendarColumns columns = CalendarColumnsOf(y.definition);
    QTemporaryDir dir;
    const QString rtfPath = qEnvironmentVariable("TELLURIM_LARGEST_RTF");
    QString error;
    if (!rtfPath.isEmpty() && !CalendarFile::Write(rtfPath, CalendarFile::Type::Rtf, document, columns, {}, &error))
        bench.SkipWithError(error.toStdString().c_str());
    const QString pdf = dir.filePath(QStringLiteral("largest.pdf"));
    for (auto _ : bench) {
        if (!CalendarFile::Write(pdf, CalendarFile::Type::Pdf, document, columns, {}, &error))
            bench.SkipWithError(error.toStdString().c_str());
    }
    bench.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
}

void SetupWindowAppears(benchmark::State& bench)
{
    for (auto _ : bench) {
        Module1 state;
        Tellurim window(state);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            bench.SkipWithError("the setup window was not shown");
    }
}

} // namespace

BENCHMARK(LastPromptToCalendarShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LastPromptToCalendarShownFirstInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WholePasteOfLargestYear)->Unit(benchmark::kMillisecond);
BENCHMARK(WholePasteOfLargestYearFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ViewShowsLargestYear)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenReaderFirstReadsLargestYear)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyToClipboard)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSetupOfLargestYear)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportPdfOfLargestYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SetupWindowAppears)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    tellurim::KeepFreedMemory(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
