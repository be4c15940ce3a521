/*
 * Checks that a year saved to a file comes back complete. A form's Contents are written by
 * WriteYearFile, read by ReadYearText and put into a fresh form by Replace; then contents, file
 * text, hint and generated RTF are compared with those of the first form.
 */
#include "support/DefinitionJson.h"

#include "core/file/YearFile.h"
#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "core/rules/SetupForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tellurim;

namespace {

// An empty optional from GenerateCalendar means success. EXPECT is used because ASSERT cannot
// return from a function with a result.
std::string Rtf(SetupForm& form)
{
    CalendarDocument document;
    EXPECT_EQ(GenerateCalendar(document, form.Definition(), form.State(), nullptr), std::nullopt);
    return ToRtf(document);
}

// Keeps `form` in a year file, opens it into a window freshly loaded, and checks that both hold and generate
// the same.
void ExpectRoundTrip(SetupForm& form)
{
    const SetupContents kept = form.Contents();
    const std::string file = WriteYearFile(kept);
    const YearFileReading reading = ReadYearText(file, "year.tellurim");
    // Stops here when reading failed, since the contents are dereferenced below.
    ASSERT_TRUE(reading.contents) << reading.error << "\n" << file;
    Module1 state;
    SetupForm opened(state);
    opened.Replace(*reading.contents);
    EXPECT_TRUE(opened.Contents() == kept) << file;
    // Writing the opened year again must give the same text, so saving without a change leaves the
    // file as it was.
    EXPECT_EQ(WriteYearFile(opened.Contents()), file);
    EXPECT_EQ(opened.Hint(), form.Hint());
    EXPECT_EQ(Rtf(opened), Rtf(form));
}

} // namespace

TEST(YearFile, GoldenDefinitionsRoundTrip)
{
    for (const auto& entry : std::filesystem::directory_iterator(TELLURIM_GOLDEN_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        test::RenderInput input = test::RenderInputFromJson(nlohmann::json::parse(in));
        // The form starts from the stored state, definition and entered numbers, not from the
        // setup defaults.
        SetupForm form(input.state, input.definition, input.definition.EnterNumbers);
        ExpectRoundTrip(form);
    }
}

// What the user does before saving leaves names kept aside, moon records beyond the count, a pending text in a
// count field and refused month lengths: all of it comes back.
TEST(YearFile, KeptNamesMoonRecordsAndPendingTextsRoundTrip)
{
    Module1 state;
    SetupForm form(state);
    // Three moons are counted, the third is given its own values, and the count then drops to two,
    // so its record lies beyond the count and must still be saved.
    form.Text(SetupField::Moons) = "3";
    form.LostFocus(SetupField::Moons);
    form.State().Moons[3].DaysBetweenFull = 17;
    form.State().Moons[3].FullMonth = 2;
    form.State().Moons[3].FullDay = 5;
    form.Text(SetupField::Moons) = "2";
    form.LostFocus(SetupField::Moons);
    form.Text(SetupField::DaysPerWeek) = "3";
    form.LostFocus(SetupField::DaysPerWeek);
    ASSERT_TRUE(form.BeginRename(DayNames, 0));
    form.State().TextBuffer = "Ünsday 🌕";
    form.EndRename(DayNames, 0);
    form.Text(SetupField::DaysPerYear) = "100";
    form.Text(SetupField::DaysPerMonth) = "31 28";
    // The lengths take turns until the 100 days are used up: 31, 28, 31 and a last month of 10.
    form.LostFocus(SetupField::DaysPerMonth);
    form.Text(SetupField::Seasons) = "6"; // typed, the field not left yet
    form.Text(SetupField::YearName) = "Year \"of\" the {Owl}";
    ExpectRoundTrip(form);

    // The comma makes the lengths unreadable, so they are refused and stay pending in the field.
    form.Text(SetupField::DaysPerMonth) = "31,28";
    form.LostFocus(SetupField::DaysPerMonth);
    ASSERT_FALSE(form.Hint().empty());
    ExpectRoundTrip(form);
    // Opens the file once more, because the refusal has to hold back Generate in the new form too,
    // not only show its hint.
    Module1 state2;
    SetupForm opened(state2);
    opened.Replace(*ReadYearText(WriteYearFile(form.Contents()), "x").contents);
    EXPECT_FALSE(opened.Generate()) << "refused month lengths stay refused";
    EXPECT_EQ(opened.FocusAfterRefusal(), SetupField::DaysPerMonth);
}

// Fresh defaults have no names kept aside and no pending text, so those keys are left out, and
// only the one counted moon has a record.
TEST(YearFile, WritesFormatVersionAndOnlyWhatDiffers)
{
    Module1 state;
    SetupForm form(state);
    const nlohmann::json file = nlohmann::json::parse(WriteYearFile(form.Contents()));
    EXPECT_EQ(file.at("format"), "Tellurim Calculator year");
    EXPECT_EQ(file.at("version"), 1);
    EXPECT_EQ(file.at("monthLengths").size(), 12u);
    EXPECT_FALSE(file.contains("keptAside"));
    EXPECT_FALSE(file.contains("lastApplied"));
    EXPECT_EQ(file.at("moonRecords"),
              nlohmann::json::parse(R"([{"daysBetweenFull": 30, "firstFullMonth": 1, "firstFullDay": 1}])"));
}
