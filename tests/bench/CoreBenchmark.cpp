// The largest year through generation and its RTF form. Run by hand, not by CI. A benchmark named ...FirstInProcess
// times one go in a fresh process: run it alone, once per launch (tests/bench/alternate.py). Freed memory is kept for
// the next iteration as the program keeps it for the next calendar; FreshMemory shows a first calendar instead.
#include "app/KeepFreedMemory.h"
#include "core/generator/GenerateCalendar.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfWriter.h"

#include <benchmark/benchmark.h>

using namespace tellurim;

namespace {

struct Largest
{
    CalendarDefinition definition;
    Module1 state;
};

Largest LargestYear(int days, int moons)
{
    Largest y;
    NameLists lists;
    ApplySetupDefaults(y.state, lists);
    CalendarDefinition& d = y.definition;
    d.DaysPerYear = std::to_string(days);
    d.Text6 = "The Year of the Long Count";
    d.ckb_moon_phases = d.DayOfTheYear = d.BlankBeforeMonth = d.BlankBetweenWeeks = true;
    d.List1[MonthNames].clear();
    y.state.MonthCount = 25;
    for (int m = 1; m <= 25; ++m) {
        y.state.DaysInMonth[m] = static_cast<std::int16_t>(days / 25 + (m <= days % 25 ? 1 : 0));
        d.List1[MonthNames].push_back("Month " + std::to_string(m));
    }
    d.List1[MoonNames].clear();
    for (int i = 1; i <= moons; ++i) {
        d.List1[MoonNames].push_back("Moon " + std::to_string(i));
        ApplyMoonDefaults(y.state, i);
        y.state.Moons[i].DaysBetweenFull = static_cast<std::int16_t>(20 + 3 * i);
    }
    return y;
}

void GenerateAndRtf(benchmark::State& bench)
{
    const int days = static_cast<int>(bench.range(0));
    const int moons = static_cast<int>(bench.range(1));
    Largest y = LargestYear(days, moons);
    std::size_t bytes = 0;
    for (auto _ : bench) {
        CalendarDocument document;
        GenerateCalendar(document, y.definition, y.state, nullptr);
        std::string rtf = ToRtf(document);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    bench.counters["rtf_bytes"] = static_cast<double>(bytes);
    bench.SetComplexityN(static_cast<benchmark::IterationCount>(days) * (moons + 1));
}

// As a process's first calendar: the memory given back to the system before each one, so that every page
// written is fresh (a page fault each). Generation alone is what the window waits for before it shows the year,
// since the RTF is written only when a program pastes.
void FirstCalendar(benchmark::State& bench, bool withRtf)
{
    Largest y = LargestYear(32766, 10);
    for (auto _ : bench) {
        bench.PauseTiming();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        bench.ResumeTiming();
        CalendarDocument document;
        GenerateCalendar(document, y.definition, y.state, nullptr);
        if (withRtf) {
            std::string rtf = ToRtf(document);
            benchmark::DoNotOptimize(rtf.data());
        }
        benchmark::DoNotOptimize(document.Text().data());
    }
}

void GenerateAndRtfFreshMemory(benchmark::State& bench)
{
    FirstCalendar(bench, true);
}

void GenerateFreshMemory(benchmark::State& bench)
{
    FirstCalendar(bench, false);
}

// A process's first calendar: generation alone in a fresh process. Run it alone, once per launch.
void GenerateFirstInProcess(benchmark::State& bench)
{
    FirstCalendar(bench, false);
}

void GenerateOnly(benchmark::State& bench)
{
    Largest y = LargestYear(32766, 10);
    for (auto _ : bench) {
        CalendarDocument document;
        GenerateCalendar(document, y.definition, y.state, nullptr);
        benchmark::DoNotOptimize(document.Text().data());
    }
}

void RtfOnly(benchmark::State& bench)
{
    Largest y = LargestYear(32766, 10);
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, nullptr);
    for (auto _ : bench) {
        std::string rtf = ToRtf(document);
        benchmark::DoNotOptimize(rtf.data());
    }
}

// What the copy adds for the page set-up: the day lines laid out (a byte-count measure stands in for the
// window's font metrics, which are asked once for each distinct text).
void PageSetupOnly(benchmark::State& bench)
{
    Largest y = LargestYear(32766, 10);
    CalendarDocument document;
    GenerateCalendar(document, y.definition, y.state, nullptr);
    for (auto _ : bench) {
        PageSetup page
            = ChoosePageSetup(Paper::A4, WidestDayLine(document, [](std::string_view text, const std::string&, double) {
                                  return 0.14 * static_cast<double>(text.size());
                              }));
        benchmark::DoNotOptimize(page);
    }
}

} // namespace

BENCHMARK(GenerateAndRtf)
    ->Unit(benchmark::kMillisecond)
    ->Args({32766, 10})
    ->Args({32766, 5})
    ->Args({32766, 0})
    ->Args({16383, 10})
    ->Args({8191, 10})
    ->Complexity(benchmark::oN);
BENCHMARK(GenerateAndRtfFreshMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateFreshMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GenerateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSetupOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    tellurim::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
