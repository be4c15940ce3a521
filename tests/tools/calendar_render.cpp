// Test tool: renders a calendar definition to the RTF bytes of the document, or runs month-length
// completion, from a JSON file. Built with the tests only.
#include "support/DefinitionJson.h"

#include "core/generator/GenerateCalendar.h"

#include <fstream>
#include <iostream>
#include <sstream>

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
    std::stringstream content;
    content << file.rdbuf();
    try {
        test::JsonValue json = test::ParseJson(content.str());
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
            CompletionResult result
                = CompleteMonthLengths(input.daysPerYear, input.text, input.tag, input.daysInMonth, input.monthCount);
            std::cout << test::CompletionToJson(result) << "\n";
            return 0;
        }
        std::cerr << "calendar-render: unknown command " << verb << "\n";
    } catch (const test::JsonError& error) {
        std::cerr << "calendar-render: " << argv[2] << ": " << error.what() << "\n";
    }
    return 2;
}
