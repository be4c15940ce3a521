// Test tool: renders a calendar definition to the RTF bytes of the document, or leaves the days-per-month
// field of a setup window, from a JSON file. Built with the tests only.
#include "support/DefinitionJson.h"

#include "core/generator/GenerateCalendar.h"

#include <fstream>
#include <iostream>

using namespace tellurim;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: calendar-render render DEF.json | complete IN.json\n";
        return 2;
    }
    const std::string verb = argv[1];
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << "calendar-render: cannot read " << argv[2] << "\n";
        return 2;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(file);
        if (verb == "render") {
            test::RenderInput input = test::RenderInputFromJson(json);
            CalendarDocument document;
            if (auto refusal = GenerateCalendar(document, input.definition, input.state, nullptr)) {
                std::cerr << "calendar-render: " << *refusal << "\n";
                return 2;
            }
            std::cout << document.ToRtf();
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
