#include "DefinitionJson.h"

#include <cmath>

namespace tellurim::test {

namespace {

const JsonValue& Expect(const JsonValue& v, JsonValue::Kind kind, const std::string& what)
{
    if (v.kind != kind)
        throw JsonError(what + " has the wrong type");
    return v;
}

void TakeString(const JsonValue& json, const char* key, std::string& target)
{
    if (const JsonValue* v = json.Find(key))
        target = Expect(*v, JsonValue::Kind::String, key).string;
}

void TakeBool(const JsonValue& json, const char* key, bool& target)
{
    if (const JsonValue* v = json.Find(key))
        target = Expect(*v, JsonValue::Kind::Bool, key).boolean;
}

std::int16_t Int16(const JsonValue& v, const std::string& what)
{
    Expect(v, JsonValue::Kind::Number, what);
    if (v.number != std::floor(v.number) || v.number < -32768 || v.number > 32767)
        throw JsonError(what + " must be a whole number from -32768 to 32767");
    return static_cast<std::int16_t>(v.number);
}

std::vector<std::string> Strings(const JsonValue& v, const std::string& what)
{
    std::vector<std::string> out;
    for (const JsonValue& item : Expect(v, JsonValue::Kind::Array, what).array)
        out.push_back(Expect(item, JsonValue::Kind::String, what + " entry").string);
    return out;
}

void TakeMonthTable(const JsonValue& json, MonthTable& table, std::int16_t& monthCount)
{
    if (const JsonValue* v = json.Find("DaysInMonth")) {
        const auto& entries = Expect(*v, JsonValue::Kind::Array, "DaysInMonth").array;
        if (entries.size() > MaxMonths)
            throw JsonError("DaysInMonth holds more than 25 months");
        for (std::size_t m = 0; m < entries.size(); ++m)
            table[m + 1] = Int16(entries[m], "DaysInMonth entry");
        monthCount = static_cast<std::int16_t>(entries.size());
    }
    if (const JsonValue* v = json.Find("MonthCount"))
        monthCount = Int16(*v, "MonthCount");
}

} // namespace

RenderInput RenderInputFromJson(const JsonValue& json)
{
    Expect(json, JsonValue::Kind::Object, "the definition");
    RenderInput input;
    NameLists ignored;
    ApplySetupDefaults(input.state, ignored);
    CalendarDefinition& d = input.definition;
    TakeString(json, "DaysPerYear", d.DaysPerYear);
    if (const JsonValue* v = json.Find("EnterNumbers")) {
        std::vector<std::string> texts = Strings(*v, "EnterNumbers");
        if (texts.size() != 4)
            throw JsonError("EnterNumbers must hold four texts");
        for (std::size_t i = 0; i < 4; ++i)
            d.EnterNumbers[i] = texts[i];
    }
    TakeString(json, "Text6", d.Text6);
    TakeString(json, "FirstWeekDay", d.FirstWeekDay);
    TakeString(json, "SeasonMonth", d.SeasonMonth);
    TakeString(json, "SeasonDay", d.SeasonDay);
    TakeBool(json, "ckb_moon_phases", d.ckb_moon_phases);
    TakeBool(json, "DayOfTheYear", d.DayOfTheYear);
    TakeBool(json, "BlankBeforeMonth", d.BlankBeforeMonth);
    TakeBool(json, "BlankBetweenWeeks", d.BlankBetweenWeeks);
    if (const JsonValue* v = json.Find("List1")) {
        const auto& lists = Expect(*v, JsonValue::Kind::Array, "List1").array;
        if (lists.size() != 4)
            throw JsonError("List1 must hold four lists");
        for (std::size_t i = 0; i < 4; ++i)
            d.List1[i] = Strings(lists[i], "List1");
    }
    TakeMonthTable(json, input.state.DaysInMonth, input.state.MonthCount);
    if (const JsonValue* v = json.Find("Moons")) {
        const auto& moons = Expect(*v, JsonValue::Kind::Array, "Moons").array;
        if (moons.size() > MaxMoons)
            throw JsonError("Moons holds more than 10 moons");
        for (std::size_t i = 0; i < moons.size(); ++i) {
            const JsonValue& m = Expect(moons[i], JsonValue::Kind::Object, "Moons entry");
            MoonInfo& record = input.state.Moons[i + 1];
            ApplyMoonDefaults(input.state, static_cast<int>(i + 1));
            TakeString(m, "MoonName", record.MoonName);
            if (const JsonValue* f = m.Find("FullMonth"))
                record.FullMonth = Int16(*f, "FullMonth");
            if (const JsonValue* f = m.Find("FullDay"))
                record.FullDay = Int16(*f, "FullDay");
            if (const JsonValue* f = m.Find("DaysBetweenFull"))
                record.DaysBetweenFull = Int16(*f, "DaysBetweenFull");
        }
    }
    return input;
}

CompleteInput CompleteInputFromJson(const JsonValue& json)
{
    Expect(json, JsonValue::Kind::Object, "the completion input");
    CompleteInput input;
    TakeString(json, "DaysPerYear", input.daysPerYear);
    TakeString(json, "text", input.text);
    TakeString(json, "Tag", input.tag);
    TakeMonthTable(json, input.daysInMonth, input.monthCount);
    return input;
}

std::string CompletionToJson(const CompletionResult& result)
{
    using Outcome = CompletionResult::Outcome;
    if (result.outcome == Outcome::Unchanged)
        return "{\"refused\": false, \"unchanged\": true}";
    if (result.outcome == Outcome::Refused)
        return "{\"refused\": true, \"why\": " + JsonQuote(result.why) + "}";
    std::string out
        = "{\"refused\": false, \"MonthCount\": " + std::to_string(result.MonthCount) + ", \"DaysInMonth\": [";
    for (int m = 1; m <= MaxMonths; ++m)
        out += (m > 1 ? ", " : "") + std::to_string(result.DaysInMonth[m]);
    out += "], \"text\": " + JsonQuote(result.text) + ", \"Tag\": " + JsonQuote(result.tag) + ", \"names\": [";
    for (std::size_t i = 0; i < result.names.size(); ++i)
        out += (i > 0 ? ", " : "") + JsonQuote(result.names[i]);
    return out + "]}";
}

} // namespace tellurim::test
