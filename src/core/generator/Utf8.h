#pragma once

#include <cstddef>
#include <string_view>

namespace tellurim {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, char32_t* codePoint)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    char32_t value;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))
        || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

// Hands the text on as valid UTF-8, piece by piece to append(std::string_view): each byte that is not part of a
// sequence becomes U+FFFD.
template <typename Append> void ForValidUtf8(std::string_view s, Append&& append)
{
    std::size_t valid = 0; // where the valid stretch not yet handed on begins
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        const std::size_t length = Utf8SequenceLength(s, i, &cp);
        if (length != 0) {
            i += length;
            continue;
        }
        append(s.substr(valid, i - valid));
        append(std::string_view("\xEF\xBF\xBD"));
        valid = ++i;
    }
    append(s.substr(valid));
}

} // namespace tellurim
