/*
 * Parses JSON text into a tree of JsonValue by recursive descent, and quotes a string as a JSON
 * literal. ParseJson makes one Parser per call, whose Document reads a single value and then
 * accepts nothing but blanks. The private methods share the cursor i_, which only moves forward,
 * and a syntax error leaves through Fail as a JsonError with the offset reached.
 */
#include "Json.h"

#include "support/Utf8.h"

#include <cstdlib>

namespace tellurim::test {

const JsonValue* JsonValue::Find(const std::string& key) const
{
    // The pointer leads into this value's own map, so it lasts only as long as the entry does. A
    // key that is present with the value null gives a non-null pointer whose kind is Null.
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

namespace {

class Parser
{
public:
    explicit Parser(const std::string& text)
        : s_(text)
    { }

    JsonValue Document()
    {
        JsonValue value = Value(0);
        Blank();
        if (i_ != s_.size())
            Fail("unexpected text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& why)
    {
        // The offset is where the cursor stands now, which can be past the culprit: Hex4 has
        // already stepped over a bad digit when it fails.
        throw JsonError("JSON error at offset " + std::to_string(i_) + ": " + why);
    }

    void Blank()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    bool Take(char c)
    {
        // Blanks are skipped even when c then fails to match, so the cursor may move on a false
        // result.
        Blank();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }

    bool Literal(const char* word)
    {
        // Matches a prefix only: "truex" passes here, and the x is refused by whoever reads on.
        // Value has made sure that i_ lies inside the text, which compare needs.
        std::string w(word);
        if (s_.compare(i_, w.size(), w) == 0) {
            i_ += w.size();
            return true;
        }
        return false;
    }

    JsonValue Value(int depth)
    {
        // Bounds the recursion: the outermost value has depth 0, so 65 levels pass and the next
        // one fails.
        if (depth > 64)
            Fail("nested too deeply");
        Blank();
        if (i_ >= s_.size())
            Fail("unexpected end");
        JsonValue v;
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.kind = JsonValue::Kind::Object;
            // Only here may the brackets be empty. After a comma the loop demands another entry,
            // so a trailing comma is an error.
            if (Take('}'))
                return v;
            do {
                Blank();
                if (i_ >= s_.size() || s_[i_] != '"')
                    Fail("expected a key");
                std::string key = String();
                Expect(':');
                // A repeated key keeps its last value: {"a":1,"a":2} gives 2.
                v.object[key] = Value(depth + 1);
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++i_;
            v.kind = JsonValue::Kind::Array;
            if (Take(']'))
                return v;
            do {
                v.array.push_back(Value(depth + 1));
            } while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.string = String();
        } else if (Literal("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
        } else if (Literal("false")) {
            // boolean is already false, as kind is already Null for the branch after this one.
            v.kind = JsonValue::Kind::Bool;
        } else if (Literal("null")) {
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // strtod finds where the number ends, and the NUL behind the string's data stops it at
            // the end of the text. A lone "-" converts nothing, leaves end at start and fails.
            const char* start = s_.c_str() + i_;
            char* end = nullptr;
            v.kind = JsonValue::Kind::Number;
            v.number = std::strtod(start, &end);
            if (end == start)
                Fail("bad number");
            i_ += static_cast<std::size_t>(end - start);
        } else {
            Fail("unexpected character");
        }
        return v;
    }

    unsigned Hex4()
    {
        // Checked once for all four digits, so the loop can index freely. For 00e9 the shifts
        // build up 0xE9.
        if (i_ + 4 > s_.size())
            Fail("short \\u escape");
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return value;
    }

    std::string String()
    {
        // The caller has seen the quote at i_; on return the cursor is just past the closing one.
        ++i_; // opening quote
        std::string out;
        while (true) {
            if (i_ >= s_.size())
                Fail("unterminated string");
            char c = s_[i_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                Fail("unterminated escape");
            char e = s_[i_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp = Hex4();
                if (cp >= 0xD800 && cp <= 0xDBFF && s_.compare(i_, 2, "\\u") == 0) {
                    i_ += 2;
                    unsigned low = Hex4();
                    if (low >= 0xDC00 && low <= 0xDFFF)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else
                        Fail("bad surrogate pair");
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                Fail("unknown escape");
            }
        }
    }

    // Not a copy: the text must outlive the parser.
    const std::string& s_;
    std::size_t i_ = 0;
};

} // namespace

JsonValue ParseJson(const std::string& text)
{
    return Parser(text).Document();
}

std::string JsonQuote(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace tellurim::test
