#include "core/generator/LineLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tellurim {

namespace {

bool IsNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The widths measured in one format: single bytes, numbers by their digits, and every other text.
struct LineLayout::Widths
{
    std::uint32_t font;
    float size;
    std::array<double, 128> single; // of each ASCII byte alone; NaN while not measured
    bool digitsMeasured = false;
    std::array<double, 10> digit{};
    std::array<double, 100> kerning{}; // of the pair 10 * first + second: what the two measure less each alone
    std::unordered_map<std::string_view, double> other;
};

LineLayout::LineLayout(const CalendarDocument& document, std::vector<double> stops, double defaultTab, TextWidth width)
    : document_(document)
    , text_(document.Text())
    , runs_(document.Runs())
    , stops_(std::move(stops))
    , defaultTab_(defaultTab > 0 ? defaultTab : 1.0)
    , width_(std::move(width))
{ }

LineLayout::~LineLayout() = default;

LineLayout::Widths& LineLayout::WidthsOf(const CalendarDocument::Run& format)
{
    for (const auto& w : widths_)
        if (w->font == format.font && w->size == format.size)
            return *w;
    auto& w = widths_.emplace_back(std::make_unique<Widths>());
    w->font = format.font;
    w->size = format.size;
    w->single.fill(std::numeric_limits<double>::quiet_NaN());
    return *w;
}

double LineLayout::Width(std::string_view text, const CalendarDocument::Run& format)
{
    Widths& w = WidthsOf(format);
    const std::string& font = document_.Fonts()[format.font];
    if (IsNumber(text)) {
        if (!w.digitsMeasured) {
            const char* const names = "0123456789";
            for (int i = 0; i < 10; ++i)
                w.digit[i] = width_(std::string_view(names + i, 1), font, format.size);
            for (int i = 0; i < 100; ++i) {
                const char pair[2] = {names[i / 10], names[i % 10]};
                w.kerning[i] = width_(std::string_view(pair, 2), font, format.size) - w.digit[i / 10] - w.digit[i % 10];
            }
            w.digitsMeasured = true;
        }
        double width = w.digit[text[0] - '0'];
        for (std::size_t i = 1; i < text.size(); ++i)
            width += w.digit[text[i] - '0'] + w.kerning[(text[i - 1] - '0') * 10 + (text[i] - '0')];
        return width;
    }
    if (const auto c = static_cast<unsigned char>(text[0]); text.size() == 1 && c < 0x80) {
        if (std::isnan(w.single[c]))
            w.single[c] = width_(text, font, format.size);
        return w.single[c];
    }
    auto found = w.other.find(text);
    if (found == w.other.end())
        found = w.other.emplace(text, width_(text, font, format.size)).first;
    return found->second;
}

// The first stop beyond `at`, looked for from stop `stop` on (a line's stops are met in order), or past the last
// stop the next multiple of the default tab.
double LineLayout::NextStop(double at, std::size_t& stop) const
{
    while (stop < stops_.size() && stops_[stop] <= at)
        ++stop;
    if (stop < stops_.size())
        return stops_[stop];
    return (std::floor(at / defaultTab_) + 1.0) * defaultTab_;
}

bool LineLayout::Next(LaidOutLine& line, std::size_t fromTabs)
{
    if (done_)
        return false;
    const char* const bytes = text_.data();
    const std::size_t size = text_.size();
    // The line ends at its CR LF; a CR alone is a character of the text.
    std::size_t end = next_;
    for (;; ++end) {
        const void* cr = std::memchr(bytes + end, '\r', size - end);
        end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : size;
        if (end == size || (end + 1 < size && bytes[end + 1] == '\n'))
            break;
    }
    line.begin = next_;
    line.end = end;
    line.tabs = static_cast<std::size_t>(std::count(bytes + line.begin, bytes + end, '\t'));
    line.reach = 0.0;
    done_ = end == size;
    next_ = end + 2;
    if (line.tabs < fromTabs)
        return true;

    std::size_t stop = 0; // the first stop that may lie beyond the text laid out so far
    for (std::size_t i = line.begin, field = line.begin;;) {
        // The run that holds byte i, and where it ends within the line.
        while (run_ + 1 < runs_.size() && runs_[run_ + 1].begin <= i)
            ++run_;
        const std::size_t runEnd = std::min(run_ + 1 < runs_.size() ? runs_[run_ + 1].begin : size, end);
        while (i < runEnd && bytes[i] != '\t')
            ++i;
        if (i > field)
            line.reach += Width(text_.substr(field, i - field), runs_[run_]);
        if (i == end)
            return true;
        if (bytes[i] == '\t') {
            line.reach = NextStop(line.reach, stop);
            ++i;
        }
        field = i; // after a tab, or where a run begins inside the text
    }
}

} // namespace tellurim
