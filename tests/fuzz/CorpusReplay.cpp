// Runs every file of the fuzz corpora through the same cases and checks as the fuzz targets, without libFuzzer; and
// keeps in a year file the setup windows that the calendar cases (the corpus and random ones) decode.
#include "FuzzCase.h"
#include "YearFileCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CorpusFiles(const char* folder = TELLURIM_FUZZ_CORPUS)
{
    std::vector<std::string> names;
    // The error_code overload turns a folder that cannot be opened into an empty range instead of
    // an exception. The lists are built while googletest registers the parameterized tests, so a
    // missing folder shows up as a failed CorpusIsThere rather than as a crash before the tests
    // run.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the index that TestName puts into a test's
    // name the same from run to run for the same set of files.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadFile(const std::string& name, const char* folder = TELLURIM_FUZZ_CORPUS)
{
    std::ifstream file(std::filesystem::path(folder) / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CorpusReplay : public ::testing::TestWithParam<std::string>
{ };
class YearCorpusReplay : public ::testing::TestWithParam<std::string>
{ };

std::string TestName(const ::testing::TestParamInfo<std::string>& file)
{
    // googletest accepts only letters, digits and underscores here and wants distinct names. The
    // index keeps "a-b" and "a_b" apart once both read "a_b": a third file "moon-1.bin" becomes
    // "2_moon_1_bin".
    std::string name = file.param;
    // isalnum is undefined for a negative char, hence the cast for bytes above 0x7F.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return std::to_string(file.index) + "_" + name;
}

} // namespace

TEST(CorpusReplay, CorpusIsThere)
{
    EXPECT_FALSE(CorpusFiles().empty()) << "no files in " << TELLURIM_FUZZ_CORPUS;
}

TEST_P(CorpusReplay, HoldsEveryCheck)
{
    const std::vector<std::uint8_t> bytes = ReadFile(GetParam());
    const std::string failure = tellurim::fuzz::RunCalendarCase(bytes.data(), bytes.size());
    EXPECT_EQ(failure, "") << tellurim::fuzz::DescribeCalendarCase(bytes.data(), bytes.size());
}

TEST_P(CorpusReplay, KeepsItsSetupWindowInAYearFile)
{
    const std::vector<std::uint8_t> bytes = ReadFile(GetParam());
    EXPECT_EQ(tellurim::fuzz::RunYearFileRoundTrip(bytes.data(), bytes.size()), "")
        << tellurim::fuzz::DescribeCalendarCase(bytes.data(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusReplay, ::testing::ValuesIn(CorpusFiles()), TestName);

// Setup windows from random calendar cases, kept in a year file and opened again.
TEST(YearFileRoundTrip, RandomCalendarCases)
{
    // The fixed seed makes the engine give the same numbers in each run, so the case number in a
    // failure message leads back to the same bytes with the same standard library. Sizes from 0 to
    // 600 include inputs that end in the middle of the decoding.
    std::mt19937 random(26);
    for (int n = 0; n < 200; ++n) {
        std::vector<std::uint8_t> bytes(std::uniform_int_distribution<std::size_t>(0, 600)(random));
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        ASSERT_EQ(tellurim::fuzz::RunYearFileRoundTrip(bytes.data(), bytes.size()), "")
            << "case " << n << "\n"
            << tellurim::fuzz::DescribeCalendarCase(bytes.data(), bytes.size());
    }
}

TEST(YearCorpusReplay, CorpusIsThere)
{
    EXPECT_FALSE(CorpusFiles(TELLURIM_YEAR_CORPUS).empty()) << "no files in " << TELLURIM_YEAR_CORPUS;
}

TEST_P(YearCorpusReplay, HoldsEveryCheck)
{
    const std::vector<std::uint8_t> bytes = ReadFile(GetParam(), TELLURIM_YEAR_CORPUS);
    EXPECT_EQ(tellurim::fuzz::RunYearFileCase(bytes.data(), bytes.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Files, YearCorpusReplay, ::testing::ValuesIn(CorpusFiles(TELLURIM_YEAR_CORPUS)), TestName);
