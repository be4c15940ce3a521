#include "support/ReferenceRtf.h"

#include "core/generator/RtfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tellurim::test {

namespace {

// The code point of the UTF-8 sequence at text[at] and its length; U+FFFD and one byte where there is none.
std::pair<char32_t, std::size_t> CharacterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                      ? 3
        : lead >= 0xF0 && lead <= 0xF4                      ? 4
                                                            : 0;
    if (length == 0 || at + length > text.size())
        return {0xFFFD, 1};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        cp = cp << 6 | (byte(at + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return {0xFFFD, 1};
    return {cp, length};
}

void AppendUnicode(std::string& out, char32_t unit)
{
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "?";
}

void AppendCharacter(std::string& out, char32_t cp)
{
    if (cp == '\t') {
        out += "\\tab ";
    } else if (cp == '\\' || cp == '{' || cp == '}') {
        out += '\\';
        out += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(cp));
        out += hex;
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
        AppendUnicode(out, cp);
    } else {
        AppendUnicode(out, 0xD800 + ((cp - 0x10000) >> 10));
        AppendUnicode(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

} // namespace

std::string ReferenceRtfBody(const CalendarDocument& document)
{
    const std::string_view text = document.Text();
    const auto& runs = document.Runs();
    const auto& kept = document.KeptWithNext();
    std::string plainWords;
    AppendParagraphProperties(plainWords, document);
    auto keptAt = [&kept](std::size_t at) { return std::binary_search(kept.begin(), kept.end(), at); };

    std::string body;
    if (text.empty())
        return body;
    bool keeping = false;
    std::size_t keptEnd = 0; // while keeping: where the kept paragraph ends, after its CR LF
    // Where a kept paragraph begins or ends: \keepn at the start of a stretch of them, the properties of every
    // paragraph again after it.
    auto paragraphWords = [&](std::size_t at) {
        if (keeping && at == keptEnd && !keptAt(at)) {
            body += plainWords;
            keeping = false;
        }
        if ((keeping && at == keptEnd) || (!keeping && keptAt(at))) {
            if (!keeping)
                body += "\\keepn ";
            keeping = true;
            const std::size_t paragraphEnd = text.find("\r\n", at);
            keptEnd = paragraphEnd == std::string_view::npos ? SIZE_MAX : paragraphEnd + 2;
        }
    };
    std::size_t writtenFont = SIZE_MAX;
    float writtenSize = -1.0f;
    std::size_t run = 0;
    for (std::size_t at = 0;;) {
        // The words of a paragraph that begins here end what was written before it.
        if (at > 0)
            paragraphWords(at);
        if (at == text.size())
            break;
        // The character's format, and a switch to it where it changes; the body starts with its first format.
        while (run + 1 < runs.size() && runs[run + 1].begin <= at)
            ++run;
        const CalendarDocument::Run& format = runs[run];
        if (format.size != writtenSize)
            body += "\\f" + std::to_string(format.font) + "\\fs" + std::to_string(std::lround(format.size * 2.0)) + " ";
        else if (format.font != writtenFont)
            body += "\\f" + std::to_string(format.font) + " ";
        writtenFont = format.font;
        writtenSize = format.size;
        if (at == 0)
            paragraphWords(at);
        // A CR LF is a paragraph end, in the format of its CR; a CR alone is a control character.
        if (text.compare(at, 2, "\r\n") == 0) {
            body += "\\par\n";
            at += 2;
            continue;
        }
        const auto [cp, length] = CharacterAt(text, at);
        AppendCharacter(body, cp);
        at += length;
    }
    return body;
}

} // namespace tellurim::test
