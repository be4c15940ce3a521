#pragma once

#include "core/generator/CalendarDocument.h"

#include <QFont>
#include <QTextOption>

#include <cstddef>
#include <functional>
#include <vector>

namespace tellurim {

// The lines of a calendar document for a view that lays out only the lines it shows: where each line starts, the
// height every line takes (that of the tallest font), and, measured apart since a view can show its first lines
// without it, an estimate of the widest line from its characters' advances and the tab stops (a line's exact width,
// kerning included, is known once it is laid out).
class LineIndex
{
public:
    // A line's bytes in the text, without its CR LF.
    struct Extent
    {
        std::size_t begin;
        std::size_t end;
    };

    // Indexes `document` (none: one empty line): its line ends, and the heights of the fonts that
    // `fontFor(font number, size)` gives for its formats. The estimated width is 0 until MeasureWidth.
    void Build(const CalendarDocument* document, const std::function<QFont(std::size_t, double)>& fontFor);
    // Estimates the widest line of `document` (the one indexed) in one pass over its text, with the tab stops of
    // `option`.
    void MeasureWidth(const CalendarDocument* document, const QTextOption& option,
                      const std::function<QFont(std::size_t, double)>& fontFor);

    int Count() const { return static_cast<int>(starts_.size()); }
    std::size_t Start(int line) const { return starts_[static_cast<std::size_t>(line)]; }
    Extent Line(int line) const;
    qreal EstimatedWidth() const { return width_; }
    qreal Ascent() const { return ascent_; }
    int LineHeight() const { return lineHeight_; }

private:
    std::vector<std::size_t> starts_{0};
    std::size_t textSize_ = 0;
    qreal width_ = 0;
    qreal ascent_ = 0;
    int lineHeight_ = 0;
};

} // namespace tellurim
