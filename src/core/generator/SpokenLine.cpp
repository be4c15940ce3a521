/*
 * Turns a calendar line into the text a screen reader speaks, with phase names in place of phase
 * symbols, and converts places between the two forms. The constructor tries the line first as the
 * phase key, then as a day line, and records for each symbol where it stands on both sides. The
 * place queries afterwards only read those records. A line that matches neither form yields no
 * records, so it is spoken exactly as shown.
 */
#include "core/generator/SpokenLine.h"

#include "core/generator/MoonPhases.h"
#include "core/model/Module1.h"
#include "core/model/NumberReading.h"

#include <algorithm>

namespace tellurim {

namespace {

// The UTF-16 units of valid UTF-8 text: one for each sequence, two for a sequence of four bytes.
int Utf16Length(std::string_view text)
{
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx and add nothing; a lead byte from 0xF0 up adds
        // a second unit for the surrogate pair. A blank followed by a four-byte symbol gives 1 + 2
        // = 3.
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

// The slot whose symbol in the form in force is `text`, 0 for none.
int SlotOf(std::string_view text, bool symbolFont)
{
    for (int slot = 1; slot <= 8; ++slot)
        if (text == PhaseGlyphs[static_cast<std::size_t>(slot)].Symbol(symbolFont))
            return slot;
    return 0;
}

struct Key
{
    std::string text;
    std::vector<LineField> symbols;
};

// The phase key's line: the symbols from new moon through full moon to new moon again, blank between them; the
// pictures have a blank at both ends as well.
Key MakeKey(bool symbolFont)
{
    // Slot 4 stands at both ends, so the key has nine symbols for eight slots.
    constexpr int KeyOrder[] = {4, 5, 6, 7, 8, 1, 2, 3, 4};
    Key key{symbolFont ? "" : " ", {}};
    for (const int slot : KeyOrder) {
        if (!key.symbols.empty())
            key.text += ' ';
        const std::string_view symbol = PhaseGlyphs[static_cast<std::size_t>(slot)].Symbol(symbolFont);
        // The field is recorded before the symbol is appended, while the text's size is still the
        // symbol's first byte.
        key.symbols.push_back(LineField{key.text.size(), key.text.size() + symbol.size(), slot});
        key.text += symbol;
    }
    if (!symbolFont)
        key.text += ' ';
    return key;
}

} // namespace

std::vector<LineField> PhaseKeyFields(std::string_view line, bool symbolFont)
{
    // Built once, on the first call; index 0 holds the picture form and index 1 the font form.
    static const Key keys[2] = {MakeKey(false), MakeKey(true)};
    const Key& key = keys[symbolFont ? 1 : 0];
    // The whole line must match, end blanks included; a line that merely contains the key has no
    // fields.
    return line == key.text ? key.symbols : std::vector<LineField>{};
}

std::vector<LineField> DayLineFields(std::string_view line, const PhaseLayout& layout)
{
    std::vector<LineField> fields;
    std::size_t at = 0;
    const int numbers = layout.dayOfTheYear ? 2 : 1;
    for (int field = 0; field < numbers + layout.moons; ++field) {
        // Each field must end in a tab, the last one too. With the day of the year and one moon,
        // "5\t35\t" gives the number fields [0, 1) and [2, 4), and the symbol is then looked for
        // from byte 5.
        const std::size_t tab = line.find('\t', at);
        if (tab == std::string_view::npos)
            return {};
        const std::string_view text = line.substr(at, tab - at);
        int slot = 0;
        if (field < numbers) {
            // One field that does not fit discards those already found, so a caller gets a full
            // set or none.
            if (!IsDigits(text))
                return {};
        } else if (slot = SlotOf(text, layout.symbolFont); slot == 0) {
            return {};
        }
        fields.push_back(LineField{at, tab, slot});
        at = tab + 1;
    }
    return fields;
}

PhaseLayout PhaseLayoutOf(const CalendarDefinition& definition)
{
    // The minimum is taken before the cast, and the limit is the one NumbersOf applies: 12 moon
    // names give 10 moons.
    return PhaseLayout{static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons)),
                       definition.DayOfTheYear, definition.ckb_moon_phases};
}

SpokenLine::SpokenLine(std::string_view shown, const PhaseLayout& layout)
{
    std::vector<LineField> found = PhaseKeyFields(shown, layout.symbolFont);
    if (found.empty() && layout.moons > 0) {
        found = DayLineFields(shown, layout);
        // Numbers are spoken as shown, so only the symbols stay. Without this, slot 0 would reach
        // the glyph table below.
        found.erase(std::remove_if(found.begin(), found.end(), [](const LineField& f) { return f.slot == 0; }),
                    found.end());
    }
    std::size_t copied = 0;
    int shownColumn = 0;
    for (const LineField& symbol : found) {
        const std::string_view before = shown.substr(copied, symbol.begin - copied);
        const std::string_view name = PhaseGlyphs[static_cast<std::size_t>(symbol.slot)].name;
        shownColumn += Utf16Length(before);
        text_ += before;
        length_ += Utf16Length(before);
        const int shownLength = Utf16Length(shown.substr(symbol.begin, symbol.end - symbol.begin));
        // Recorded before the name is appended, while length_ is still the place where the name
        // begins. A two-unit symbol after "5\t" with an eight-unit name is stored as 2, 2, 2, 8.
        names_.push_back(Name{shownColumn, shownLength, length_, Utf16Length(name)});
        text_ += name;
        length_ += Utf16Length(name);
        shownColumn += shownLength;
        copied = symbol.end;
    }
    text_ += shown.substr(copied);
    length_ += Utf16Length(shown.substr(copied));
    shownLength_ = Utf16Length(shown);
}

// The member pointers in Side let one walk serve both directions. With the record 2, 2, 2, 8,
// column 3 maps to place 3 and column 4, just behind the symbol, to place 10; back again, place 7
// is held at the symbol's last column, 3.
int SpokenLine::Map(int place, Side from, Side to, int toLength) const
{
    int shift = 0;
    for (const Name& name : names_) {
        // The records run in line order, so no later name can lie before this place.
        if (place < name.*from.begin)
            break;
        if (place < name.*from.begin + name.*from.length)
            return name.*to.begin + std::min(place - name.*from.begin, name.*to.length - 1);
        // The shift is replaced, not summed, because the places on both sides already include the
        // effect of earlier names.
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
    // The stretch is half-open: the place just behind a name belongs to no name.
    for (const Name& name : names_)
        if (spokenPlace >= name.spokenBegin && spokenPlace < name.spokenBegin + name.spokenLength)
            return std::make_pair(name.spokenBegin, name.spokenBegin + name.spokenLength);
    return std::nullopt;
}

} // namespace tellurim
