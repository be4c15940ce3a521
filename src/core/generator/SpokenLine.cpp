#include "core/generator/SpokenLine.h"

#include "core/generator/MoonPhases.h"
#include "core/model/Module1.h"

#include <algorithm>

namespace tellurim {

namespace {

// The UTF-16 units of valid UTF-8 text: one for each sequence, two for a sequence of four bytes.
int Utf16Length(std::string_view text)
{
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

std::string_view Symbol(int slot, bool symbolFont)
{
    return symbolFont ? PhaseGlyphs[static_cast<std::size_t>(slot)].letter
                      : PhaseGlyphs[static_cast<std::size_t>(slot)].picture;
}

// The slot whose symbol in the form in force is `text`, 0 for none.
int SlotOf(std::string_view text, bool symbolFont)
{
    for (int slot = 1; slot <= 8; ++slot)
        if (text == Symbol(slot, symbolFont))
            return slot;
    return 0;
}

bool IsNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Found
{
    std::size_t begin, length; // bytes of the line
    int slot;
};

struct Key
{
    std::string text;
    std::vector<Found> symbols;
};

// The phase key's line: the symbols from new moon through full moon to new moon again, blank between them; the
// pictures have a blank at both ends as well.
Key MakeKey(bool symbolFont)
{
    constexpr int KeyOrder[] = {4, 5, 6, 7, 8, 1, 2, 3, 4};
    Key key{symbolFont ? "" : " ", {}};
    for (const int slot : KeyOrder) {
        if (!key.symbols.empty())
            key.text += ' ';
        key.symbols.push_back(Found{key.text.size(), Symbol(slot, symbolFont).size(), slot});
        key.text += Symbol(slot, symbolFont);
    }
    if (!symbolFont)
        key.text += ' ';
    return key;
}

std::vector<Found> KeySymbols(std::string_view line, bool symbolFont)
{
    static const Key keys[2] = {MakeKey(false), MakeKey(true)};
    const Key& key = keys[symbolFont ? 1 : 0];
    return line == key.text ? key.symbols : std::vector<Found>{};
}

// A day line: its day numbers, then one symbol for each moon, each followed by a tab.
std::vector<Found> DaySymbols(std::string_view line, const PhaseLayout& layout)
{
    std::vector<Found> found;
    std::size_t at = 0;
    const int numbers = layout.dayOfTheYear ? 2 : 1;
    for (int field = 0; field < numbers + layout.moons; ++field) {
        const std::size_t tab = line.find('\t', at);
        if (tab == std::string_view::npos)
            return {};
        const std::string_view text = line.substr(at, tab - at);
        if (field < numbers) {
            if (!IsNumber(text))
                return {};
        } else if (const int slot = SlotOf(text, layout.symbolFont); slot != 0) {
            found.push_back(Found{at, text.size(), slot});
        } else {
            return {};
        }
        at = tab + 1;
    }
    return found;
}

} // namespace

PhaseLayout PhaseLayoutOf(const CalendarDefinition& definition)
{
    return PhaseLayout{static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons)),
                       definition.DayOfTheYear, definition.ckb_moon_phases};
}

SpokenLine::SpokenLine(std::string_view shown, const PhaseLayout& layout)
{
    std::vector<Found> found = KeySymbols(shown, layout.symbolFont);
    if (found.empty() && layout.moons > 0)
        found = DaySymbols(shown, layout);
    std::size_t copied = 0;
    int shownColumn = 0;
    for (const Found& symbol : found) {
        const std::string_view before = shown.substr(copied, symbol.begin - copied);
        const std::string_view name = PhaseGlyphs[static_cast<std::size_t>(symbol.slot)].name;
        shownColumn += Utf16Length(before);
        text_ += before;
        length_ += Utf16Length(before);
        const int shownLength = Utf16Length(shown.substr(symbol.begin, symbol.length));
        names_.push_back(Name{shownColumn, shownLength, length_, Utf16Length(name)});
        text_ += name;
        length_ += Utf16Length(name);
        shownColumn += shownLength;
        copied = symbol.begin + symbol.length;
    }
    text_ += shown.substr(copied);
    length_ += Utf16Length(shown.substr(copied));
    shownLength_ = Utf16Length(shown);
}

int SpokenLine::Map(int place, Side from, Side to, int toLength) const
{
    int shift = 0;
    for (const Name& name : names_) {
        if (place < name.*from.begin)
            break;
        if (place < name.*from.begin + name.*from.length)
            return name.*to.begin + std::min(place - name.*from.begin, name.*to.length - 1);
        shift = name.*to.begin + name.*to.length - (name.*from.begin + name.*from.length);
    }
    return std::clamp(place + shift, 0, toLength);
}

int SpokenLine::ToSpoken(int shownColumn) const
{
    return Map(shownColumn, {&Name::shownBegin, &Name::shownLength}, {&Name::spokenBegin, &Name::spokenLength},
               length_);
}

int SpokenLine::ToShown(int spokenPlace) const
{
    return Map(spokenPlace, {&Name::spokenBegin, &Name::spokenLength}, {&Name::shownBegin, &Name::shownLength},
               shownLength_);
}

std::optional<std::pair<int, int>> SpokenLine::NameAround(int spokenPlace) const
{
    for (const Name& name : names_)
        if (spokenPlace >= name.spokenBegin && spokenPlace < name.spokenBegin + name.spokenLength)
            return std::make_pair(name.spokenBegin, name.spokenBegin + name.spokenLength);
    return std::nullopt;
}

} // namespace tellurim
