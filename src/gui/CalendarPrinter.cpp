/*
 * Lays a calendar out in pages and paints them on any paged device. Print first measures text at
 * its natural size in points, hands those measures to PageLayout, and then draws with fonts made
 * at the scale the layout chose. Lengths are therefore in points until they are multiplied by
 * `toDevice` (scaled content) or `unit` (the page itself). Each page gets its header row, its
 * share of the lines and a footer, and `progress` is asked before each page whether to go on.
 */
#include "gui/CalendarPrinter.h"

#include "core/generator/CalendarLines.h"
#include "core/generator/MoonPhases.h"
#include "core/generator/PageLayout.h"
#include "gui/PrintPage.h"
#include "gui/WindowLook.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace tellurim {

namespace {

constexpr double BodyPoints = 18.0; // the calendar's own size
constexpr double HeaderPoints = 10.0; // the header row and the footer
constexpr double ColumnGapPoints = 9.0;

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The fonts of one printing at one scale, and their metrics on the device, in device units.
struct PageFonts
{
    PageFonts(QPaintDevice* device, double scale)
        : body(Font("Arial", BodyPoints * scale, false))
        , moon(Font("Moon Phases", BodyPoints * scale, false))
        , header(Font("Arial", HeaderPoints * scale, true))
        , footer(Font("Arial", HeaderPoints * scale, false))
        , bodyMetrics(body, device)
        , moonMetrics(moon, device)
        , headerMetrics(header, device)
        , footerMetrics(footer, device)
    { }

    static QFont Font(const char* family, double points, bool bold)
    {
        QFont font(QString::fromLatin1(family));
        font.setPointSizeF(points);
        font.setBold(bold);
        // Hinting would round glyph widths differently at each size; without it, widths measured
        // at scale 1 still hold when the fonts are scaled.
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    // Must stay declared before the metrics: members are initialised in declaration order, and
    // each metrics object is built from its font.
    QFont body, moon, header, footer;
    QFontMetricsF bodyMetrics, moonMetrics, headerMetrics, footerMetrics;
};

QString MoonLetter(int slot)
{
    return FromUtf8(PhaseGlyphs[static_cast<std::size_t>(slot)].letter);
}

} // namespace

// The document is held by reference and must outlive the printer; the columns are copied.
CalendarPrinter::CalendarPrinter(const CalendarDocument& document, const CalendarColumns& columns)
    : document_(document)
    , columns_(columns)
{ }

QPageLayout CalendarPrinter::DefaultPageLayout(const CalendarDocument& document)
{
    const PageSetup page = PrintPage::For(document);
    const QPageSize upright(page.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    // A twip is a twentieth of a point: a margin of 720 twips is 36 points.
    const auto points = [](long twips) { return static_cast<double>(twips) / 20.0; };
    // The paper size is given upright and the orientation turns it, so width and height must not
    // be swapped beforehand.
    return QPageLayout(
        upright, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(points(page.marginLeft), points(page.marginTop), points(page.marginRight), points(page.marginBottom)),
        QPageLayout::Point);
}

bool CalendarPrinter::Print(QPagedPaintDevice& device, const Progress& progress) const
{
    look::LoadResources();
    const CalendarLines lines(document_, columns_);
    const std::vector<std::string> names = columns_.HeaderNames();
    QList<QString> headerNames;
    for (const std::string& name : names)
        headerNames.push_back(FromUtf8(name));

    // Device units per point.
    const double unit = device.logicalDpiY() / 72.0;
    // In points, as the layout expects; it is converted to device units only for drawing.
    const QRectF area = device.pageLayout().paintRectPoints();

    // Measured once at the calendar's own size, in points.
    const PageFonts natural(&device, 1.0);
    PageMeasures measures;
    // Font metrics come in device units and are divided back to points: at 1200 dpi `unit` is
    // 16.67, so an advance of 600 units is 36 points.
    measures.text = [&](std::string_view text) { return natural.bodyMetrics.horizontalAdvance(FromUtf8(text)) / unit; };
    measures.moon = [&](int slot) { return natural.moonMetrics.horizontalAdvance(MoonLetter(slot)) / unit; };
    // Header names wrap at spaces, so a column need only be as wide as the longest single word.
    // Rounding up and adding a point keeps that word from breaking: 41.2 becomes 43.
    measures.headerWord = [&](std::string_view name) {
        double widest = 0;
        for (const QString& word : FromUtf8(name).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, natural.headerMetrics.horizontalAdvance(word) / unit);
        return std::ceil(widest) + 1;
    };
    // Finds the tallest header after wrapping each name in its column. The box is practically
    // endless in height so that only the width limits it. The last column is left out, as its name
    // is drawn across the rest of the page. The extra 0.6 of the header size, 6 points, leaves
    // room for the rule.
    measures.headerHeight = [&](const std::vector<double>& widths) {
        double tallest = natural.headerMetrics.height() / unit;
        for (std::size_t c = 0; c < widths.size() && c + 1 < names.size(); ++c) {
            const QRectF box = natural.headerMetrics.boundingRect(QRectF(0, 0, widths[c] * unit, 1e7), Qt::TextWordWrap,
                                                                  headerNames[int(c)]);
            tallest = std::max(tallest, box.height() / unit);
        }
        return tallest + HeaderPoints * 0.6;
    };
    // Text and moons share lines, so the taller of the two fonts sets the height of them all.
    measures.lineHeight = std::max(natural.bodyMetrics.height(), natural.moonMetrics.height()) / unit;
    measures.footerHeight = natural.footerMetrics.height() / unit + HeaderPoints;
    measures.columnGap = ColumnGapPoints;
    const PageLayout layout(lines, names, measures, area.width(), area.height());

    // Drawn in device units at the layout's scale.
    const double scale = layout.Scale();
    // Takes the layout's unscaled points to device units in one step: at 600 dpi (`unit` 8.33) and
    // a scale of 0.8, a column at 90 points starts at 600.
    const double toDevice = unit * scale;
    const PageFonts fonts(&device, scale);
    const double lineHeight = measures.lineHeight * toDevice;
    // One baseline serves both fonts. These metrics are already scaled and in device units, so
    // they are not multiplied again.
    const double ascent = std::max(fonts.bodyMetrics.ascent(), fonts.moonMetrics.ascent());
    const double pageWidth = area.width() * unit;
    const double pageHeight = area.height() * unit;
    const std::size_t columns = layout.ColumnLeft().size();

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const auto& pages = layout.Pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (progress && !progress(static_cast<int>(p), static_cast<int>(pages.size()))) {
            // A printer's job is dropped first: ending the painter would send the pages done so far.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return false;
        }
        // The painter starts on the first page by itself; asking for a new one at `p` 0 would
        // leave a blank sheet in front.
        if (p > 0)
            device.newPage();

        // The header row: each column's name over it, wrapped within its width, and a rule under it.
        const double headerHeight = layout.HeaderHeight() * toDevice;
        painter.setFont(fonts.header);
        for (std::size_t c = 0; c < columns; ++c) {
            const double left = layout.ColumnLeft()[c] * toDevice;
            // The last column runs to the right edge of the page instead of ending at a laid-out
            // width.
            const double width = c + 1 < columns ? layout.ColumnWidth()[c] * toDevice : pageWidth - left;
            painter.drawText(QRectF(left, 0, width, headerHeight - HeaderPoints * 0.3 * toDevice),
                             Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, headerNames[int(c)]);
        }
        // Text ends 3 points above the header's bottom and the rule lies 1.5 points above it,
        // before scaling, so the rule touches neither the names nor the first line.
        painter.drawLine(QPointF(0, headerHeight - HeaderPoints * 0.15 * toDevice),
                         QPointF(pageWidth, headerHeight - HeaderPoints * 0.15 * toDevice));

        // The lines.
        double baseline = headerHeight + ascent;
        // `last` is one past the page's final line.
        for (std::size_t i = pages[p].first; i < pages[p].last; ++i, baseline += lineHeight) {
            const CalendarLines::Line& line = lines.Lines()[i];
            switch (line.kind) {
            case CalendarLines::Kind::Day:
                for (const CalendarLines::Field& field : line.fields) {
                    const QPointF at(layout.ColumnLeft()[static_cast<std::size_t>(field.column)] * toDevice, baseline);
                    // Slot 0 marks a field of ordinary text; other values pick a letter from
                    // PhaseGlyphs, which shows as a moon only in the moon font.
                    if (field.slot != 0) {
                        painter.setFont(fonts.moon);
                        painter.drawText(at, MoonLetter(field.slot));
                    } else {
                        painter.setFont(fonts.body);
                        painter.drawText(at, FromUtf8(CalendarLines::CellText(lines.Text(field.begin, field.end))));
                    }
                }
                break;
            case CalendarLines::Kind::PhaseKey: {
                QString key;
                for (const CalendarLines::Field& field : line.fields)
                    key += (key.isEmpty() ? QString() : QStringLiteral(" ")) + MoonLetter(field.slot);
                painter.setFont(fonts.moon);
                painter.drawText(QPointF(0, baseline), key);
                break;
            }
            case CalendarLines::Kind::Blank:
                break;
            // Lines of the remaining kinds have no columns and run across the page from its left
            // edge.
            default: {
                painter.setFont(fonts.body);
                painter.drawText(QPointF(0, baseline),
                                 FromUtf8(CalendarLines::AcrossText(lines.Text(line.begin, line.end))));
            }
            }
        }

        // The footer: the year's name at the left, the page's number at the right.
        painter.setFont(fonts.footer);
        // Placed from the bottom of the page, so it stays there however few lines the page holds.
        const QRectF footer(0, pageHeight - fonts.footerMetrics.height(), pageWidth, fonts.footerMetrics.height());
        // A name that is empty or only spaces is left out.
        if (columns_.yearName.find_first_not_of(' ') != std::string::npos)
            painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, FromUtf8(columns_.yearName));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString::fromStdString(layout.PageNumber(p)));
    }
    // Reports completion; the answer is ignored because no page is left to stop.
    if (progress)
        progress(static_cast<int>(pages.size()), static_cast<int>(pages.size()));
    // Ending the painter finishes the output, so its result is part of Print's own.
    return painter.end();
}

} // namespace tellurim
