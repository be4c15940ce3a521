// The random walk through the windows, for CI and for long runs:
//   window_walk --seeds=1,2,3 --steps=3000     each seed for that many steps
//   window_walk --seed=7 --steps=412           a replay of a reported failure
//   window_walk --first-seed=100 --minutes=30  seed after seed until the time is up (a long run by hand)
// Prints the seed, the step count and every step at the first broken rule of a seed, and exits 1; with
// --keep-going it goes on with the next seed first. --print-steps prints the steps of every seed.
#include "WindowWalk.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool Option(const std::string& arg, const char* name, std::string& value)
{
    const std::string prefix = std::string("--") + name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = arg.substr(prefix.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<std::uint64_t> seeds;
    long steps = 2000;
    double minutes = 0;
    std::uint64_t firstSeed = 1;
    bool keepGoing = false;
    bool printSteps = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (Option(arg, "seed", value) || Option(arg, "seeds", value)) {
            std::size_t at = 0;
            while (at < value.size()) {
                const std::size_t comma = value.find(',', at);
                seeds.push_back(std::stoull(value.substr(at, comma - at)));
                at = comma == std::string::npos ? value.size() : comma + 1;
            }
        } else if (Option(arg, "steps", value)) {
            steps = std::stol(value);
        } else if (Option(arg, "minutes", value)) {
            minutes = std::stod(value);
        } else if (arg == "--print-steps") {
            printSteps = true;
        } else if (arg == "--keep-going") {
            keepGoing = true;
        } else if (Option(arg, "first-seed", value)) {
            firstSeed = std::stoull(value);
        } else {
            std::cerr << "usage: window_walk [--seeds=S,...] [--steps=N] [--first-seed=S --minutes=M] [--keep-going] "
                         "[--print-steps]\n";
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    auto timeLeft = [&] {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - start).count()
            < minutes;
    };
    if (seeds.empty() && minutes <= 0)
        seeds = {1};
    long total = 0;
    int failed = 0;
    for (std::size_t n = 0; n < seeds.size() || (minutes > 0 && timeLeft()); ++n) {
        const std::uint64_t seed = n < seeds.size() ? seeds[n] : firstSeed + (n - seeds.size());
        tellurim::test::WindowWalk walk(seed);
        walk.Run(steps);
        total += walk.StepsTaken();
        std::cout << walk.Report(printSteps) << std::flush;
        failed += walk.Failed();
        if (walk.Failed() && !keepGoing)
            break;
    }
    std::cout << "window walk: " << total << " steps in all, " << failed << " seeds broke a rule\n";
    return failed ? 1 : 0;
}
