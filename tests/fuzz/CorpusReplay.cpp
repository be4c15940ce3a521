// Runs every file of the fuzz corpus through the same case and checks as the fuzz target, without libFuzzer.
#include "FuzzCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(TELLURIM_FUZZ_CORPUS, error))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadFile(const std::string& name)
{
    std::ifstream file(std::filesystem::path(TELLURIM_FUZZ_CORPUS) / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CorpusReplay : public ::testing::TestWithParam<std::string>
{ };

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

INSTANTIATE_TEST_SUITE_P(Files, CorpusReplay, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& file) {
                             std::string name = file.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return std::to_string(file.index) + "_" + name;
                         });
