#include "gui/CalendarView.h"

#include "core/generator/Utf8.h"
#include "gui/CalendarViewAccessible.h"
#include "gui/RtfMimeData.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tellurim {

namespace {

// Room between the frame and the text, as a rich-text view leaves it.
constexpr qreal Margin = 4;
// A line is laid out in one piece, however long.
constexpr qreal UnwrappedWidth = 1e6;
// Layouts kept for the lines shown lately: a few screens' worth.
constexpr int KeptLayouts = 400;

QString FromUtf8(std::string_view text, std::size_t begin, std::size_t end)
{
    return QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(end - begin));
}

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

CalendarView::CalendarView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , layouts_(KeptLayouts)
{
    setFocusPolicy(Qt::StrongFocus);
    CalendarViewAccessible::Install();
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    option_.setWrapMode(QTextOption::NoWrap);
    SetDocument(nullptr, 96);
}

CalendarView::~CalendarView() = default;

void CalendarView::SetDocument(const CalendarDocument* document, double dotsPerInch)
{
    document_ = document;
    ++revision_;
    layouts_.clear();
    fonts_.clear();
    QList<QTextOption::Tab> tabs;
    if (document_)
        for (double inches : document_->TabStops())
            tabs.append(QTextOption::Tab(inches * dotsPerInch, QTextOption::LeftTab));
    option_.setTabs(tabs);
    option_.setTabStopDistance(0.5 * dotsPerInch); // beyond the last stop, as on paper: the RTF's \deftab720
    anchor_ = cursor_ = Position{};
    columnX_ = -1;
    MeasureLines();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QFont CalendarView::FontFor(std::size_t font, double size) const
{
    auto found = fonts_.find({font, size});
    if (found == fonts_.end()) {
        QFont f(document_ && font < document_->Fonts().size() ? QString::fromStdString(document_->Fonts()[font])
                                                              : QStringLiteral("Arial"));
        f.setPointSizeF(size);
        found = fonts_.emplace(std::make_pair(font, size), f).first;
    }
    return found->second;
}

// One pass over the text: where each line starts, and how wide the widest line is, from the characters'
// advances and the tab stops (a line's exact width, kerning included, replaces this when it is laid out).
void CalendarView::MeasureLines()
{
    lineStarts_.assign(1, 0);
    contentWidth_ = 0;
    ascent_ = 0;
    qreal descent = 0;
    qreal leading = 0;
    if (!document_) {
        const QFontMetricsF metrics(FontFor(0, 18));
        ascent_ = metrics.ascent();
        lineHeight_ = static_cast<int>(std::ceil(metrics.lineSpacing()));
        return;
    }
    const std::string_view text = document_->Text();
    const auto& runs = document_->Runs();
    lineStarts_.reserve(document_->LineEnds() + 1);

    // Positions in 1/64 pixel.
    std::vector<std::int64_t> stops;
    for (const QTextOption::Tab& tab : option_.tabs())
        stops.push_back(std::llround(tab.position * 64));
    const auto defaultTab = std::max<std::int64_t>(1, std::llround(option_.tabStopDistance() * 64));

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
        const QFont font = FontFor(run.font, run.size);
        const QFontMetricsF metrics(font);
        ascent_ = std::max(ascent_, metrics.ascent());
        descent = std::max(descent, metrics.descent());
        leading = std::max(leading, metrics.leading());
        measures.push_back(Measure{run.font, run.size, std::make_unique<Advances>(font)});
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
                lineStarts_.push_back(j);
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
    contentWidth_ = static_cast<qreal>(std::max(widest, x)) / 64;
    if (measures.empty()) {
        const QFontMetricsF metrics(FontFor(0, 18));
        ascent_ = metrics.ascent();
        descent = metrics.descent();
        leading = metrics.leading();
    }
    lineHeight_ = static_cast<int>(std::ceil(ascent_ + descent + std::max<qreal>(leading, 0)));
}

CalendarView::Extent CalendarView::LineBytes(int line) const
{
    const std::size_t begin = lineStarts_[static_cast<std::size_t>(line)];
    const std::size_t end = line + 1 < LineCount() ? lineStarts_[static_cast<std::size_t>(line) + 1] - 2
                                                   : (document_ ? document_->Text().size() : 0);
    return Extent{begin, end};
}

std::string_view CalendarView::LineUtf8(int line) const
{
    if (!document_ || line < 0 || line >= LineCount())
        return {};
    const Extent bytes = LineBytes(line);
    return document_->Text().substr(bytes.begin, bytes.end - bytes.begin);
}

QString CalendarView::LineText(int line) const
{
    if (!document_ || line < 0 || line >= LineCount())
        return {};
    const Extent bytes = LineBytes(line);
    return FromUtf8(document_->Text(), bytes.begin, bytes.end);
}

QList<QTextLayout::FormatRange> CalendarView::LineFormats(int line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    return Layout(line)->formats();
}

QTextLayout* CalendarView::Layout(int line) const
{
    if (QTextLayout* kept = layouts_.object(line))
        return kept;
    auto layout = std::make_unique<QTextLayout>();
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont lineFont = FontFor(0, 18);
    if (document_) {
        const Extent bytes = LineBytes(line);
        const std::string_view all = document_->Text();
        const auto& runs = document_->Runs();
        auto run = std::upper_bound(runs.begin(), runs.end(), bytes.begin,
                                    [](std::size_t pos, const CalendarDocument::Run& r) { return pos < r.begin; });
        if (run != runs.begin())
            --run;
        if (run != runs.end())
            lineFont = FontFor(run->font, run->size);
        for (; run != runs.end() && run->begin < bytes.end; ++run) {
            const std::size_t runEnd = run + 1 != runs.end() ? (run + 1)->begin : all.size();
            const std::size_t from = std::max(run->begin, bytes.begin);
            const std::size_t to = std::min(runEnd, bytes.end);
            if (from >= to)
                continue;
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(text.size());
            text += FromUtf8(all, from, to);
            range.length = static_cast<int>(text.size()) - range.start;
            range.format.setFontFamilies({QString::fromStdString(document_->Fonts()[run->font])});
            range.format.setFontPointSize(run->size);
            formats.append(range);
        }
    }
    layout->setText(text);
    layout->setFont(lineFont);
    layout->setTextOption(option_);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLineWidth(UnwrappedWidth);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    if (textLine.naturalTextWidth() > contentWidth_) {
        auto* self = const_cast<CalendarView*>(this);
        self->contentWidth_ = textLine.naturalTextWidth();
        QMetaObject::invokeMethod(self, &CalendarView::UpdateScrollBars, Qt::QueuedConnection);
    }
    QTextLayout* kept = layout.get();
    layouts_.insert(line, layout.release());
    return kept;
}

int CalendarView::VisibleLineCount() const
{
    return std::max(1, static_cast<int>((viewport()->height() - Margin) / std::max(1, lineHeight_)));
}

int CalendarView::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void CalendarView::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const int page = VisibleLineCount();
    vertical->setRange(0, std::max(0, LineCount() - page));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = static_cast<int>(std::ceil(contentWidth_ + 2 * Margin + 1));
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(1, lineHeight_));
}

void CalendarView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CalendarView::scrollContentsBy(int, int)
{
    viewport()->update();
}

QPointF CalendarView::TextOrigin() const
{
    return QPointF(Margin - horizontalScrollBar()->value(),
                   Margin - static_cast<qreal>(FirstVisibleLine()) * lineHeight_);
}

void CalendarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPointF origin = TextOrigin();
    const Position start = std::min(anchor_, cursor_);
    const Position end = std::max(anchor_, cursor_);
    const QPalette& colours = palette();
    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));
    painter.setPen(colours.color(QPalette::Text));

    // Lines above the first shown one would peek into the top margin.
    const int first = std::max(FirstVisibleLine(), static_cast<int>((area.top() - origin.y()) / lineHeight_));
    const int last = std::min(LineCount() - 1, static_cast<int>((area.bottom() - origin.y()) / lineHeight_));
    for (int line = first; line <= last; ++line) {
        QTextLayout* layout = Layout(line);
        const QTextLine textLine = layout->lineAt(0);
        const qreal top = origin.y() + static_cast<qreal>(line) * lineHeight_;
        const QPointF at(origin.x(), top + ascent_ - textLine.ascent());
        QList<QTextLayout::FormatRange> selections;
        if (start.line <= line && line <= end.line && start != end) {
            const int from = line == start.line ? start.column : 0;
            const int to = line == end.line ? end.column : static_cast<int>(layout->text().size());
            if (to > from)
                selections.append(QTextLayout::FormatRange{from, to - from, selected});
            if (line < end.line) // the paragraph end is selected too
                painter.fillRect(QRectF(origin.x() + textLine.naturalTextWidth(), top, lineHeight_ / 4.0, lineHeight_),
                                 colours.brush(QPalette::Highlight));
        }
        layout->draw(&painter, at, selections, area);
        if (caretShown_ && line == cursor_.line)
            layout->drawCursor(&painter, at, cursor_.column, 1);
    }
}

CalendarView::Position CalendarView::Clamp(Position p) const
{
    p.line = std::clamp(p.line, 0, LineCount() - 1);
    p.column = std::clamp(p.column, 0, static_cast<int>(Layout(p.line)->text().size()));
    return p;
}

CalendarView::Position CalendarView::PositionAt(QPoint point) const
{
    const QPointF origin = TextOrigin();
    const int line
        = std::clamp(static_cast<int>(std::floor((point.y() - origin.y()) / lineHeight_)), 0, LineCount() - 1);
    const int column = Layout(line)->lineAt(0).xToCursor(point.x() - origin.x());
    return Clamp(Position{line, column});
}

CalendarView::Position CalendarView::Step(Position from, bool forward, QTextLayout::CursorMode mode) const
{
    const QTextLayout* layout = Layout(from.line);
    if (forward) {
        if (from.column < layout->text().size())
            return Position{from.line, layout->nextCursorPosition(from.column, mode)};
        return from.line + 1 < LineCount() ? Position{from.line + 1, 0} : from;
    }
    if (from.column > 0)
        return Position{from.line, layout->previousCursorPosition(from.column, mode)};
    return from.line > 0 ? LineEnd(from.line - 1) : from;
}

void CalendarView::MoveCursor(Position to, bool keepAnchor, bool keepColumnX)
{
    cursor_ = Clamp(to);
    if (!keepAnchor)
        anchor_ = cursor_;
    if (!keepColumnX)
        columnX_ = -1;
    EnsureCursorVisible();
    RestartBlink();
    viewport()->update();
    CalendarViewAccessible::CaretMoved(this);
}

void CalendarView::SetSelection(Position anchor, Position cursor)
{
    if (LineCount() == 0)
        return;
    anchor_ = Clamp(anchor);
    MoveCursor(cursor, true);
}

QRect CalendarView::CharacterRect(Position p) const
{
    p = Clamp(p);
    const QTextLine textLine = Layout(p.line)->lineAt(0);
    const QPointF origin = TextOrigin();
    const qreal x = textLine.cursorToX(p.column);
    const qreal next = p.column < LineEnd(p.line).column ? textLine.cursorToX(p.column + 1) : x;
    return QRectF(origin.x() + x, origin.y() + static_cast<qreal>(p.line) * lineHeight_, std::max<qreal>(next - x, 1),
                  lineHeight_)
        .toAlignedRect();
}

void CalendarView::EnsureCursorVisible()
{
    QScrollBar* vertical = verticalScrollBar();
    const int page = VisibleLineCount();
    if (cursor_.line < vertical->value())
        vertical->setValue(cursor_.line);
    else if (cursor_.line >= vertical->value() + page)
        vertical->setValue(cursor_.line - page + 1);

    QScrollBar* horizontal = horizontalScrollBar();
    const qreal x = Layout(cursor_.line)->lineAt(0).cursorToX(cursor_.column) + Margin;
    const int room = viewport()->width() - static_cast<int>(2 * Margin);
    if (x - Margin < horizontal->value())
        horizontal->setValue(static_cast<int>(x - Margin));
    else if (x > horizontal->value() + room)
        horizontal->setValue(static_cast<int>(std::ceil(x - room)));
}

void CalendarView::keyPressEvent(QKeyEvent* event)
{
    if (LineCount() == 0 || !document_) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    enum Move
    {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        LineStart,
        LineEndMove,
        DocumentStart,
        DocumentEnd,
        NextPage,
        PreviousPage
    };
    static const struct
    {
        QKeySequence::StandardKey move, select;
        Move what;
    } keys[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, PreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, LineEndMove},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, LineStart},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, LineEndMove},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, DocumentStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, DocumentEnd},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PreviousPage},
    };
    for (const auto& key : keys) {
        const bool select = event->matches(key.select);
        if (!select && !event->matches(key.move))
            continue;
        // Up, Down and the page keys keep the caret's x from line to line.
        auto verticalMove = [&](int lines) {
            if (columnX_ < 0)
                columnX_ = Layout(cursor_.line)->lineAt(0).cursorToX(cursor_.column);
            const int line = std::clamp(cursor_.line + lines, 0, LineCount() - 1);
            const qreal x = columnX_;
            MoveCursor(Position{line, Layout(line)->lineAt(0).xToCursor(x)}, select, true);
        };
        const int page = VisibleLineCount();
        switch (key.what) {
        case NextChar:
        case PreviousChar:
            MoveCursor(Step(cursor_, key.what == NextChar, QTextLayout::SkipCharacters), select);
            break;
        case NextWord:
        case PreviousWord:
            MoveCursor(Step(cursor_, key.what == NextWord, QTextLayout::SkipWords), select);
            break;
        case NextLine:
            verticalMove(1);
            break;
        case PreviousLine:
            verticalMove(-1);
            break;
        case LineStart:
            MoveCursor(Position{cursor_.line, 0}, select);
            break;
        case LineEndMove:
            MoveCursor(LineEnd(cursor_.line), select);
            break;
        case DocumentStart:
            MoveCursor(Position{}, select);
            break;
        case DocumentEnd:
            MoveCursor(LineEnd(LineCount() - 1), select);
            break;
        case NextPage:
        case PreviousPage: {
            const int lines = key.what == NextPage ? page : -page;
            verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
            verticalMove(lines);
            break;
        }
        }
        return;
    }
    event->ignore();
}

void CalendarView::SelectAll()
{
    if (LineCount() == 0)
        return;
    anchor_ = Position{};
    cursor_ = LineEnd(LineCount() - 1);
    columnX_ = -1;
    EnsureCursorVisible();
    viewport()->update();
    CalendarViewAccessible::CaretMoved(this);
}

std::size_t CalendarView::ByteOffset(Position p) const
{
    const QString before = LineText(p.line).left(p.column);
    return lineStarts_[static_cast<std::size_t>(p.line)] + static_cast<std::size_t>(before.toUtf8().size());
}

std::pair<std::size_t, std::size_t> CalendarView::SelectedBytes() const
{
    if (!document_)
        return {0, 0};
    return {ByteOffset(std::min(anchor_, cursor_)), ByteOffset(std::max(anchor_, cursor_))};
}

QString CalendarView::SelectedText() const
{
    if (!document_ || !HasSelection())
        return {};
    QString text
        = FromUtf8(document_->Text(), ByteOffset(std::min(anchor_, cursor_)), ByteOffset(std::max(anchor_, cursor_)));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QMimeData* CalendarView::SelectionMimeData() const
{
    // The same stretch as a document of its own, with the fonts of its characters and the document's stops.
    CalendarDocument part;
    part.SetTabStops(document_->TabStops());
    const std::size_t begin = ByteOffset(std::min(anchor_, cursor_));
    const std::size_t end = ByteOffset(std::max(anchor_, cursor_));
    const std::string_view text = document_->Text();
    const auto& runs = document_->Runs();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t from = std::max(runs[r].begin, begin);
        const std::size_t to = std::min(r + 1 < runs.size() ? runs[r + 1].begin : text.size(), end);
        if (from >= to)
            continue;
        part.SetFontName(document_->Fonts()[runs[r].font]);
        part.SetFontSize(runs[r].size);
        part.AppendText(std::string_view(text).substr(from, to - from));
    }
    auto* mime = new RtfMimeData(part.ToRtf());
    mime->setText(SelectedText());
    return mime;
}

void CalendarView::Copy()
{
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData());
}

void CalendarView::CopyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void CalendarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || LineCount() == 0) {
        event->ignore();
        return;
    }
    selectingByMouse_ = true;
    lastMousePoint_ = event->position().toPoint();
    MoveCursor(PositionAt(lastMousePoint_), event->modifiers() & Qt::ShiftModifier);
}

void CalendarView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectingByMouse_ || !(event->buttons() & Qt::LeftButton))
        return;
    lastMousePoint_ = event->position().toPoint();
    MoveCursor(PositionAt(lastMousePoint_), true);
    // Outside the view the selection runs on while the button is held.
    if (viewport()->rect().contains(lastMousePoint_))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(50, this);
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selectingByMouse_)
        return;
    selectingByMouse_ = false;
    autoScroll_.stop();
    CopyToSelectionClipboard();
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || LineCount() == 0)
        return;
    // The word under the pointer.
    const Position at = PositionAt(event->position().toPoint());
    const QString text = LineText(at.line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(at.column);
    const bool atStart = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
    const qsizetype begin = atStart ? at.column : words.toPreviousBoundary();
    words.setPosition(at.column);
    const qsizetype end = words.toNextBoundary();
    anchor_ = Position{at.line, static_cast<int>(std::max<qsizetype>(begin, 0))};
    MoveCursor(Position{at.line, static_cast<int>(end < 0 ? text.size() : end)}, true);
    CopyToSelectionClipboard();
}

void CalendarView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &CalendarView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(tr("Select All"), this, &CalendarView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(LineCount() > 0);
    menu.exec(event->globalPos());
}

void CalendarView::RestartBlink()
{
    if (!hasFocus())
        return;
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void CalendarView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void CalendarView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

void CalendarView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
    } else if (event->timerId() == autoScroll_.timerId()) {
        const QRect shown = viewport()->rect();
        QScrollBar* vertical = verticalScrollBar();
        if (lastMousePoint_.y() < shown.top())
            vertical->setValue(vertical->value() - 1);
        else if (lastMousePoint_.y() > shown.bottom())
            vertical->setValue(vertical->value() + 1);
        MoveCursor(PositionAt(lastMousePoint_), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace tellurim
