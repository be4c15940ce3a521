#include "core/generator/LineLayout.h"

#include "core/model/NumberReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tellurim {

namespace {

constexpr double NotMeasured = std::numeric_limits<double>::quiet_NaN();

// The texts other than numbers and single symbols are few (a weekday's name, a season's), met once a line: their slot
// among the ones met last is chosen by their length and their first, second and last bytes rather than by every byte,
// mixed so that a week's names most often fall into slots of their own.
struct ShortTextHash
{
    std::size_t operator()(std::string_view text) const
    {
        const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(text[i])}; };
        const std::uint64_t key = text.size() | byte(0) << 8 | byte(text.size() - 1) << 16
                                  | (text.size() > 1 ? byte(1) : 0) << 24;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 56);
    }
};

// The stops with one after them that ends a search for the next stop: no reach, even an infinite one, lies at or
// beyond a NaN.
std::vector<double> WithEndStop(std::vector<double> stops)
{
    stops.push_back(NotMeasured);
    return stops;
}

// The room before each stop (from the margin to the first, from each to the next), a little less than it is, so
// that rounding cannot carry a text narrower than its room onto the stop after it.
std::vector<double> Rooms(const std::vector<double>& stopsWithEnd)
{
    std::vector<double> rooms;
    for (std::size_t i = 0; i + 1 < stopsWithEnd.size(); ++i) {
        const double from = i == 0 ? 0.0 : stopsWithEnd[i - 1];
        rooms.push_back(stopsWithEnd[i] - from - 1e-9 * (1.0 + std::abs(stopsWithEnd[i])));
    }
    return rooms;
}

} // namespace

// The widths measured in one format: single bytes, numbers by their digits, and every other text.
struct LineLayout::Widths
{
    std::uint32_t font;
    float size;
    std::array<double, 256> single; // of each ASCII byte alone; NaN while not measured, and beyond ASCII
    // Whether the byte alone is measured and narrower than the room before any stop (LineLayout::narrowest_).
    std::array<bool, 256> narrow{};
    bool digitsMeasured = false;
    std::array<double, 10> digit{};
    // What a digit adds after another, by the pair 10 * first + second: its own width and the kerning between them
    // (what the two measure less each alone).
    std::array<double, 100> after{};
    std::unordered_map<std::string_view, double> other;
    // The other texts met last, by ShortTextHash: a few slots looked at before the map.
    std::array<std::pair<std::string_view, double>, 256> recent{};

    // Sums the widths of the digits from `p` on, up to the first byte that is none, into `width`; returns where they
    // end: `p` itself when it is no digit or the digits are not measured yet.
    const char* Number(const char* p, const char* end, double& width) const
    {
        unsigned previous = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (previous > 9 || !digitsMeasured)
            return p;
        width = digit[previous];
        for (++p; p < end; ++p) {
            const unsigned next = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (next > 9)
                break;
            width += after[previous * 10 + next];
            previous = next;
        }
        return p;
    }
};

LineLayout::LineLayout(const CalendarDocument& document, std::vector<double> stops, double defaultTab, TextWidth width)
    : document_(document)
    , text_(document.Text())
    , runs_(document.Runs())
    , stops_(WithEndStop(std::move(stops)))
    , rooms_(Rooms(stops_))
    , narrowest_(rooms_.empty() ? 0.0 : *std::min_element(rooms_.begin(), rooms_.end()))
    , defaultTab_(defaultTab > 0 ? defaultTab : 1.0)
    , width_(std::move(width))
{ }

LineLayout::~LineLayout() = default;

LineLayout::Widths& LineLayout::WidthsOf(const CalendarDocument::Run& format)
{
    if (format.font >= lastByFont_.size())
        lastByFont_.resize(format.font + 1, nullptr);
    for (const auto& w : widths_)
        if (w->font == format.font && w->size == format.size)
            return *(lastByFont_[format.font] = w.get());
    auto& w = widths_.emplace_back(std::make_unique<Widths>());
    w->font = format.font;
    w->size = format.size;
    w->single.fill(NotMeasured);
    return *(lastByFont_[format.font] = w.get());
}

double LineLayout::Measure(std::string_view text, Widths& w)
{
    const std::string& font = document_.Fonts()[w.font];
    const double size = w.size;
    const auto c = static_cast<unsigned char>(text[0]);
    // A single byte by itself, even a digit: in a font of symbols, a digit may be one of them.
    const auto single = [&](unsigned char byte) {
        if (std::isnan(w.single[byte])) {
            w.single[byte] = width_(std::string_view(reinterpret_cast<const char*>(&byte), 1), font, size);
            w.narrow[byte] = w.single[byte] >= 0.0 && w.single[byte] < narrowest_;
        }
        return w.single[byte];
    };
    if (text.size() == 1 && c < 0x80)
        return !std::isnan(w.single[c]) || MayMeasure() ? single(c) : 0.0;
    if (IsDigits(text)) {
        if (!MayMeasure())
            return 0.0;
        const char* const names = "0123456789";
        for (int i = 0; i < 10; ++i)
            w.digit[i] = single(static_cast<unsigned char>(names[i]));
        for (int i = 0; i < 100; ++i) {
            const char pair[2] = {names[i / 10], names[i % 10]};
            const double kerning = width_(std::string_view(pair, 2), font, size) - w.digit[i / 10] - w.digit[i % 10];
            w.after[i] = w.digit[i % 10] + kerning;
        }
        w.digitsMeasured = true;
        double width = 0.0;
        w.Number(text.data(), text.data() + text.size(), width);
        return width;
    }
    auto found = w.other.find(text);
    if (found == w.other.end()) {
        if (!MayMeasure())
            return 0.0;
        found = w.other.emplace(text, width_(text, font, size)).first;
    }
    // Among the texts met last, where the layout looks first.
    w.recent[ShortTextHash()(text) % w.recent.size()] = *found;
    return found->second;
}

bool LineLayout::MayMeasure()
{
    unmeasured_ = unmeasured_ || !measuring_;
    return measuring_;
}

LineLayout::Widths& LineLayout::WidthsOfRun()
{
    // The widths last used in the run's font, most often at its size; else found or made by WidthsOf.
    const CalendarDocument::Run& run = runs_[run_];
    Widths* widths = run.font < lastByFont_.size() ? lastByFont_[run.font] : nullptr;
    return widths && widths->size == run.size ? *widths : WidthsOf(run);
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
    done_ = end == size;
    next_ = end + 2;

    // Laid out with the widths measured so far; a line that meets a text not measured yet has its tabs counted first,
    // so that only the texts of lines with `fromTabs` tabs are ever measured, and is then laid out again measuring.
    const std::size_t firstRun = run_;
    measuring_ = fromTabs == 0;
    unmeasured_ = false;
    LayOutLine(line);
    if (unmeasured_) {
        std::size_t tabs = 0;
        for (std::size_t i = begin; i < end; ++i)
            tabs += bytes[i] == '\t';
        line.tabs = tabs;
        if (tabs >= fromTabs) {
            run_ = firstRun;
            measuring_ = true;
            LayOutLine(line);
        }
    }
    if (line.tabs < fromTabs)
        line.reach = 0.0;
    return true;
}

void LineLayout::LayOutLine(LaidOutLine& line)
{
    // In locals, since the text's bytes might otherwise be any of this object's, for the compiler.
    const char* const bytes = text_.data();
    const char* p = bytes + line.begin;
    const char* const lineEnd = bytes + line.end;
    const double* const stops = stops_.data();
    const std::size_t stopCount = stops_.size() - 1; // without the end stop
    const double defaultTab = defaultTab_;
    double at = 0.0;
    std::size_t next = 0; // the first stop that may lie beyond `at`
    std::size_t tabs = 0;
    const CalendarDocument::Run* const runs = runs_.data();
    const std::size_t lastRun = runs_.size() - 1;
    std::size_t run = run_;
    // Stretch by stretch in one format, the runs that the line's bytes lie in; in each, text by text between tabs.
    while (p < lineEnd) {
        const auto offset = static_cast<std::size_t>(p - bytes);
        while (run < lastRun && runs[run + 1].begin <= offset)
            ++run;
        const char* const end = run < lastRun ? std::min(lineEnd, bytes + runs[run + 1].begin) : lineEnd;
        run_ = run;
        Widths& widths = WidthsOfRun();
        for (;;) {
            // From a stop, single symbols each with its tab and narrower than the room before the next stop: each
            // ends before that stop, so its tab moves on to it. (A day's moon phases, in the most lines of a year.)
            if (next + 1 < stopCount && at == stops[next]) {
                std::size_t onto = next + 1;
                const char* symbol = p;
                // Four at a time while they are narrower than any room; then one by one, each against its room.
                while (stopCount - onto >= 4 && end - symbol >= 8) {
                    const auto* const s = reinterpret_cast<const unsigned char*>(symbol);
                    const bool tabs4 = (s[1] == '\t') & (s[3] == '\t') & (s[5] == '\t') & (s[7] == '\t');
                    if (!(tabs4 & widths.narrow[s[0]] & widths.narrow[s[2]] & widths.narrow[s[4]]
                          & widths.narrow[s[6]]))
                        break;
                    symbol += 8;
                    onto += 4;
                }
                while (onto < stopCount && end - symbol >= 2 && symbol[1] == '\t') {
                    const double width = widths.single[static_cast<unsigned char>(*symbol)];
                    if (!(width >= 0.0 && width < rooms_[onto]))
                        break;
                    symbol += 2;
                    ++onto;
                }
                if (symbol != p) {
                    tabs += onto - 1 - next;
                    next = onto - 1;
                    at = stops[next];
                    p = symbol;
                    continue;
                }
            }
            if (p < end && *p != '\t') {
                // A single symbol from the table, a number by its digits, anything else looked up or measured
                // (Measure).
                const double single = widths.single[static_cast<unsigned char>(*p)];
                if ((p + 1 == end || p[1] == '\t') && !std::isnan(single)) {
                    at += single;
                    ++p;
                } else {
                    // A number summed as its digits are read; a text that turns out to be none is measured whole.
                    const char* const field = p;
                    double number = 0.0;
                    p = widths.Number(p, end, number);
                    if (p > field && (p == end || *p == '\t')) {
                        at += number;
                    } else {
                        const void* tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
                        p = tab ? static_cast<const char*>(tab) : end;
                        // Most often one of the texts met last (a weekday's name); else Measure.
                        const std::string_view text(field, static_cast<std::size_t>(p - field));
                        const auto& recent = widths.recent[ShortTextHash()(text) % widths.recent.size()];
                        at += recent.first == text ? recent.second : Measure(text, widths);
                    }
                }
            }
            if (p == end)
                break;
            // A tab: on to the first stop beyond, past the last one to the next multiple of the default tab.
            while (stops[next] <= at)
                ++next;
            at = next < stopCount ? stops[next] : (std::floor(at / defaultTab) + 1.0) * defaultTab;
            ++tabs;
            ++p;
        }
    }
    line.reach = at;
    line.tabs = tabs;
}

} // namespace tellurim
