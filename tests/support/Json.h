/*
 * Holds a JSON value of any kind in one plain struct, and declares how text is parsed into it and
 * how a string is quoted.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tellurim::test {

// Just enough JSON for the render tool's files.
struct JsonValue
{
    enum class Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    };
    // Tells which member counts; the parser leaves the others at their defaults.
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::map<std::string, JsonValue> object;

    const JsonValue* Find(const std::string& key) const;
};

struct JsonError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

JsonValue ParseJson(const std::string& text); // throws JsonError
std::string JsonQuote(const std::string& text);

} // namespace tellurim::test
