// Test tool: renders a calendar definition to the RTF bytes of the document, or leaves the days-per-month
// field of a setup window, from a JSON file; renders a year file (.tellurim) as the program opens it, and saves a
// definition as a year file. Built with the tests only.
//
// The RTF carries a page set-up for A4 paper, or Letter with --paper letter. The window measures the day
// lines with the fonts' own metrics; without a toolkit, this tool measures them with the advance widths of
// Arial (the same as those of Liberation Sans) for printable ASCII, and 1 em for any other character; in
// "Moon Phases" (font/make_moon_phases_font.py) with a phase letter's advance, a space's, or 1 em.
#include "support/DefinitionJson.h"

#include "core/file/YearFile.h"
#include "core/generator/GenerateCalendar.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfWriter.h"

#include <fstream>
#include <iostream>
#include <iterator>

using namespace tellurim;

namespace {

// Advance widths of Arial for the characters 0x20 to 0x7E, in 1/2048 em.
constexpr int ArialWidths[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,  1139, 1139, 1139,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139, 2079, 1366, 1366, 1479, 1479, 1366,
    1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366,
    1366, 1251, 569,  569,  569,  961,  1139, 682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024,
    455,  1706, 1139, 1139, 1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196,
};

// The advances of the "Moon Phases" font, in 1/2048 em: its phase letters and its space.
constexpr int MoonPhaseWidth = 1658;
constexpr int MoonSpaceWidth = 569;

// The width of a text in its font (Arial, or "Moon Phases") at `points`, in inches.
double FontInches(std::string_view text, const std::string& fontName, double points)
{
    const bool moonPhases = fontName == "Moon Phases";
    long units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (moonPhases && c == ' ')
            units += MoonSpaceWidth;
        else if (moonPhases && c > 0x20 && c < 0x7F)
            units += MoonPhaseWidth;
        else if (c >= 0x20 && c < 0x7F)
            units += ArialWidths[c - 0x20];
        else if (c < 0x80 || c >= 0xC0)
            units += 2048; // a control character or the first byte of any other character: 1 em
    }
    return static_cast<double>(units) / 2048.0 * (points / 72.0);
}

} // namespace

int main(int argc, char** argv)
{
    Paper paper = Paper::A4;
    if (argc == 5 && std::string(argv[3]) == "--paper" && std::string(argv[4]) == "letter")
        paper = Paper::Letter;
    else if (!(argc == 3 || (argc == 5 && std::string(argv[3]) == "--paper" && std::string(argv[4]) == "a4"))) {
        std::cerr << "usage: calendar-render render DEF.json|YEAR.tellurim [--paper a4|letter] | complete IN.json"
                     " | save DEF.json\n";
        return 2;
    }
    const std::string verb = argv[1];
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << "calendar-render: cannot read " << argv[2] << "\n";
        return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string path = argv[2];
    const bool yearFile = path.size() >= 9 && path.compare(path.size() - 9, 9, ".tellurim") == 0;
    const auto render = [paper](const CalendarDefinition& definition, Module1& state) {
        CalendarDocument document;
        if (auto refusal = GenerateCalendar(document, definition, state, nullptr)) {
            std::cerr << "calendar-render: " << *refusal << "\n";
            return 2;
        }
        const PageSetup page = ChoosePageSetup(paper, WidestDayLine(document, FontInches));
        StreamRtf(document, &page, [](std::string_view bytes) {
            std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
        return std::cout.flush() ? 0 : 2;
    };
    try {
        if (verb == "render" && yearFile) {
            // A year file, opened as the setup window opens it.
            test::RenderInput input;
            const YearFileReading reading = ReadYearText(text, path);
            if (!reading.contents) {
                std::cerr << "calendar-render: " << reading.error << "\n";
                return 2;
            }
            SetupForm form(input.state);
            form.Replace(*reading.contents);
            return render(form.Definition(), input.state);
        }
        const nlohmann::json json = nlohmann::json::parse(text);
        if (verb == "render") {
            test::RenderInput input = test::RenderInputFromJson(json);
            return render(input.definition, input.state);
        }
        if (verb == "save") {
            test::RenderInput input = test::RenderInputFromJson(json);
            const SetupForm form(input.state, input.definition, input.definition.EnterNumbers);
            std::cout << WriteYearFile(form.Contents());
            return 0;
        }
        if (verb == "complete") {
            test::CompleteInput input = test::CompleteInputFromJson(json);
            SetupForm form(input.state, input.definition, input.tags);
            form.LostFocus(SetupField::DaysPerMonth);
            std::cout << test::CompletionToJson(form).dump(2) << "\n";
            return 0;
        }
        std::cerr << "calendar-render: unknown command " << verb << "\n";
    } catch (const std::exception& error) {
        std::cerr << "calendar-render: " << argv[2] << ": " << error.what() << "\n";
    }
    return 2;
}
