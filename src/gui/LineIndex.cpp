#include "gui/LineIndex.h"

#include "core/generator/Utf8.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tellurim {

namespace {

// The advances of one font's characters in 1/64 pixel, for measuring lines without laying them out; the
// printable ASCII ones in a table made at once, the others when first met.
class Advances
{
public:
    explicit Advances(const QFont& font)
        : metrics_(font)
    {
        ascii_.fill(0);
        for (char32_t c = 0x20; c < 0x7F; ++c)
            ascii_[c] = Measure(c);
    }

    const std::int32_t* Ascii() const { return ascii_.data(); }

    std::int32_t Of(char32_t cp)
    {
        if (cp < ascii_.size())
            return ascii_[cp];
        auto found = other_.find(cp);
        if (found == other_.end())
            found = other_.insert(cp, Measure(cp));
        return *found;
    }

private:
    std::int32_t Measure(char32_t cp) const
    {
        const qreal width = cp <= 0xFFFF ? metrics_.horizontalAdvance(QChar(static_cast<char16_t>(cp)))
                                         : metrics_.horizontalAdvance(QString::fromUcs4(&cp, 1));
        return static_cast<std::int32_t>(std::lround(width * 64));
    }

    QFontMetricsF metrics_;
    std::array<std::int32_t, 128> ascii_;
    QHash<char32_t, std::int32_t> other_;
};

// Decodes the UTF-8 sequence at `i` (the document's text is valid UTF-8) and steps past it.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    char32_t cp = 0xFFFD;
    const std::size_t length = Utf8SequenceLength(text, i, &cp);
    i += length == 0 ? 1 : length;
    return cp;
}

} // namespace

void LineIndex::Build(const CalendarDocument* document, const std::function<QFont(std::size_t, double)>& fontFor)
{
    starts_.assign(1, 0);
    width_ = 0;
    textSize_ = document ? document->Text().size() : 0;
    const std::string_view text = document ? document->Text() : std::string_view();
    if (document) {
        starts_.reserve(document->LineEnds() + 1);
        // A line ends at CR LF: found by their LF, in one scan of the text for it.
        const char* bytes = text.data();
        const char* end = bytes + text.size();
        for (const char* at = bytes; at < end;) {
            const auto* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (!lf)
                break;
            if (lf > bytes && lf[-1] == '\r')
                starts_.push_back(static_cast<std::size_t>(lf + 1 - bytes));
            at = lf + 1;
        }
    }

    // The height of a line is that of the tallest of the fonts in use, which are few: each format is looked for
    // among those seen, unless it is that of the run two before (the day lines alternate between two formats).
    std::vector<CalendarDocument::Run> seen;
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
    const CalendarDocument::Run* runs = document ? document->Runs().data() : nullptr;
    const std::size_t runCount = document ? document->Runs().size() : 0;
    for (std::size_t r = 0; r < runCount; ++r) {
        const CalendarDocument::Run& run = runs[r];
        if (r >= 2 && runs[r - 2].font == run.font && runs[r - 2].size == run.size)
            continue;
        auto known = seen.begin();
        while (known != seen.end() && (known->font != run.font || known->size != run.size))
            ++known;
        if (known != seen.end())
            continue;
        seen.push_back(run);
        const QFontMetricsF metrics(fontFor(run.font, run.size));
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
        leading = std::max(leading, metrics.leading());
    }
    if (seen.empty()) {
        const QFontMetricsF metrics(fontFor(0, 18));
        ascent = metrics.ascent();
        descent = metrics.descent();
        leading = metrics.leading();
    }
    ascent_ = ascent;
    lineHeight_ = static_cast<int>(std::ceil(ascent + descent + std::max<qreal>(leading, 0)));
}

void LineIndex::MeasureWidth(const CalendarDocument* document, const QTextOption& option,
                             const std::function<QFont(std::size_t, double)>& fontFor)
{
    width_ = 0;
    if (!document)
        return;
    const std::string_view text = document->Text();
    const auto& runs = document->Runs();

    // Positions in 1/64 pixel.
    std::vector<std::int64_t> stops;
    for (const QTextOption::Tab& tab : option.tabs())
        stops.push_back(std::llround(tab.position * 64));
    const auto defaultTab = std::max<std::int64_t>(1, std::llround(option.tabStopDistance() * 64));

    // The fonts in use are few: their measures are looked for in a short list.
    struct Measure
    {
        std::size_t font;
        double size;
        std::unique_ptr<Advances> advances;
    };
    std::vector<Measure> measures;
    auto measureFor = [&](const CalendarDocument::Run& run) {
        for (Measure& m : measures)
            if (m.font == run.font && m.size == run.size)
                return m.advances.get();
        measures.push_back(Measure{run.font, run.size, std::make_unique<Advances>(fontFor(run.font, run.size))});
        return measures.back().advances.get();
    };
    const std::int64_t* stopAt = stops.data();
    const std::size_t stopCount = stops.size();
    std::int64_t x = 0;
    std::int64_t widest = 0;
    std::size_t nextStop = 0; // the first stop that may lie beyond x on this line
    std::size_t i = 0;
    const char* bytes = text.data();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].begin : text.size();
        Advances* measure = measureFor(runs[r]);
        const std::int32_t* ascii = measure->Ascii();
        std::size_t j = std::max(i, runs[r].begin);
        while (j < end) {
            // Most of the text is printable ASCII: summed in a loop of its own, with nothing else in it.
            std::int64_t stretch = 0;
            unsigned c = 0;
            while (j < end && (c = static_cast<unsigned char>(bytes[j])) - 0x20u < 0x60u) {
                stretch += ascii[c];
                ++j;
            }
            x += stretch;
            if (j >= end)
                break;
            if (c == '\r' && j + 1 < text.size() && bytes[j + 1] == '\n') {
                widest = std::max(widest, x);
                x = 0;
                nextStop = 0;
                j += 2;
            } else if (c == '\t') {
                while (nextStop < stopCount && stopAt[nextStop] <= x)
                    ++nextStop;
                x = nextStop < stopCount ? stopAt[nextStop] : (x / defaultTab + 1) * defaultTab;
                ++j;
            } else if (c < 0x80) {
                ++j; // another control character: no room
            } else {
                std::size_t k = j;
                x += measure->Of(NextCodePoint(text, k));
                j = k;
            }
        }
        i = j;
    }
    width_ = static_cast<qreal>(std::max(widest, x)) / 64;
}

LineIndex::Extent LineIndex::Line(int line) const
{
    const std::size_t begin = Start(line);
    const std::size_t end = line + 1 < Count() ? Start(line + 1) - 2 : textSize_;
    return Extent{begin, end};
}

} // namespace tellurim
