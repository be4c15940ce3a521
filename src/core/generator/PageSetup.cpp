#include "core/generator/PageSetup.h"

#include "core/generator/CalendarDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>

namespace tellurim {

namespace {

constexpr long Inch = 1440;
constexpr double DefaultTab = 0.5;

} // namespace

double NextTabStop(const std::vector<double>& stops, double at)
{
    for (double stop : stops)
        if (stop > at)
            return stop;
    return (std::floor(at / DefaultTab) + 1.0) * DefaultTab;
}

namespace {

// A text between two tabs in one format, as the widths already measured are looked up.
struct Field
{
    std::string_view text;
    std::uint32_t font;
    float size;
    friend bool operator==(const Field& a, const Field& b)
    {
        return a.font == b.font && a.size == b.size && a.text == b.text;
    }
};

struct FieldHash
{
    std::size_t operator()(const Field& field) const
    {
        return std::hash<std::string_view>()(field.text) ^ (static_cast<std::size_t>(field.font) << 1);
    }
};

bool IsNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The widths of the texts of one document, each distinct text measured once. A number is as wide as its
// digits and the kerning between each two of them (what the two measure less what each does alone), so that
// the thousands of day numbers of a year cost a sum each, from the ten digits and hundred pairs of a format.
class FieldWidths
{
public:
    FieldWidths(const CalendarDocument& document, const TextInches& inches)
        : document_(document)
        , inches_(inches)
    { }

    // The width of `text` in `format`.
    double Of(std::string_view text, const CalendarDocument::Run& format)
    {
        if (IsNumber(text))
            return NumberWidth(text, format);
        const Field field{text, format.font, format.size};
        auto found = widths_.find(field);
        if (found == widths_.end())
            found = widths_.emplace(field, Measure(text, format)).first;
        return found->second;
    }

private:
    struct Digits
    {
        std::uint32_t font;
        float size;
        std::array<double, 10> advance;
        std::array<double, 100> kerning; // of the pair 10 * first + second
    };

    double Measure(std::string_view text, const CalendarDocument::Run& format) const
    {
        return inches_(text, document_.Fonts()[format.font], format.size);
    }

    double NumberWidth(std::string_view number, const CalendarDocument::Run& format)
    {
        auto digits = std::find_if(digits_.begin(), digits_.end(),
                                   [&](const Digits& d) { return d.font == format.font && d.size == format.size; });
        if (digits == digits_.end()) {
            Digits d{format.font, format.size, {}, {}};
            const char* const names = "0123456789";
            for (int i = 0; i < 10; ++i)
                d.advance[i] = Measure(std::string_view(names + i, 1), format);
            for (int i = 0; i < 100; ++i) {
                const char pair[2] = {names[i / 10], names[i % 10]};
                d.kerning[i] = Measure(std::string_view(pair, 2), format) - d.advance[i / 10] - d.advance[i % 10];
            }
            digits = digits_.insert(digits_.end(), d);
        }
        double width = digits->advance[number[0] - '0'];
        for (std::size_t i = 1; i < number.size(); ++i)
            width += digits->advance[number[i] - '0'] + digits->kerning[(number[i - 1] - '0') * 10 + (number[i] - '0')];
        return width;
    }

    const CalendarDocument& document_;
    const TextInches& inches_;
    std::unordered_map<Field, double, FieldHash> widths_;
    std::vector<Digits> digits_;
};

} // namespace

double LineEnd(const std::vector<double>& stops, std::string_view line,
               const std::function<double(std::string_view)>& inches)
{
    double at = 0.0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        if (end > start)
            at += inches(line.substr(start, end - start));
        if (tab == std::string_view::npos)
            return at;
        at = NextTabStop(stops, at);
        start = tab + 1;
    }
}

double WidestDayLine(const CalendarDocument& document, const TextInches& inches)
{
    const std::vector<double>& stops = document.TabStops();
    const std::string_view text = document.Text();
    const std::vector<CalendarDocument::Run>& runs = document.Runs();
    const std::size_t tabsBefore = stops.empty() ? 0 : stops.size() - 1; // the tabs before the weekday
    if (tabsBefore == 0 || runs.empty())
        return 0.0;
    FieldWidths widths(document, inches);
    double widest = 0.0;
    std::size_t run = 0; // the run that holds the line's first byte
    for (std::size_t line = 0; line < text.size();) {
        std::size_t lineEnd = line;
        std::size_t tabs = 0;
        for (; lineEnd < text.size(); ++lineEnd) {
            if (text[lineEnd] == '\t')
                ++tabs;
            else if (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n')
                break;
        }
        if (tabs >= tabsBefore) { // a day line: laid out as LineEnd lays it out, in the formats of its text
            double at = 0.0;
            for (std::size_t field = line;;) {
                while (run + 1 < runs.size() && runs[run + 1].begin <= field)
                    ++run;
                const std::size_t runEnd = run + 1 < runs.size() ? runs[run + 1].begin : text.size();
                std::size_t end = field;
                while (end < lineEnd && end < runEnd && text[end] != '\t')
                    ++end;
                if (end > field)
                    at += widths.Of(text.substr(field, end - field), runs[run]);
                if (end == lineEnd)
                    break;
                if (text[end] == '\t') {
                    at = NextTabStop(stops, at);
                    ++end;
                }
                field = end; // after a tab, or where a run begins inside the field
            }
            widest = std::max(widest, at);
        }
        line = lineEnd + 2;
    }
    return widest;
}

PageSetup ChoosePageSetup(Paper paper, double widestLine)
{
    const long shortSide = paper == Paper::Letter ? 12240 : 11906; // 8.5 in; 210 mm
    const long longSide = paper == Paper::Letter ? 15840 : 16838; // 11 in; 297 mm
    const long needed = static_cast<long>(std::ceil(std::min(widestLine, 1000.0) * Inch));
    PageSetup page;
    for (bool landscape : {false, true}) {
        page.landscape = landscape;
        page.paperWidth = landscape ? longSide : shortSide;
        page.paperHeight = landscape ? shortSide : longSide;
        for (long margin = Inch; margin >= Inch / 2; margin -= Inch / 10) {
            page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
            if (page.paperWidth - 2 * margin >= needed)
                return page;
        }
    }
    return page; // landscape with half-inch margins: the widest the paper offers
}

} // namespace tellurim
