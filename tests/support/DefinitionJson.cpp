/*
 * Turns the JSON inputs of the render and completion tools into the calculator's own structures,
 * and a setup form back into JSON. Defaults are set first and keys that are present then overwrite
 * them, so that order must be kept. Values of the wrong JSON type mostly surface as nlohmann
 * exceptions, while wrong counts and ranges throw std::invalid_argument. JSON lists count from 0,
 * but the month and moon tables are filled from index 1.
 */
#include "support/DefinitionJson.h"

#include <stdexcept>

namespace tellurim::test {

using nlohmann::json;

namespace {

// A key holding null counts as present, so it is converted like any other value and does not
// select the default.
template <typename T> void Take(const json& object, const char* key, T& target)
{
    if (object.contains(key))
        object.at(key).get_to(target);
}

std::int16_t Int16(const json& value, const std::string& what)
{
    // Checks the range in long long before narrowing: 40000 is refused here, where a plain cast
    // would give -25536. A number written as 30.0 is not an integer to the library and is refused
    // too.
    if (!value.is_number_integer() || value.get<long long>() < -32768 || value.get<long long>() > 32767)
        throw std::invalid_argument(what + " must be a whole number from -32768 to 32767");
    return static_cast<std::int16_t>(value.get<long long>());
}

void TakeMonthTable(const json& object, Module1& state)
{
    if (object.contains("DaysInMonth")) {
        const json& entries = object.at("DaysInMonth");
        if (!entries.is_array() || entries.size() > MaxMonths)
            throw std::invalid_argument("DaysInMonth must be a list of at most 25 months");
        // For [30, 31], DaysInMonth[1] becomes 30, DaysInMonth[2] becomes 31 and the count 2;
        // later slots keep what they held.
        for (std::size_t m = 0; m < entries.size(); ++m)
            state.DaysInMonth[m + 1] = Int16(entries[m], "DaysInMonth entry");
        state.MonthCount = static_cast<std::int16_t>(entries.size());
    }
    // Read after the list so that an explicit count wins over the list's length, which lets an
    // input describe a count and a table that disagree.
    if (object.contains("MonthCount"))
        state.MonthCount = Int16(object.at("MonthCount"), "MonthCount");
}

template <std::size_t N> void TakeTexts(const json& object, const char* key, std::array<std::string, N>& target)
{
    if (!object.contains(key))
        return;
    const auto texts = object.at(key).get<std::vector<std::string>>();
    // N comes from the target array. The count is checked before anything is copied, so a list of
    // the wrong length leaves the target as it was.
    if (texts.size() != N)
        throw std::invalid_argument(std::string(key) + " must hold " + std::to_string(N) + " texts");
    for (std::size_t i = 0; i < N; ++i)
        target[i] = texts[i];
}

} // namespace

RenderInput RenderInputFromJson(const json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("the definition must be an object");
    RenderInput input;
    NameLists ignored;
    // Fills the state only; the names it yields are dropped, and the definition keeps its own
    // initial values until a key replaces them.
    ApplySetupDefaults(input.state, ignored);
    CalendarDefinition& d = input.definition;
    Take(object, "DaysPerYear", d.DaysPerYear);
    TakeTexts(object, "EnterNumbers", d.EnterNumbers);
    Take(object, "Text6", d.Text6);
    Take(object, "FirstWeekDay", d.FirstWeekDay);
    Take(object, "SeasonMonth", d.SeasonMonth);
    Take(object, "SeasonDay", d.SeasonDay);
    Take(object, "ckb_moon_phases", d.ckb_moon_phases);
    Take(object, "DayOfTheYear", d.DayOfTheYear);
    Take(object, "BlankBeforeMonth", d.BlankBeforeMonth);
    Take(object, "BlankBetweenWeeks", d.BlankBetweenWeeks);
    if (object.contains("List1")) {
        // The outer list must have four entries, but each inner list may have any length and
        // replaces the old one whole.
        const auto lists = object.at("List1").get<std::vector<std::vector<std::string>>>();
        if (lists.size() != 4)
            throw std::invalid_argument("List1 must hold four lists");
        for (std::size_t i = 0; i < 4; ++i)
            d.List1[i] = lists[i];
    }
    TakeMonthTable(object, input.state);
    if (object.contains("Moons")) {
        const json& moons = object.at("Moons");
        if (!moons.is_array() || moons.size() > MaxMoons)
            throw std::invalid_argument("Moons must be a list of at most 10 moons");
        for (std::size_t i = 0; i < moons.size(); ++i) {
            const json& m = moons[i];
            MoonInfo& record = input.state.Moons[i + 1];
            // Must come before the keys are read, or it would overwrite them. The first JSON moon
            // is number 1, and the length of the list is not stored.
            ApplyMoonDefaults(input.state, static_cast<int>(i + 1));
            Take(m, "MoonName", record.MoonName);
            if (m.contains("FullMonth"))
                record.FullMonth = Int16(m.at("FullMonth"), "FullMonth");
            if (m.contains("FullDay"))
                record.FullDay = Int16(m.at("FullDay"), "FullDay");
            if (m.contains("DaysBetweenFull"))
                record.DaysBetweenFull = Int16(m.at("DaysBetweenFull"), "DaysBetweenFull");
        }
    }
    return input;
}

CompleteInput CompleteInputFromJson(const json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("the completion input must be an object");
    CompleteInput input;
    // Copied before "text" is read, so without a "Tag" key the Tag holds the field's initial text
    // and not the new one.
    input.tags = input.definition.EnterNumbers;
    Take(object, "DaysPerYear", input.definition.DaysPerYear);
    Take(object, "text", input.definition.EnterNumbers[DaysPerMonthField]);
    Take(object, "Tag", input.tags[DaysPerMonthField]);
    TakeMonthTable(object, input.state);
    return input;
}

json CompletionToJson(const SetupForm& form)
{
    const Module1& state = form.State();
    json out;
    out["text"] = form.Text(SetupField::DaysPerMonth);
    out["Tag"] = form.Tag(DaysPerMonthField);
    out["hint"] = form.Hint();
    out["MonthCount"] = state.MonthCount;
    // Skips the unused slot 0 and writes the whole table whatever MonthCount says, so leftovers
    // beyond the count show up in a comparison.
    out["DaysInMonth"] = std::vector<int>(state.DaysInMonth.begin() + 1, state.DaysInMonth.end());
    out["names"] = form.Definition().List1[MonthNames];
    return out;
}

} // namespace tellurim::test
