/*
 * Reads RTF in one pass and collects its text, fonts, paragraph properties and page words in an
 * RtfReadBack. Run copies a GroupState at each opening brace and restores it at the closing one,
 * so formats end with their group. Backslashes go to ControlWord, which hands a word and its
 * number to Word; plain bytes go to Char. A fallback to skip, a waiting high surrogate and the
 * paragraph's content flag are Reader members, so they carry across braces. Fail only records a
 * fault, and the caller gets what was read with it.
 */
#include "RtfReader.h"

#include "support/Utf8.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace tellurim::test {

namespace {

struct GroupState
{
    int font = 0;
    // 12 points, RTF's size where no \fs has been given.
    int halfPoints = 24;
    bool fontTable = false;
    // -1 while no entry of the font table is open, so stray characters there are dropped.
    int fontEntry = -1;
    std::vector<long> tabs; // paragraph properties are kept and restored with the group, like the others
    bool keepWithNext = false;
    long leftIndent = 0;
    long firstIndent = 0;
};

class Reader
{
public:
    explicit Reader(const std::string& rtf)
        : s_(rtf)
    { }

    // Reads the whole text once; the reader is spent afterwards.
    RtfReadBack Run()
    {
        std::vector<GroupState> stack;
        GroupState state;
        std::size_t i = 0;
        int depth = 0;
        while (i < s_.size()) {
            char c = s_[i];
            if (c == '{') {
                // Only the very first byte may open the outer group.
                if (depth == 0 && i != 0)
                    Fail("text after the outer group");
                // Saves the outer format; the group goes on with the same values until it changes
                // them.
                stack.push_back(state);
                ++depth;
                ++i;
            } else if (c == '}') {
                if (stack.empty()) {
                    Fail("unbalanced }");
                    // Leaves the whole loop, as there is no saved state to go back to.
                    break;
                }
                // A stack of one means the outer group is closing. This has to precede the pop,
                // which would replace the paragraph's tabs and indents with those saved at the
                // opening brace.
                if (stack.size() == 1 && paragraphHasContent_) {
                    // The last paragraph, ended by the document's end rather than by \par.
                    EndParagraph(state);
                    paragraphHasContent_ = false;
                }
                state = stack.back();
                stack.pop_back();
                --depth;
                ++i;
                if (depth == 0 && i != s_.size())
                    Fail("text after the outer group");
            } else if (c == '\\') {
                i = ControlWord(i, state);
            } else if (c == '\r' || c == '\n') {
                // A raw line break in RTF source is layout, not text.
                ++i;
            } else {
                if (depth == 0)
                    Fail("text outside any group");
                Char(static_cast<unsigned char>(c), state);
                ++i;
            }
        }
        if (depth != 0)
            Fail("unbalanced {");
        // Comes before the check below, because the replacement character itself gives the
        // paragraph content.
        if (pendingHigh_)
            AppendUtf8Char(0xFFFD, state);
        if (paragraphHasContent_)
            EndParagraph(state);
        // out_ is a member, so without the move it would be copied.
        return std::move(out_);
    }

private:
    void EndParagraph(const GroupState& state)
    {
        // The three lists grow together, so one index means one paragraph in all of them.
        // paragraphMarks grows only at \par and is one shorter when the last paragraph ends with
        // the document.
        out_.paragraphTabs.push_back(state.tabs);
        out_.paragraphKeepsWithNext.push_back(state.keepWithNext);
        out_.paragraphIndents.emplace_back(state.leftIndent, state.firstIndent);
    }

    void Fail(const char* why)
    {
        // Keeps the first fault; later ones are often just its consequences.
        if (out_.wellFormed)
            out_.error = why;
        out_.wellFormed = false;
    }

    // A character of the text; `literal` when it stood in the RTF as itself rather than as an escape.
    void Char(unsigned char c, GroupState& state, bool literal = true)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (state.fontTable) {
            // Only a bare semicolon ends a font name; one written as \'3b belongs to it.
            if (c == ';' && literal) {
                state.fontEntry = -1;
            } else if (state.fontEntry >= 0) {
                // Entries may come in any order: opening number 3 first leaves 0 to 2 as empty
                // names.
                if (out_.fonts.size() <= static_cast<std::size_t>(state.fontEntry))
                    out_.fonts.resize(state.fontEntry + 1);
                out_.fonts[state.fontEntry] += static_cast<char>(c);
            }
            return;
        }
        // The byte's value serves as the code point: \'e9 becomes U+00E9, two bytes in the UTF-8
        // text.
        AppendUtf8Char(c, state);
    }

    void AppendUtf8Char(char32_t cp, const GroupState& state)
    {
        if (state.fontTable) {
            if (state.fontEntry >= 0) {
                if (out_.fonts.size() <= static_cast<std::size_t>(state.fontEntry))
                    out_.fonts.resize(state.fontEntry + 1);
                AppendUtf8(out_.fonts[state.fontEntry], cp);
            }
            return;
        }
        paragraphHasContent_ = true;
        AppendUtf8(out_.text, cp);
        // A new span when the format changes; the font table is complete before the text starts.
        if (out_.spans.empty() || spanFont_ != state.font || out_.spans.back().halfPoints != state.halfPoints) {
            // A span keeps only the font's name, so spanFont_ remembers the number for the next
            // comparison; two numbers may share a name.
            out_.spans.push_back(RtfReadBack::Span{"", FontName(state), state.halfPoints});
            spanFont_ = state.font;
        }
        AppendUtf8(out_.spans.back().text, cp);
    }

    std::string FontName(const GroupState& state) const
    {
        // A number outside the table reads as "?" rather than indexing past its end.
        const bool known = state.font >= 0 && static_cast<std::size_t>(state.font) < out_.fonts.size();
        return known ? out_.fonts[state.font] : std::string("?");
    }

    void UnicodeUnit(long value, GroupState& state)
    {
        // RTF writes the unit as a signed 16-bit number: -10179 is 0xD83D and -8704 is 0xDE00,
        // which together give U+1F600.
        char32_t unit = static_cast<char32_t>(static_cast<unsigned short>(value));
        skip_ = 1;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Of two high halves in a row, the older can no longer be paired and becomes U+FFFD.
            if (pendingHigh_)
                AppendUtf8Char(0xFFFD, state);
            pendingHigh_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!pendingHigh_) {
                AppendUtf8Char(0xFFFD, state);
                return;
            }
            char32_t cp = 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00);
            pendingHigh_ = 0;
            AppendUtf8Char(cp, state);
            return;
        }
        if (pendingHigh_) {
            AppendUtf8Char(0xFFFD, state);
            pendingHigh_ = 0;
        }
        AppendUtf8Char(unit, state);
    }

    std::size_t ControlWord(std::size_t i, GroupState& state)
    {
        // Takes the index of the backslash and returns that of the first byte not consumed.
        ++i; // backslash
        if (i >= s_.size()) {
            Fail("lone backslash at the end");
            return i;
        }
        char c = s_[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            if (c == '\'') {
                if (i + 2 >= s_.size()) {
                    Fail("short hex escape");
                    return s_.size();
                }
                int value = static_cast<int>(std::strtol(s_.substr(i + 1, 2).c_str(), nullptr, 16));
                Char(static_cast<unsigned char>(value), state, false);
                // i stands on the apostrophe, so this passes it and the two digits.
                return i + 3;
            }
            if (c == '\\' || c == '{' || c == '}')
                Char(static_cast<unsigned char>(c), state, false);
            else if (c != '\r' && c != '\n')
                Fail("unknown control symbol");
            return i + 1;
        }
        std::size_t start = i;
        while (i < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i])))
            ++i;
        std::string word = s_.substr(start, i - start);
        bool hasNumber = false;
        long number = 0;
        std::size_t numberStart = i;
        if (i < s_.size() && (s_[i] == '-' || std::isdigit(static_cast<unsigned char>(s_[i])))) {
            ++i;
            while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i])))
                ++i;
            number = std::strtol(s_.substr(numberStart, i - numberStart).c_str(), nullptr, 10);
            hasNumber = true;
        }
        // A single space ends the word and is swallowed; a second one would be text.
        if (i < s_.size() && s_[i] == ' ')
            ++i;
        Word(word, hasNumber, number, state);
        return i;
    }

    void Word(const std::string& word, bool hasNumber, long number, GroupState& state)
    {
        if (word == "fonttbl") {
            state.fontTable = true;
        } else if (word == "f" && hasNumber) {
            // The same word opens an entry inside the font table and picks a font outside it. The
            // flag falls away when the table's group closes.
            if (state.fontTable)
                state.fontEntry = static_cast<int>(number);
            else
                state.font = static_cast<int>(number);
        } else if (word == "fs" && hasNumber) {
            state.halfPoints = static_cast<int>(number);
        } else if (word == "par") {
            // Goes into text but not into a span, so the joined spans lack the line ends; the
            // mark's format is kept in paragraphMarks instead.
            out_.text += "\r\n";
            EndParagraph(state);
            out_.paragraphMarks.push_back(RtfReadBack::Span{"", FontName(state), state.halfPoints});
            paragraphHasContent_ = false;
        } else if (word == "pard") {
            // Resets the paragraph only; font and size stay in force.
            state.tabs.clear();
            state.keepWithNext = false;
            state.leftIndent = state.firstIndent = 0;
        } else if (word == "li" && hasNumber) {
            state.leftIndent = number;
        } else if (word == "fi" && hasNumber) {
            state.firstIndent = number;
        } else if (word == "keepn") {
            // \keepn alone switches it on, \keepn0 off.
            state.keepWithNext = !hasNumber || number != 0;
        } else if (word == "tx" && hasNumber) {
            // Stops add up until \pard or the end of the group.
            state.tabs.push_back(number);
        } else if (word == "paperw" || word == "paperh" || word == "margl" || word == "margr" || word == "margt"
                   || word == "margb" || word == "landscape") {
            // A word without a number, such as landscape, is stored with 0.
            out_.page.emplace_back(word, number);
        } else if (word == "tab") {
            AppendUtf8Char(U'\t', state);
        } else if (word == "u" && hasNumber) {
            UnicodeUnit(number, state);
        }
        // Other words (rtf1, ansi, deff0, uc1, fnil, fcharset, ...) carry nothing that is read back.
    }

    const std::string& s_;
    RtfReadBack out_;
    bool paragraphHasContent_ = false;
    int spanFont_ = -1;
    int skip_ = 0;
    char32_t pendingHigh_ = 0;
};

} // namespace

RtfReadBack ReadRtf(const std::string& rtf)
{
    return Reader(rtf).Run();
}

} // namespace tellurim::test
