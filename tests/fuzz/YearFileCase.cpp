/*
 * Runs arbitrary bytes through the year-file code in two ways and returns either an empty string
 * or a sentence on the first check that failed. RunYearFileCase takes the bytes as the text of a
 * file, compares what is read with what is written and read again, then puts it into a SetupForm
 * and generates. RunYearFileRoundTrip decodes the bytes into a setup, drives a form to that setup,
 * saves it, opens it in a second form and compares the two. Each form is built on its own Module1,
 * which the round trip also writes to directly.
 */
#include "YearFileCase.h"

#include "FuzzCase.h"

#include "core/file/YearFile.h"
#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "core/generator/Utf8.h"
#include "core/rules/DefinitionCheck.h"
#include "core/rules/FieldRules.h"
#include "core/rules/SetupForm.h"
#include "core/rules/TextLimit.h"

#include <optional>
#include <string_view>

namespace tellurim::fuzz {

namespace {

// Only a name for the error messages: ReadYearText gets the text itself, and no file is opened
// here.
constexpr const char* FileName = "fuzz.tellurim";

// The RTF of the form's year, or its refusal.
std::string Generated(SetupForm& form)
{
    // The prefix lets callers tell a refusal from RTF by the start of the string, and two refusals
    // compare equal only if their reasons match.
    CalendarDocument document;
    if (std::optional<std::string> refusal = GenerateCalendar(document, form.Definition(), form.State(), nullptr))
        return "refused: " + *refusal;
    return ToRtf(document);
}

std::string Utf8(std::string_view text)
{
    std::string valid;
    ForValidUtf8(text, [&](std::string_view piece) { valid += piece; });
    return valid;
}

} // namespace

std::string RunYearFileCase(const std::uint8_t* data, std::size_t size)
{
    // The view borrows the input and takes its length from size, so a zero byte is part of the
    // text and does not end it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const YearFileReading reading = ReadYearText(text, FileName);
    if (!reading.contents) {
        // With start position 0, rfind can match only at the front, so a result of 0 means "begins
        // with".
        if (reading.error.rfind(std::string("\"") + FileName + "\" cannot be opened: ", 0) != 0)
            return "a refusal names the file: " + reading.error;
        return {};
    }
    if (!reading.error.empty())
        return "an opened file has no error";
    const std::string written = WriteYearFile(*reading.contents);
    const YearFileReading again = ReadYearText(written, FileName);
    if (!again.contents)
        return "a year written from an opened file opens again: " + again.error;
    // The contents are compared, not the texts, so the input may be spelled differently from what
    // WriteYearFile produces.
    if (!(*again.contents == *reading.contents))
        return "a year written from an opened file reads the same";
    Module1 state;
    SetupForm form(state);
    form.Replace(*reading.contents);
    if (!(form.Contents() == *reading.contents))
        return "the window holds what the file holds";
    // Checked in one direction only: after a true result a refusal is a failure, while a false
    // result leaves the outcome to the next check.
    const bool generates = form.Generate();
    const std::string rtf = Generated(form);
    if (generates && rtf.rfind("refused: ", 0) == 0)
        return "a year that the window generates generates";
    if (CheckDefinition(form.Definition()).has_value() != (rtf.rfind("refused: ", 0) == 0))
        return "generation refuses exactly what the definition check refuses";
    return {};
}

std::string RunYearFileRoundTrip(const std::uint8_t* data, std::size_t size)
{
    DecodedSetup decoded = DecodeSetup(data, size);
    Module1 state;
    SetupForm form(state);
    const SetupField order[] = {SetupField::DaysPerYear,  SetupField::DaysPerMonth, SetupField::DaysPerWeek,
                                SetupField::FirstWeekDay, SetupField::Moons,        SetupField::Seasons,
                                SetupField::SeasonMonth,  SetupField::SeasonDay,    SetupField::YearName};
    // Each field is left before the next is typed, so LostFocus sees the new texts of the fields
    // earlier in the order but not yet those of later ones.
    for (SetupField field : order) {
        const std::string typed = Utf8(FieldText(decoded.definition, field));
        const bool digits
            = field == SetupField::FirstWeekDay || field == SetupField::SeasonMonth || field == SetupField::SeasonDay;
        form.Text(field) = digits ? AdmittedInput("", typed, true, DigitFieldTypingLimit) : typed;
        form.LostFocus(field);
    }
    for (int list = DayNames; list <= MoonNames; ++list) {
        const auto& names = decoded.definition.List1[static_cast<std::size_t>(list)];
        for (std::size_t row = 0; row < names.size(); ++row) {
            // The decoded list can be longer than the form's; the first row turned down ends this
            // list and the next one starts.
            if (!form.BeginRename(list, static_cast<int>(row)))
                break;
            // The new name travels through the shared TextBuffer, so it must be set between
            // BeginRename and EndRename. Utf8 comes first so that the cut works on valid text.
            state.TextBuffer = std::string(FirstCharacters(Utf8(names[row]), NameLength));
            form.EndRename(list, static_cast<int>(row));
        }
    }
    for (int moon = 1; moon <= MaxMoons; ++moon) {
        MoonInfo& record = state.Moons[static_cast<std::size_t>(moon)];
        if (record.DaysBetweenFull == 0)
            continue; // no record yet
        const MoonInfo& typed = decoded.state.Moons[static_cast<std::size_t>(moon)];
        record.DaysBetweenFull = typed.DaysBetweenFull;
        record.FullMonth = typed.FullMonth;
        record.FullDay = typed.FullDay;
    }
    form.Definition().ckb_moon_phases = decoded.definition.ckb_moon_phases;
    form.Definition().DayOfTheYear = decoded.definition.DayOfTheYear;
    form.Definition().BlankBeforeMonth = decoded.definition.BlankBeforeMonth;
    form.Definition().BlankBetweenWeeks = decoded.definition.BlankBetweenWeeks;
    // Same order as decoded.tags, since the index i pairs each field with its Tag.
    const SetupField countFields[4]
        = {SetupField::DaysPerWeek, SetupField::DaysPerMonth, SetupField::Seasons, SetupField::Moons};
    for (std::size_t i = 0; i < 4; ++i)
        form.Text(countFields[i]) = Utf8(decoded.tags[i]);

    const SetupContents kept = form.Contents();
    const YearFileReading reading = ReadYearText(WriteYearFile(kept), FileName);
    if (!reading.contents)
        return "a saved year opens: " + reading.error;
    Module1 openedState;
    SetupForm opened(openedState);
    opened.Replace(*reading.contents);
    if (!(opened.Contents() == kept))
        return "the opened window holds what was saved";
    if (opened.Hint() != form.Hint())
        return "the opened window gives the same hint";
    // Both forms run Generate before their RTF is compared, so they reach that comparison through
    // the same steps.
    if (opened.Generate() != form.Generate())
        return "Generate is refused in both or in neither";
    if (Generated(opened) != Generated(form))
        return "the opened year generates the same RTF";
    return {};
}

} // namespace tellurim::fuzz
