#include "core/generator/LineLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tellurim {

namespace {

constexpr double NotMeasured = std::numeric_limits<double>::quiet_NaN();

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
    w->single.fill(NotMeasured);
    return *w;
}

double LineLayout::Width(std::string_view text, Widths& w)
{
    // Most texts between two tabs are one symbol or a number.
    const auto c = static_cast<unsigned char>(text[0]);
    const bool digit = c >= '0' && c <= '9';
    if (digit && w.digitsMeasured && IsNumber(text)) {
        double width = w.digit[c - '0'];
        for (std::size_t i = 1; i < text.size(); ++i)
            width += w.digit[text[i] - '0'] + w.kerning[(text[i - 1] - '0') * 10 + (text[i] - '0')];
        return width;
    }
    return Measure(text, w);
}

double LineLayout::Measure(std::string_view text, Widths& w)
{
    const std::string& font = document_.Fonts()[w.font];
    const double size = w.size;
    const auto c = static_cast<unsigned char>(text[0]);
    if (IsNumber(text)) {
        const char* const names = "0123456789";
        for (int i = 0; i < 10; ++i)
            w.digit[i] = width_(std::string_view(names + i, 1), font, size);
        for (int i = 0; i < 100; ++i) {
            const char pair[2] = {names[i / 10], names[i % 10]};
            w.kerning[i] = width_(std::string_view(pair, 2), font, size) - w.digit[i / 10] - w.digit[i % 10];
        }
        w.digitsMeasured = true;
        return Width(text, w);
    }
    if (text.size() == 1 && c < 0x80) {
        w.single[c] = width_(text, font, size);
        return w.single[c];
    }
    auto found = w.other.find(text);
    if (found == w.other.end())
        found = w.other.emplace(text, width_(text, font, size)).first;
    return found->second;
}

double LineLayout::LayOut(std::string_view text, Widths& widths, double at, std::size_t& stop, std::size_t& tabs)
{
    // In locals, since the text's bytes might otherwise be any of this object's, for the compiler.
    const char* p = text.data();
    const char* const end = p + text.size();
    const double* const stops = stops_.data();
    const std::size_t stopCount = stops_.size();
    const double defaultTab = defaultTab_;
    std::size_t next = stop;
    std::size_t tabCount = 0;
    for (;;) {
        const char* field = p;
        while (p < end && *p != '\t')
            ++p;
        if (p > field) {
            // A single symbol from the table, anything else by Width.
            const auto c = static_cast<unsigned char>(*field);
            const double single = p - field == 1 && c < 0x80 ? widths.single[c] : NotMeasured;
            at += !std::isnan(single) ? single
                                      : Width(std::string_view(field, static_cast<std::size_t>(p - field)), widths);
        }
        if (p == end)
            break;
        // A tab: on to the first stop beyond, past the last one to the next multiple of the default tab.
        while (next < stopCount && stops[next] <= at)
            ++next;
        at = next < stopCount ? stops[next] : (std::floor(at / defaultTab) + 1.0) * defaultTab;
        ++tabCount;
        ++p;
    }
    stop = next;
    tabs += tabCount;
    return at;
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
    const std::size_t begin = next_;
    line.begin = begin;
    line.end = end;
    line.reach = 0.0;
    done_ = end == size;
    next_ = end + 2;
    std::size_t tabs = 0;
    if (fromTabs > 0) {
        for (std::size_t i = begin; i < end; ++i)
            tabs += bytes[i] == '\t';
        line.tabs = tabs;
        if (tabs < fromTabs)
            return true;
        tabs = 0;
    }

    // Stretch by stretch in one format: the runs that the line's bytes lie in.
    double at = 0.0;
    std::size_t stop = 0; // the first stop that may lie beyond `at`
    for (std::size_t i = begin; i < end;) {
        while (run_ + 1 < runs_.size() && runs_[run_ + 1].begin <= i)
            ++run_;
        const std::size_t stretchEnd = std::min(run_ + 1 < runs_.size() ? runs_[run_ + 1].begin : size, end);
        at = LayOut(std::string_view(bytes + i, stretchEnd - i), WidthsOf(runs_[run_]), at, stop, tabs);
        i = stretchEnd;
    }
    line.reach = at;
    line.tabs = tabs;
    return true;
}

} // namespace tellurim
