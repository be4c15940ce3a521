/*
 * Decodes arbitrary bytes into one calendar case, plays it through the setup form and the
 * generator, and returns the first check that failed, or an empty string. The form works on the
 * case's own Module1, so the month table and moon records left by the completion, the count rules
 * and the steps are what generation then starts from; the order of these stages matters. Decoding
 * depends on nothing but the bytes, so describing a case or taking its setup decodes the same
 * input again and gets the values from before any rule ran.
 */
#include "FuzzCase.h"

#include "core/generator/GenerateCalendar.h"
#include "core/generator/LineLayout.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfWriter.h"
#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"
#include "core/rules/MonthCompletion.h"
#include "core/rules/MoonDataForm.h"
#include "core/rules/MoonDataRules.h"
#include "core/rules/SetupForm.h"
#include "support/ReferenceCalendar.h"
#include "support/RtfReader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace tellurim::fuzz {

namespace {

// These limits cut a text after its bytes have been consumed: the first for fields, Tags and
// dialog texts, the second for list names. MaxSteps bounds the form actions of one case.
constexpr std::size_t MaxTextBytes = 1024;
constexpr std::size_t MaxNameBytes = 96;
constexpr int MaxSteps = 32;

// Texts that sit on or next to an edge of some rule.
const char* const AwkwardTexts[] = {
    "",
    " ",
    "0",
    "00",
    "-0",
    "1",
    "-1",
    "+1",
    "2",
    "7",
    "10",
    "11",
    "12",
    "13",
    "24",
    "25",
    "26",
    "29",
    "30",
    "31",
    "360",
    "365",
    "366",
    "32765",
    "32766",
    "32767",
    "32768",
    "-32767",
    "-32768",
    "-32769",
    "65535",
    "65536",
    "0.5",
    "1.5",
    "2.5",
    "-0.5",
    "32766.5",
    "32767.5",
    "-32768.5",
    "0.49999999999999994",
    "1e3",
    "1E-3",
    "1e308",
    "1e309",
    "-1e309",
    "4.9e-324",
    "3 65",
    " 30",
    "30 ",
    "30  28",
    "31 28 31 30",
    "29 30",
    "1311",
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
    "32767 1",
    "9 1",
    "1e",
    ".",
    "-",
    "1,5",
    "\xd9\xa3", // ARABIC-INDIC DIGIT THREE
    "\t7\t",
    "\xff\xfe{\\par}",
};
// The list has 64 entries, exactly as many as the selectors 0x40 to 0x7F in Text can reach. A 65th
// would not be reachable, and reordering the entries changes what existing corpus files decode to.
constexpr std::size_t AwkwardCount = sizeof AwkwardTexts / sizeof AwkwardTexts[0];

// The input, read front to back; once it has run out, every read gives the value asked for.
class Bytes
{
public:
    // The bytes are not copied, so the caller's buffer has to outlive the reader.
    Bytes(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    { }

    bool Empty() const { return pos_ == size_; }
    // The position stays at the end once the input is used up, so pos_ never passes size_. Callers
    // choose whenEmpty by what missing input should mean: 0 for no flags and no steps, 0xFF for
    // "keep the defaults".
    std::uint8_t Byte(std::uint8_t whenEmpty = 0) { return pos_ < size_ ? data_[pos_++] : whenEmpty; }
    std::uint16_t Word()
    {
        // Low byte first, in two statements because the operands of a single expression could be
        // evaluated in either order. The bytes 6D 01 give 0x016D, which is 365.
        const unsigned low = Byte();
        const unsigned high = Byte();
        return static_cast<std::uint16_t>(low | high << 8);
    }
    std::int16_t Int16() { return static_cast<std::int16_t>(Word()); }
    std::string Raw(std::size_t count)
    {
        // A length beyond the rest of the input takes what is left. The subtraction cannot wrap,
        // since pos_ is at most size_.
        count = std::min(count, size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A few zeros or up to about a thousand of them.
std::size_t ZeroCount(std::uint8_t b)
{
    // With the top bit set the low seven bits count in eights: 0x85 gives 40 and 0xFF gives 1016.
    // Without it only the low four bits count, so 0x05 gives 5.
    return (b & 0x80) ? (b & 0x7Fu) * 8u : (b & 0x0Fu);
}

std::string DigitRun(Bytes& in)
{
    // Zeros, up to seven digits, zeros: leading zeros lengthen the text without changing its
    // value, trailing ones raise the magnitude of a whole part. Exhausted input gives an empty
    // run, so a number may lack its digits before or after the point.
    std::string digits(ZeroCount(in.Byte()), '0');
    for (int n = in.Byte() % 8; n > 0; --n)
        digits += static_cast<char>('0' + in.Byte() % 10);
    digits.append(ZeroCount(in.Byte()), '0');
    return digits;
}

std::string ComposedNumber(std::uint8_t selector, Bytes& in)
{
    // The selector's low six bits switch the parts on: sign, minus instead of plus, fraction,
    // exponent, blanks, junk. Selector 0x87 followed by 00 01 07 00 and 00 01 05 00 gives "-7.5":
    // each run reads a zero count, a digit count, its digits and another zero count.
    std::string number;
    if (selector & 0x01)
        number += (selector & 0x02) ? '-' : '+';
    number += DigitRun(in);
    if (selector & 0x04) {
        number += '.';
        number += DigitRun(in);
    }
    if (selector & 0x08) {
        const std::uint8_t form = in.Byte();
        number += (form & 0x01) ? 'E' : 'e';
        if (form & 0x02)
            number += (form & 0x04) ? '-' : '+';
        // The word is read even when bit 0x08 leaves the digits out, so the bytes that follow keep
        // their meaning and the text may end in a bare "e". Form 0xC6 with the word 12 gives
        // "e-00012": bits 0x02 and 0x04 make the minus, the top two bits the three zeros.
        const std::uint16_t exponent = in.Word();
        if (!(form & 0x08))
            number += std::string(form >> 6, '0') + std::to_string(exponent);
    }
    if (selector & 0x10) {
        const std::uint8_t form = in.Byte();
        // A blank goes before the first character and then before every one to five characters.
        // Form 0x42 means every second one with a tab, so "365" becomes tab, "36", tab, "5". The
        // carriage return among the blanks is one that CheckNumberReading does not strip.
        const std::size_t every = form % 5 + 1;
        const char blank = " \t\n\r"[form >> 6];
        std::string riddled;
        for (std::size_t i = 0; i < number.size(); ++i) {
            if (i % every == 0)
                riddled += blank;
            riddled += number[i];
        }
        number = std::move(riddled);
    }
    if (selector & 0x20) {
        // Junk comes after the blanks have been spread, so these endings stay in one piece.
        static const char* const junk[] = {"x", "abc", ",5", "..", "e", "-", "\xff", " 5", "\t", "E+"};
        number += junk[in.Byte() % (sizeof junk / sizeof junk[0])];
    }
    return number;
}

// A text as described in the header; no value for the field's default.
std::optional<std::string> Text(Bytes& in, std::size_t maxBytes)
{
    if (in.Empty())
        return std::nullopt;
    // The selector's range picks the source: below 0x3F it is itself the length of a literal text,
    // 0x3F takes the length from a word, up to 0x7F it picks an awkward text, up to 0xBF it
    // composes a number, and from 0xC0 on the default stays.
    const std::uint8_t selector = in.Byte();
    std::string text;
    if (selector < 0x3F)
        text = in.Raw(selector);
    else if (selector == 0x3F)
        text = in.Raw(in.Word());
    else if (selector < 0x80)
        text = AwkwardTexts[(selector - 0x40u) % AwkwardCount];
    else if (selector < 0xC0)
        text = ComposedNumber(selector, in);
    else
        return std::nullopt;
    // Cut only here, after the reading, so that the position of the following bytes does not
    // depend on maxBytes. The cut counts bytes and may split a UTF-8 sequence, which makes one
    // more malformed text to try.
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

void ReadText(Bytes& in, std::string& field)
{
    if (std::optional<std::string> text = Text(in, MaxTextBytes))
        field = std::move(*text);
}

void ReadList(Bytes& in, std::vector<std::string>& list, const char* word)
{
    // Below 0xC0 the selector is the number of entries, 0 to 191, whatever the matching count
    // field says. Exhausted input reads as 0xFF and keeps the default list.
    const std::uint8_t selector = in.Byte(0xFF);
    if (selector >= 0xC0)
        return;
    // The old names are set aside because an entry that decodes to no text takes the default at
    // its own position, or a generated name once the defaults have run out.
    const std::vector<std::string> defaults = std::move(list);
    list.clear();
    // The list also ends with the input: a selector of 5 with bytes for two names gives two
    // entries, not five.
    for (int k = 0; k < selector && !in.Empty(); ++k) {
        std::optional<std::string> name = Text(in, MaxNameBytes);
        if (!name)
            name = k < static_cast<int>(defaults.size()) ? defaults[static_cast<std::size_t>(k)]
                                                         : GeneratedName(word, k + 1);
        list.push_back(std::move(*name));
    }
}

struct DialogTexts
{
    // No value leaves what the dialog itself shows; an empty text is typed over it.
    std::optional<std::string> cycle, month, day;
};

struct Case
{
    CalendarDefinition definition;
    // Kept apart from countTags, whose slot for this field stays empty until RunCalendarCase or
    // DecodeSetup fills it from here.
    std::string monthLengthTag;
    std::array<std::string, 4> countTags;
    Module1 state;
    // Indexed by moon number from 1, like Module1's Moons; slot 0 is unused.
    std::array<DialogTexts, MaxMoons + 1> dialog;
    std::vector<std::uint8_t> steps;
    // These two decide whether generation sees the lists as the form left them or as they were
    // decoded: the first for the month names, the second for the day, season and moon names.
    bool writeBackCompletion = false;
    bool countListsReplace = false;
    // Whether the dialog's focus rules run before its texts are stored, and whether the prompt
    // returns without opening the dialog at all.
    bool dialogRules = false;
    bool dialogCancelled = false;
};

Case Decode(const std::uint8_t* data, std::size_t size)
{
    // The order of the reads below is the input format. Inserting, dropping or moving one shifts
    // what follows it and gives stored corpus files another meaning. No input is rejected: when
    // the bytes run out, the remaining reads fall back to defaults or zeros.
    Bytes in(data, size);
    Case c;
    NameLists loadedLists;
    // The state starts from the setup defaults; the lists filled along with it are not used,
    // because the definition brings its own.
    ApplySetupDefaults(c.state, loadedLists);
    CalendarDefinition& d = c.definition;

    // One bit for each check box and each switch of the case. Empty input reads as 0 and turns all
    // eight off, whatever the definition's defaults are.
    const std::uint8_t flags = in.Byte();
    d.ckb_moon_phases = flags & 0x01;
    d.DayOfTheYear = flags & 0x02;
    d.BlankBeforeMonth = flags & 0x04;
    d.BlankBetweenWeeks = flags & 0x08;
    c.writeBackCompletion = flags & 0x10;
    c.countListsReplace = flags & 0x20;
    c.dialogRules = flags & 0x40;
    c.dialogCancelled = flags & 0x80;

    ReadText(in, d.DaysPerYear);
    for (std::string& count : d.EnterNumbers)
        ReadText(in, count);
    ReadText(in, d.Text6);
    ReadText(in, d.FirstWeekDay);
    ReadText(in, d.SeasonMonth);
    ReadText(in, d.SeasonDay);

    // Tags start from the texts of a fresh definition, not from those just decoded. A decoded
    // count therefore usually differs from its Tag, which makes the rule run, while the input can
    // still supply a Tag equal to the text to test that nothing happens then.
    const CalendarDefinition loaded;
    c.monthLengthTag = loaded.EnterNumbers[DaysPerMonthField];
    ReadText(in, c.monthLengthTag);
    for (int field : {DaysPerWeekField, SeasonCountField, MoonCountField}) {
        c.countTags[field] = loaded.EnterNumbers[field];
        ReadText(in, c.countTags[field]);
    }

    for (int list = DayNames; list <= MoonNames; ++list)
        ReadList(in, d.List1[list], GeneratedNameWord(list));

    // Replaces the month table with arbitrary 16-bit values, so MonthCount may be negative or
    // larger than the table and months may have no days. If the input ends inside the table, the
    // remaining months become 0 rather than keeping their defaults.
    if (in.Byte(0xFF) < 0xC0) {
        c.state.MonthCount = in.Int16();
        for (int m = 1; m <= MaxMonths; ++m)
            c.state.DaysInMonth[m] = in.Int16();
    }
    if (in.Byte(0xFF) < 0xC0) {
        // MoonName is left alone, and record 0 is not decoded.
        for (int i = 1; i <= MaxMoons; ++i) {
            MoonInfo& moon = c.state.Moons[i];
            moon.FullMonth = in.Int16();
            moon.FullDay = in.Int16();
            moon.PhaseDay = in.Int16();
            moon.DaysBetweenFull = in.Int16();
        }
    }
    // Read for all moons whatever the moon count is, so that the steps after them start at a place
    // that does not depend on it.
    for (int i = 1; i <= MaxMoons; ++i) {
        c.dialog[i].cycle = Text(in, MaxTextBytes);
        c.dialog[i].month = Text(in, MaxTextBytes);
        c.dialog[i].day = Text(in, MaxTextBytes);
    }
    // The remainder gives 0 to MaxSteps steps. The test for remaining input keeps a short input
    // from being padded with steps of value 0.
    for (int n = in.Byte() % (MaxSteps + 1); n > 0 && !in.Empty(); --n)
        c.steps.push_back(in.Byte());
    return c;
}

// The first check that failed, with what it was about.
class Checks
{
public:
    void That(bool holds, std::string_view what, std::string_view about = {})
    {
        // Only the first failure is kept, as later ones may just follow from it. A failed check
        // does not stop the run, so code that goes on to use a checked value as an index has to
        // guard it itself.
        if (holds || !failure_.empty())
            return;
        failure_ = std::string(what);
        if (!about.empty())
            failure_ += " [" + Printable(about) + "]";
    }
    const std::string& Failure() const { return failure_; }

    static std::string Printable(std::string_view text)
    {
        // Control bytes, bytes from 0x7F on and the backslash become \x and two hex digits, so a
        // printed \x can only come from here: a tab followed by "7" prints as \x097. After 200
        // bytes the text is cut and its full length given.
        static const char hex[] = "0123456789abcdef";
        std::string out;
        for (char ch : text.substr(0, 200)) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c < 0x7F && c != '\\') {
                out += ch;
            } else {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
        }
        if (text.size() > 200)
            out += "... (" + std::to_string(text.size()) + " bytes)";
        return out;
    }

private:
    std::string failure_;
};

// Blanks, tabs and line feeds do not count wherever they stand. A text that is one number in its whole must
// read as the C library reads it, a magnitude beyond a double giving the largest double.
void CheckNumberReading(Checks& check, const std::string& text)
{
    const double loose = ReadNumber(text);
    check.That(std::isfinite(loose), "ReadNumber gave no finite number", text);
    std::string unblanked = text;
    unblanked.erase(
        std::remove_if(unblanked.begin(), unblanked.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
        unblanked.end());
    // The comparison is exact: both texts must give the same double, not merely a close one.
    check.That(ReadNumber(unblanked) == loose, "blanks inside a number change its reading", text);
    // No value means the text is not one number in its whole, "30 28" for example; then only the
    // loose checks above apply.
    const std::optional<double> strict = ReadWholeNumber(text);
    if (!strict)
        return;
    check.That(*strict == loose, "a whole number reads differently in the loose and the strict reading", text);
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    // strtod gives an infinity for "1e309", which the clamp turns into DBL_MAX, the value the
    // strict reading must give. It also follows the C locale's decimal point, so this comparison
    // relies on that being a dot.
    const double reference = std::clamp(std::strtod(trimmed.c_str(), nullptr), -DBL_MAX, DBL_MAX);
    check.That(*strict == reference, "a number reads differently from the C library's reading", text);
}

bool IsValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // 0x80 to 0xBF cannot lead a sequence, 0xC0 and 0xC1 could only encode ASCII in two bytes,
        // and leads from 0xF5 on would go past U+10FFFF. All of these get length 0 and are
        // refused.
        std::size_t length = lead < 0x80   ? 1
            : lead >= 0xC2 && lead <= 0xDF ? 2
            : lead >= 0xE0 && lead <= 0xEF ? 3
            : lead >= 0xF0 && lead <= 0xF4 ? 4
                                           : 0;
        if (length == 0 || i + length > s.size())
            return false;
        // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. For D9 A3 that is 0x19, then 0x19 << 6 | 0x23, which is U+0663.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // Refuses longer encodings than needed, such as E0 80 80, values past the last code point,
        // and surrogates. Two-byte forms need no test here, since leads start at 0xC2.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Braces outside escapes open and close groups in order and all of them close.
bool BracesBalance(std::string_view rtf)
{
    // The character after a backslash is skipped, which covers escaped braces and an escaped
    // backslash; for a control word it merely skips a letter. A depth below zero fails at once, as
    // "}{" would otherwise come out even.
    long depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The first min(m, n) entries of a list of m entries that became n entries are the ones before.
template <typename T> bool KeepsFirst(const std::vector<T>& before, const std::vector<T>& after)
{
    const std::size_t n = std::min(before.size(), after.size());
    return std::equal(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(n), after.begin());
}

bool SameMoon(const MoonInfo& x, const MoonInfo& y)
{
    return x.MoonName == y.MoonName && x.FullMonth == y.FullMonth && x.FullDay == y.FullDay && x.PhaseDay == y.PhaseDay
        && x.DaysBetweenFull == y.DaysBetweenFull;
}

bool SameState(const Module1& a, const Module1& b)
{
    // Compares the whole month table and the record at index 0 too, so a write to an unused slot
    // is also noticed.
    return a.MonthCount == b.MonthCount && a.DaysInMonth == b.DaysInMonth && a.TextBuffer == b.TextBuffer
        && a.CurrentMoon == b.CurrentMoon && std::equal(a.Moons.begin(), a.Moons.end(), b.Moons.begin(), SameMoon);
}

bool IsNewMoon(const MoonInfo& moon, const MoonInfo& before, int i)
{
    // PhaseDay is the one field that a new moon does not reset: it must still hold the value the
    // record had before.
    return moon.MoonName == GeneratedName("Moon", i) && moon.FullMonth == 1 && moon.FullDay == 1
        && moon.DaysBetweenFull == 30 && moon.PhaseDay == before.PhaseDay;
}

void CheckCompletion(Checks& check, Case& c, SetupForm& form)
{
    // The values from before are copies because LostFocus changes the form and c.state in place;
    // text further down is a reference, so that it shows the field afterwards.
    const std::string typed = form.Text(SetupField::DaysPerMonth);
    const std::string tag = form.Tag(DaysPerMonthField);
    const MonthTable before = c.state.DaysInMonth;
    const std::int16_t countBefore = c.state.MonthCount;
    const unsigned revision = form.ListRevision(MonthNames);
    const std::vector<std::string> namesBefore = form.Definition().List1[MonthNames];
    const std::string hintBefore = form.Hint();
    // The Tag afterwards tells the three outcomes apart. A text equal to its old Tag must not have
    // started a completion; a Tag that still differs from the text means refusal; a Tag equal to
    // the text means the year was completed.
    form.LostFocus(SetupField::DaysPerMonth);
    const std::string& text = form.Text(SetupField::DaysPerMonth);
    const bool listed = form.ListRevision(MonthNames) != revision;
    const bool tableSame = c.state.DaysInMonth == before && c.state.MonthCount == countBefore;
    if (typed == tag) {
        check.That(text == typed && form.Hint() == hintBefore && tableSame && !listed,
                   "completion runs exactly when the text differs from its Tag", typed);
    } else if (form.Tag(DaysPerMonthField) != text) {
        check.That(!form.Hint().empty(), "a refused completion says why", typed);
        check.That(text == typed && form.Tag(DaysPerMonthField) == tag,
                   "a refused completion keeps the typed text and the last completed Tag", typed);
        check.That(!form.Generate() && form.FocusAfterRefusal() == SetupField::DaysPerMonth,
                   "Generate refuses while the field holds refused month lengths", typed);
        check.That(tableSame && !listed, "a refused completion leaves the month table", typed);
    } else {
        const int count = c.state.MonthCount;
        check.That(count >= 1 && count <= MaxMonths, "a completed year has 1 to 25 months", typed);
        // The clamp keeps the loop inside the table even when the check on count has just failed.
        for (int m = 1; m <= std::clamp(count, 0, MaxMonths); ++m)
            check.That(c.state.DaysInMonth[m] >= 1, "every month of a completed year has at least one day", typed);
        const auto& names = form.Definition().List1[MonthNames];
        // Names may be rewritten, which the list revision shows, or left as they were; either way
        // there must be as many as MonthCount says.
        check.That((listed || names == namesBefore) && names.size() == static_cast<std::size_t>(std::max(count, 0)),
                   "a completed year names each of its months", typed);
        check.That(KeepsFirst(namesBefore, names), "a completion keeps the names of the months that stay", typed);
        check.That(form.Tag(DaysPerMonthField) == text, "a completed field's Tag is its new text", typed);
    }
}

void CheckCountRules(Checks& check, SetupForm& form)
{
    // Each row gives the field, its index among the count texts and Tags, and its index in List1.
    const std::tuple<SetupField, int, int> fields[] = {{SetupField::DaysPerWeek, DaysPerWeekField, DayNames},
                                                       {SetupField::Seasons, SeasonCountField, SeasonNames},
                                                       {SetupField::Moons, MoonCountField, MoonNames}};
    const Module1& state = form.State();
    for (const auto& [field, index, list] : fields) {
        const std::string textBefore = form.Text(field);
        const std::string tagBefore = form.Tag(index);
        const std::vector<std::string> namesBefore = form.Definition().List1[list];
        const auto moonsBefore = state.Moons;
        form.LostFocus(field);
        const std::string& text = form.Text(field);
        const auto& names = form.Definition().List1[list];
        // The values before the call decide which case applies, since the rule itself may change
        // both the text and the Tag.
        if (textBefore == tagBefore) {
            check.That(names == namesBefore && tagBefore == form.Tag(index) && text == textBefore,
                       "a count rule does nothing when the text is its Tag", text);
            continue;
        }
        check.That(form.Tag(index) == text, "a count rule's Tag takes the text", text);
        // The text is read after the rule ran, so a moon count that was cut counts as 10. A
        // negative number asks for no entries: "-1" gives 0.
        long long count = std::max<int>(0, RoundClamped16(ReadNumber(text)));
        if (index == MoonCountField) {
            check.That(RoundClamped16(ReadNumber(textBefore)) <= MaxMoons || text == "10", "a moon count is cut to 10",
                       textBefore);
            count = std::min<long long>(count, MaxMoons);
        }
        check.That(static_cast<long long>(names.size()) == count, "a list's length follows its count exactly", text);
        check.That(KeepsFirst(namesBefore, names), "a count change keeps the names of the entries that stay", text);
        if (index != MoonCountField)
            continue;
        // Going from three moons to five, records 1 to 3 must be unchanged, 4 and 5 may be
        // unchanged or hold the defaults, and those from 6 on must be unchanged.
        const std::size_t stay = std::min<std::size_t>({namesBefore.size(), names.size(), MaxMoons});
        for (std::size_t i = 1; i <= MaxMoons; ++i)
            check.That(i <= stay ? SameMoon(state.Moons[i], moonsBefore[i])
                                 : SameMoon(state.Moons[i], moonsBefore[i])
                               || (i <= names.size() && IsNewMoon(state.Moons[i], moonsBefore[i], static_cast<int>(i))),
                       "a count change keeps the records of the moons that stay; a new moon's record is the defaults",
                       text);
    }

    // Down to no entries or up by three, and back: every name and moon record comes back in place (where the list
    // is as long as its count says).
    for (const auto& [field, index, list] : fields) {
        const std::string text = form.Text(field);
        const std::vector<std::string> names = form.Definition().List1[list];
        const auto moons = state.Moons;
        const int count = std::max<int>(0, RoundClamped16(ReadNumber(text)));
        // A list whose text equalled its Tag was not adjusted above and may have any decoded
        // length. Putting the text back would then bring the list to its count instead of its old
        // length, so such a list is left out.
        if (names.size() != static_cast<std::size_t>(index == MoonCountField ? std::min(count, MaxMoons) : count))
            continue;
        // With three moons the ways are "0" and "6". After "0" all moon records must be as before;
        // after "6" only those up to 3 are compared.
        for (const std::string& through : {std::string("0"), PlainDecimal(static_cast<long long>(names.size()) + 3)}) {
            form.Text(field) = through;
            form.LostFocus(field);
            form.Text(field) = text;
            form.LostFocus(field);
            // Going up makes new moons, with the defaults, beyond those that are back.
            const auto moonsBack
                = moons.begin() + 1 + (through == "0" ? MaxMoons : std::min<std::size_t>(names.size(), MaxMoons));
            check.That(form.Definition().List1[list] == names
                           && std::equal(moons.begin(), moonsBack, state.Moons.begin(), SameMoon),
                       "a count taken down or up and back brings every name and moon record back", through);
        }
    }
}

// A spin button either leaves its field or moves the number in it by exactly one.
void CheckSpin(Checks& check, const std::string& before, const std::string& after, double direction)
{
    // An unchanged text is accepted because a button may refuse to move. A wrap is not: going up
    // from 12 to 1 would fail, as 13 is expected.
    if (after != before)
        check.That(ReadNumber(after) == ReadNumber(before) + direction, "a spin button steps by exactly one",
                   before + " -> " + after);
}

void RunSteps(Checks& check, const Case& c, SetupForm& form)
{
    // These references follow the form's fields, so a read after a call sees the new text. What
    // has to be compared with the old value is copied at the start of each step.
    const std::string& month = form.Text(SetupField::SeasonMonth);
    const std::string& day = form.Text(SetupField::SeasonDay);
    const std::string& first = form.Text(SetupField::FirstWeekDay);
    const std::string& week = form.Text(SetupField::DaysPerWeek);
    const Module1& state = form.State();
    static const MonthDayAction spins[]
        = {MonthDayAction::MonthUp, MonthDayAction::MonthDown, MonthDayAction::DayUp, MonthDayAction::DayDown};
    for (std::uint8_t step : c.steps) {
        // Tested before each step, as the actions below look up month lengths through this field.
        const int index = MonthIndex(state, month);
        check.That(index >= 1 && index <= MaxMonths, "a month field names a month of the table", month);
        const std::string monthBefore = month, dayBefore = day, firstBefore = first;
        // The low three bits choose the action: 0, 1 and 6 leave a field, 2 to 5 are the four
        // month and day buttons, and 7 is a first-weekday button.
        switch (step & 7) {
        case 0:
            form.LostFocus(SetupField::SeasonMonth);
            check.That(RoundHalfEven(ReadNumber(month)) >= 1, "the month field rule leaves a month of 1 or more",
                       month);
            // The floor of 1 is for a MonthCount of zero or less, where the rule must still leave
            // month 1.
            check.That(ReadNumber(month) <= std::max<int>(state.MonthCount, 1),
                       "the month field rule leaves at most MonthCount", month);
            check.That(ReadNumber(day) <= MonthLength(state, month), "the month field rule cuts the day", day);
            break;
        case 1:
            form.LostFocus(SetupField::SeasonDay);
            check.That(ReadNumber(day) <= MonthLength(state, month), "the day field rule cuts the day", day);
            // A day of 0 is accepted only for a month without days, where the upper limit is
            // itself 0.
            check.That(ReadNumber(day) != 0 || MonthLength(state, month) == 0, "the day field rule's zero test", day);
            break;
        case 2:
        case 3:
        case 4:
        case 5: {
            // Cases 2 to 5 map to entries 0 to 3, so the order of spins decides which button a
            // step byte in the corpus presses.
            const MonthDayAction action = spins[(step & 7) - 2];
            form.SeasonStart(action);
            const bool onMonth = action == MonthDayAction::MonthUp || action == MonthDayAction::MonthDown;
            const bool up = action == MonthDayAction::MonthUp || action == MonthDayAction::DayUp;
            CheckSpin(check, onMonth ? monthBefore : dayBefore, onMonth ? month : day, up ? 1 : -1);
            break;
        }
        case 6:
            form.LostFocus(SetupField::FirstWeekDay);
            check.That(ReadNumber(first) <= ReadNumber(week), "the first weekday is at most the days per week", first);
            check.That(ReadNumber(first) != 0 || ReadNumber(week) == 0, "the first-weekday zero test", first);
            break;
        default:
            // Bit 0x08 gives the direction: step 0x0F presses up, 0x07 down.
            form.Click(step & 8 ? SetupButton::FirstWeekDayUp : SetupButton::FirstWeekDayDown);
            CheckSpin(check, firstBefore, first, step & 8 ? 1 : -1);
            break;
        }
    }
}

// A text's width for the page set-up's check: a width for each byte and a kerning between two digits, all binary
// fractions, so that a sum comes out the same in whatever order it is added and the layout's tables of single bytes
// and digit pairs must give exactly what measuring the whole text gives.
double DyadicWidth(std::string_view text)
{
    // All terms are multiples of 1/1024 and add without rounding. For "12" they are 11/32, 12/32
    // and a kerning of 1/1024, together 737/1024; "3" alone is 52/32.
    double width = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // One byte in thirteen ("@", a moon's letter, and "3" among them) four times as wide: wider than a stop's room.
        width += (1 + byte % 13) * (byte % 13 == 12 ? 4 : 1) / 32.0;
        // The last byte gets 0 as its neighbour, which is no digit, so it adds no kerning.
        const int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte >= '0' && byte <= '9' && next >= '0' && next <= '9')
            width += ((byte * 7 + next) % 5 - 2) / 1024.0;
    }
    return width;
}

// Each day line (a tab for each stop but the last) as the page set-up's layout lays it out reaches where LineEnd, the
// plain reference, lays it out whole; the widest day line is the widest of them.
void CheckDayLineLayout(Checks& check, const CalendarDocument& document)
{
    const std::vector<double>& stops = document.TabStops();
    // Without two stops no line is a day line by the tab count used here, and with none the
    // subtraction below would wrap.
    if (stops.size() < 2)
        return;
    const std::string_view text = document.Text();
    const auto width = [](std::string_view t, const std::string&, double) { return DyadicWidth(t); };
    LineLayout layout(document, stops, 0.5, width); // past the last stop, every half inch (the RTF's \deftab720)
    double widest = 0.0;
    for (LaidOutLine line; layout.Next(line, stops.size() - 1);) {
        // With eight stops a day line has seven tabs; lines with fewer are other text and do not
        // count for the widest.
        if (line.tabs + 1 < stops.size())
            continue;
        const std::string_view laidOut = text.substr(line.begin, line.end - line.begin);
        const double reach = LineEnd(stops, laidOut, DyadicWidth);
        // The message is built only on a mismatch, which spares the string work for each line of a
        // long calendar.
        if (line.reach != reach)
            check.That(false, "a day line reaches where the plain layout puts its end",
                       std::string(laidOut) + ": " + std::to_string(line.reach) + " against " + std::to_string(reach));
        // Taken from the reference's reach, not the layout's, so WidestDayLine is compared with an
        // independent result.
        widest = std::max(widest, reach);
    }
    check.That(WidestDayLine(document, width) == widest, "the widest day line is the widest laid out");
}

void CheckGeneration(Checks& check, Case& c, const CalendarDefinition& d)
{
    Module1& state = c.state;
    int prompts = 0;
    // Plays the user: the generator calls it for a moon, and it types the decoded texts into the
    // dialog and confirms, or returns at once and leaves the record as it is.
    auto prompt = [&](int moon) {
        ++prompts;
        check.That(moon >= 1 && moon <= MaxMoons && state.CurrentMoon == moon, "the prompt asks for the current moon");
        if (moon < 1 || moon > MaxMoons)
            return;
        MoonInfo& record = state.Moons[moon];
        // Moon numbers start at 1, the names in List1 at 0.
        check.That(record.MoonName == d.List1[MoonNames][static_cast<std::size_t>(moon - 1)],
                   "the prompted moon carries its name", record.MoonName);
        if (c.dialogCancelled)
            return;
        MoonDataForm dialog(state, d.DaysPerYear);
        const DialogTexts& typed = c.dialog[moon];
        const std::pair<const std::optional<std::string>&, MoonDataField> fields[] = {
            {typed.cycle, MoonDataField::Cycle}, {typed.month, MoonDataField::Month}, {typed.day, MoonDataField::Day}};
        for (const auto& [text, field] : fields) {
            if (text)
                dialog.Text(field) = *text;
            CheckNumberReading(check, dialog.Text(field));
        }
        // The focus rules run only in some cases, so Aye has to cope with corrected texts as well
        // as with raw ones.
        if (c.dialogRules) {
            const std::string& cycle = dialog.Text(MoonDataField::Cycle);
            dialog.LostFocus(MoonDataField::Cycle);
            check.That(ReadNumber(cycle) != 0, "the cycle field's zero test", cycle);
            // The floor of 1 keeps this consistent with the check above it: when the year is zero
            // or negative days long, the cycle still may not be 0.
            check.That(ReadNumber(cycle) <= std::max(ReadNumber(d.DaysPerYear), 1.0),
                       "the cycle is at most the days per year", cycle);
            dialog.LostFocus(MoonDataField::Month);
        }
        dialog.Aye();
        check.That(record.DaysBetweenFull >= 1, "a stored cycle is at least 1");
    };

    // Copied before the call so that a refusal can be shown to have changed nothing in the state.
    const Module1 before = state;
    CalendarDocument document;
    const std::optional<std::string> refusal = GenerateCalendar(document, d, state, prompt);
    const std::optional<std::string> expected = CheckDefinition(d);
    check.That(refusal == expected, "generation refuses exactly what the definition check refuses", d.DaysPerYear);
    if (refusal) {
        check.That(prompts == 0 && document.Text().empty() && SameState(before, state),
                   "a refused generation touches nothing");
        return;
    }
    // Counted from the list, not from the count field, because the lists given to generation need
    // not match their counts.
    const int moons = static_cast<int>(std::min<std::size_t>(d.List1[MoonNames].size(), MaxMoons));
    check.That(prompts == moons, "each moon is prompted for once");
    check.That(state.CurrentMoon >= 0 && state.CurrentMoon <= MaxMoons, "CurrentMoon stays within the moons");
    // A cancelled dialog can leave a decoded cycle of 0 or less in the record; the phase day must
    // then be 1.
    for (int i = 1; i <= moons; ++i)
        check.That(state.Moons[i].PhaseDay >= 1
                       && state.Moons[i].PhaseDay <= std::max<int>(1, state.Moons[i].DaysBetweenFull),
                   "a moon's phase day stays within its cycle");
    check.That(IsValidUtf8(document.Text()), "the document's text is UTF-8");
    // Uses the state after generation, when the dialog's moon data is already stored in it.
    const std::string difference = test::DifferenceFromReference(document, d, state);
    check.That(difference.empty(), "the document is the plain reference writer's, text, runs and RTF", difference);

    const std::string rtf = ToRtf(document);
    check.That(std::all_of(rtf.begin(), rtf.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }),
               "the RTF is plain ASCII");
    check.That(BracesBalance(rtf), "the RTF's braces balance");
    const test::RtfReadBack back = test::ReadRtf(rtf);
    check.That(back.wellFormed, "the RTF reads back well formed", back.error);
    check.That(back.text == document.Text(), "the RTF reads back as exactly the document's text");
    // Each paragraph mark in the font of its CR.
    const std::string_view text = document.Text();
    const auto& runs = document.Runs();
    std::size_t mark = 0;
    std::size_t run = 0;
    bool marksAgree = true;
    // Paragraph ends and runs both go forward through the text, so one pass with two indices is
    // enough. The current run is the last one beginning at or before the CR: with runs at 0, 10
    // and 25, a CR at 10 belongs to the second.
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2), ++mark) {
        while (run + 1 < runs.size() && runs[run + 1].begin <= p)
            ++run;
        // The bound is tested before the mark is read, so a read-back with too few marks fails the
        // check instead of reading past the end.
        marksAgree = marksAgree && mark < back.paragraphMarks.size()
            && back.paragraphMarks[mark].font == document.Fonts()[runs[run].font];
    }
    // The final count also catches marks in the RTF beyond those in the document.
    check.That(marksAgree && mark == back.paragraphMarks.size(), "each paragraph mark has the font of its CR");
    CheckDayLineLayout(check, document);
}

std::string Describe(const Case& c)
{
    // Texts are quoted so that an empty one or one with blanks at its ends stays visible.
    auto q = [](const std::string& text) { return "\"" + Checks::Printable(text) + "\""; };
    const CalendarDefinition& d = c.definition;
    std::string out;
    out += "days per year " + q(d.DaysPerYear) + ", count fields";
    for (const std::string& count : d.EnterNumbers)
        out += " " + q(count);
    out += ", year name " + q(d.Text6) + ", first weekday " + q(d.FirstWeekDay) + ", season start " + q(d.SeasonMonth)
        + "/" + q(d.SeasonDay) + "\n";
    out += "checks: symbols " + std::to_string(d.ckb_moon_phases) + ", day of year " + std::to_string(d.DayOfTheYear)
        + ", blank before month " + std::to_string(d.BlankBeforeMonth) + ", blank between weeks "
        + std::to_string(d.BlankBetweenWeeks) + "\n";
    out += "Tags: month lengths " + q(c.monthLengthTag) + ", week " + q(c.countTags[DaysPerWeekField]) + ", seasons "
        + q(c.countTags[SeasonCountField]) + ", moons " + q(c.countTags[MoonCountField]) + "\n";
    // Indexed by the list constants, so the order here must follow that of List1.
    static const char* const listNames[] = {"day", "month", "season", "moon"};
    for (int list = DayNames; list <= MoonNames; ++list) {
        out += std::string(listNames[list]) + " names (" + std::to_string(d.List1[list].size()) + "):";
        for (const std::string& name : d.List1[list])
            out += " " + q(name);
        out += "\n";
    }
    out += "MonthCount " + std::to_string(c.state.MonthCount) + ", DaysInMonth";
    for (int m = 1; m <= MaxMonths; ++m)
        out += " " + std::to_string(c.state.DaysInMonth[m]);
    out += "\nmoons (month/day/phase/cycle):";
    for (int i = 1; i <= MaxMoons; ++i) {
        const MoonInfo& moon = c.state.Moons[i];
        out += " " + std::to_string(moon.FullMonth) + "/" + std::to_string(moon.FullDay) + "/"
            + std::to_string(moon.PhaseDay) + "/" + std::to_string(moon.DaysBetweenFull);
    }
    out += "\ndialog (cycle month day):";
    // A bare - marks a dialog field that keeps its default, as opposed to "" or "-" in quotes,
    // which are typed.
    auto dialogText = [&](const std::optional<std::string>& text) { return text ? q(*text) : std::string("-"); };
    for (int i = 1; i <= MaxMoons; ++i)
        out += " [" + dialogText(c.dialog[i].cycle) + " " + dialogText(c.dialog[i].month) + " "
            + dialogText(c.dialog[i].day) + "]";
    out += "\ncompletion's month names generated " + std::to_string(c.writeBackCompletion)
        + ", count rules' lists generated " + std::to_string(c.countListsReplace) + ", dialog rules "
        + std::to_string(c.dialogRules) + ", dialog cancelled " + std::to_string(c.dialogCancelled) + ", steps";
    for (std::uint8_t step : c.steps)
        out += " " + std::to_string(step);
    return out + "\n";
}

} // namespace

std::string RunCalendarCase(const std::uint8_t* data, std::size_t size)
{
    Case c = Decode(data, size);
    Checks check;
    const CalendarDefinition& d = c.definition;
    // Checked before the form exists, on the texts as decoded. The year name is left out because
    // it is not read as a number.
    for (const std::string* text : {&d.DaysPerYear, &d.EnterNumbers[0], &d.EnterNumbers[1], &d.EnterNumbers[2],
                                    &d.EnterNumbers[3], &d.FirstWeekDay, &d.SeasonMonth, &d.SeasonDay})
        CheckNumberReading(check, *text);
    std::array<std::string, 4> tags = c.countTags;
    tags[DaysPerMonthField] = c.monthLengthTag;
    // The form changes c.state but keeps its own definition, so d still holds the decoded lists
    // when they are needed below. The completion goes first because the steps look up months in
    // the table it may have filled.
    SetupForm form(c.state, c.definition, tags);
    CheckCompletion(check, c, form);
    CheckCountRules(check, form);
    RunSteps(check, c, form);
    // Generation reads the lists as the rules left them, or as decoded, so that it meets lists of any length.
    CalendarDefinition generated = form.Definition();
    if (!c.writeBackCompletion)
        generated.List1[MonthNames] = d.List1[MonthNames];
    if (!c.countListsReplace)
        for (int list : {DayNames, SeasonNames, MoonNames})
            generated.List1[list] = d.List1[list];
    // Generation gets the form's texts with the chosen lists, and the state as the steps left it.
    CheckGeneration(check, c, generated);
    return check.Failure();
}

std::string DescribeCalendarCase(const std::uint8_t* data, std::size_t size)
{
    return Describe(Decode(data, size));
}

DecodedSetup DecodeSetup(const std::uint8_t* data, std::size_t size)
{
    Case c = Decode(data, size);
    // Takes the setup as decoded, before any rule has run; the dialog texts, steps and switches
    // are dropped. The month-length slot of the Tags is still empty here, so the next line has to
    // fill it.
    DecodedSetup setup{std::move(c.definition), std::move(c.countTags), std::move(c.state)};
    setup.tags[DaysPerMonthField] = std::move(c.monthLengthTag);
    return setup;
}

} // namespace tellurim::fuzz
