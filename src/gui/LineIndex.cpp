#include "gui/LineIndex.h"

#include "core/generator/LineLayout.h"

#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

namespace tellurim {

namespace {

// Measures texts with the metrics of each font and size met, in pixels.
class PixelWidths
{
public:
    PixelWidths(const CalendarDocument& document, const std::function<QFont(std::size_t, double)>& fontFor)
        : document_(document)
        , fontFor_(fontFor)
    { }

    double operator()(std::string_view text, const std::string& fontName, double points)
    {
        const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return MetricsOf(fontName, points).horizontalAdvance(s);
    }

    const QFontMetricsF& MetricsOf(const std::string& fontName, double points)
    {
        for (const Known& known : known_)
            if (known.fontName == fontName && known.points == points)
                return known.metrics;
        const auto& fonts = document_.Fonts();
        const auto number = static_cast<std::size_t>(std::find(fonts.begin(), fonts.end(), fontName) - fonts.begin());
        known_.push_back(Known{fontName, points, QFontMetricsF(fontFor_(number, points))});
        return known_.back().metrics;
    }

private:
    struct Known
    {
        std::string fontName;
        double points;
        QFontMetricsF metrics;
    };
    const CalendarDocument& document_;
    const std::function<QFont(std::size_t, double)>& fontFor_;
    std::deque<Known> known_;
};

} // namespace

void LineIndex::Build(const CalendarDocument* document, const QTextOption& option,
                      const std::function<QFont(std::size_t, double)>& fontFor)
{
    starts_.assign(1, 0);
    width_ = 0;
    textSize_ = document ? document->Text().size() : 0;
    if (!document || document->Runs().empty()) {
        const QFontMetricsF metrics(fontFor(0, 18));
        ascent_ = metrics.ascent();
        lineHeight_ = static_cast<int>(std::ceil(metrics.lineSpacing()));
        return;
    }
    starts_.reserve(document->LineEnds() + 1);
    PixelWidths widths(*document, fontFor);

    // Every line laid out with the view's tab stops, each distinct text in each font and size measured once.
    std::vector<double> stops;
    for (const QTextOption::Tab& tab : option.tabs())
        stops.push_back(tab.position);
    LineLayout layout(*document, stops, option.tabStopDistance(), std::ref(widths));
    LaidOutLine line;
    for (bool first = true; layout.Next(line); first = false) {
        if (!first)
            starts_.push_back(line.begin);
        width_ = std::max(width_, line.reach);
    }

    // The height of every line: that of the tallest of the formats in use.
    ascent_ = 0;
    qreal descent = 0;
    qreal leading = 0;
    const CalendarDocument::Run* last = nullptr;
    for (const CalendarDocument::Run& run : document->Runs()) {
        if (last && last->font == run.font && last->size == run.size)
            continue;
        last = &run;
        const QFontMetricsF& metrics = widths.MetricsOf(document->Fonts()[run.font], run.size);
        ascent_ = std::max(ascent_, metrics.ascent());
        descent = std::max(descent, metrics.descent());
        leading = std::max(leading, metrics.leading());
    }
    lineHeight_ = static_cast<int>(std::ceil(ascent_ + descent + std::max<qreal>(leading, 0)));
}

LineIndex::Extent LineIndex::Line(int line) const
{
    const std::size_t begin = Start(line);
    const std::size_t end = line + 1 < Count() ? Start(line + 1) - 2 : textSize_;
    return Extent{begin, end};
}

} // namespace tellurim
