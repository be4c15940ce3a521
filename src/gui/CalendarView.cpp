/*
 * Shows a calendar as read-only text that can be scrolled, selected and copied. SetDocument
 * indexes the lines and resets the view; painting, hit-testing and caret moves then go through
 * Layout(), which lays out one line on demand and caches it. Positions are a line and a UTF-16
 * column, and ByteOffset turns them into offsets in the document's UTF-8 text for copying. The
 * selection runs between `anchor_` and `cursor_`, and keys and mouse change it mainly through
 * MoveCursor. The vertical scroll bar counts lines, the horizontal one pixels.
 */
#include "gui/CalendarView.h"

#include "core/generator/HtmlWriter.h"
#include "core/generator/PlainTextWriter.h"
#include "gui/CalendarViewAccessible.h"
#include "gui/RtfMimeData.h"
#include "gui/WindowLook.h"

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
// The font of a document's text where it names none.
const std::string TextFont = "Arial";

QString FromUtf8(std::string_view text, std::size_t begin, std::size_t end)
{
    return QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(end - begin));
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
    // Puts the index, caret and scroll bars into the state of an empty view by the same path a
    // real document takes.
    SetDocument(nullptr, 96);
}

CalendarView::~CalendarView() = default;

// Only the pointer is kept: the document must stay alive and unchanged until the next call,
// because the index holds byte offsets into its text and lines are laid out from it later.
void CalendarView::SetDocument(const CalendarDocument* document, double dotsPerInch)
{
    document_ = document;
    ++revision_;
    // Layouts are keyed by line number alone, so those of the previous document would be shown for
    // the new one.
    layouts_.clear();
    fonts_.clear();
    QList<QTextOption::Tab> tabs;
    if (document_)
        for (double inches : document_->TabStops())
            tabs.append(QTextOption::Tab(inches * dotsPerInch, QTextOption::LeftTab));
    option_.setTabs(tabs);
    option_.setTabStopDistance(0.5 * dotsPerInch); // beyond the last stop, as on paper: the RTF's \deftab720
    anchor_ = cursor_ = Position{};
    // Negative means that no x is remembered for vertical moves.
    columnX_ = -1;
    // DocumentFont reads `document_` and fills `fonts_`, so both have to be ready before the index
    // asks for fonts.
    lines_.Build(document_, [this](std::size_t font, double size) { return DocumentFont(font, size); });
    // The widest line is estimated once the first lines are painted (they are measured exactly as they are), so
    // that a large calendar shows without waiting for it.
    contentWidth_ = 0;
    widthMeasured_ = false;
    measureWidth_.stop();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Makes a font once for each name and size and hands out copies; SetDocument empties the store.
QFont CalendarView::FontFor(const std::string& name, double size) const
{
    auto found = fonts_.find({name, size});
    if (found == fonts_.end()) {
        QFont f(QString::fromStdString(name));
        f.setPointSizeF(size);
        found = fonts_.emplace(std::make_pair(name, size), f).first;
    }
    return found->second;
}

// Falls back to the default font when there is no document or the index lies outside its font
// list.
QFont CalendarView::DocumentFont(std::size_t font, double size) const
{
    return FontFor(document_ && font < document_->Fonts().size() ? document_->Fonts()[font] : TextFont, size);
}

// Runs once per document, for whichever comes first: the timer that paintEvent starts, or a caret
// move that needs the horizontal range. The width only grows here, since a painted line may
// already have proved wider than the estimate.
void CalendarView::MeasureWidth()
{
    measureWidth_.stop();
    if (widthMeasured_)
        return;
    widthMeasured_ = true;
    lines_.MeasureWidth(document_, option_, [this](std::size_t font, double size) { return DocumentFont(font, size); });
    if (lines_.EstimatedWidth() > contentWidth_) {
        contentWidth_ = lines_.EstimatedWidth();
        UpdateScrollBars();
    }
}

// The result points into the document's text and must not outlive it.
std::string_view CalendarView::LineUtf8(int line) const
{
    if (!document_ || line < 0 || line >= LineCount())
        return {};
    const LineIndex::Extent bytes = lines_.Line(line);
    return document_->Text().substr(bytes.begin, bytes.end - bytes.begin);
}

QString CalendarView::LineText(int line) const
{
    if (!document_ || line < 0 || line >= LineCount())
        return {};
    const LineIndex::Extent bytes = lines_.Line(line);
    return FromUtf8(document_->Text(), bytes.begin, bytes.end);
}

QList<QTextLayout::FormatRange> CalendarView::LineFormats(int line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    return Layout(line)->formats();
}

// The cache owns the layout returned. It holds 400 at a cost of 1 each, and laying out a further
// line may delete the least recently used, so a pointer must not be kept while other lines are
// requested.
QTextLayout* CalendarView::Layout(int line) const
{
    if (QTextLayout* kept = layouts_.object(line))
        return kept;
    auto layout = std::make_unique<QTextLayout>();
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont lineFont = FontFor(TextFont, 18);
    if (document_) {
        const LineIndex::Extent bytes = lines_.Line(line);
        document_->ForEachSpanIn(bytes.begin, bytes.end, [&](const CalendarDocument::Span& span) {
            if (formats.empty())
                lineFont = FontFor(span.fontName, span.size);
            QTextLayout::FormatRange range;
            // Ranges count UTF-16 units, so they are taken from the growing string and not from
            // the span's bytes: "é" is two bytes but one unit.
            range.start = static_cast<int>(text.size());
            text += QString::fromUtf8(span.text.data(), static_cast<qsizetype>(span.text.size()));
            range.length = static_cast<int>(text.size()) - range.start;
            range.format.setFontFamilies({QString::fromStdString(span.fontName)});
            range.format.setFontPointSize(span.size);
            formats.append(range);
        });
        // An empty line takes the format of its line end; the last one, that of the character before it.
        const std::size_t size = document_->Text().size();
        if (formats.empty() && size != 0) {
            // The last line may begin at the very end of the text, where there is no byte to look
            // at: with 10 bytes, min(10, 9) picks byte 9.
            const std::size_t at = std::min(bytes.begin, size - 1);
            document_->ForEachSpanIn(
                at, at + 1, [&](const CalendarDocument::Span& span) { lineFont = FontFor(span.fontName, span.size); });
        }
    }
    layout->setText(text);
    layout->setFont(lineFont);
    layout->setTextOption(option_);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    // Exactly one line is made, which is why the other methods can use lineAt(0) without looking
    // for more.
    QTextLine textLine = layout->createLine();
    textLine.setLineWidth(UnwrappedWidth);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    // Taken before release() empties the unique_ptr. It remains valid after the insertion, as the
    // newest entry is not the one dropped.
    QTextLayout* kept = layout.get();
    layouts_.insert(line, layout.release());
    return kept;
}

// Counts the lines that fit whole, but at least one, so that paging still moves in a tiny window.
// A viewport 304 pixels high with lines of 25 gives (304 - 4) / 25 = 12.
int CalendarView::VisibleLineCount() const
{
    return std::max(1, static_cast<int>((viewport()->height() - Margin) / std::max(1, lines_.LineHeight())));
}

int CalendarView::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void CalendarView::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const int page = VisibleLineCount();
    // The last page ends with the last line: 100 lines and a page of 12 give a range of 0 to 88.
    vertical->setRange(0, std::max(0, LineCount() - page));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = static_cast<int>(std::ceil(contentWidth_ + 2 * Margin + 1));
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(1, lines_.LineHeight()));
}

void CalendarView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The distances are in scroll bar steps, and a vertical step is a line, not a pixel, so the
// viewport is repainted instead of shifted.
void CalendarView::scrollContentsBy(int, int)
{
    viewport()->update();
}

QPointF CalendarView::TextOrigin() const
{
    return QPointF(Margin - horizontalScrollBar()->value(),
                   Margin - static_cast<qreal>(FirstVisibleLine()) * lines_.LineHeight());
}

void CalendarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPointF origin = TextOrigin();
    // The anchor lies after the caret when selecting backwards, so the two are put in order before
    // lines are compared with them.
    const Position start = std::min(anchor_, cursor_);
    const Position end = std::max(anchor_, cursor_);
    const QPalette& colours = palette();
    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));
    painter.setPen(colours.color(QPalette::Text));

    // Lines above the first shown one would peek into the top margin.
    const int first = std::max(FirstVisibleLine(), static_cast<int>((area.top() - origin.y()) / lines_.LineHeight()));
    // Only lines that touch the repainted area are laid out, so painting costs the same however
    // long the calendar is.
    const int last = std::min(LineCount() - 1, static_cast<int>((area.bottom() - origin.y()) / lines_.LineHeight()));
    bool widened = false;
    for (int line = first; line <= last; ++line) {
        QTextLayout* layout = Layout(line);
        const QTextLine textLine = layout->lineAt(0);
        // A line laid out is measured exactly: the scroll bars take the widest one seen.
        if (textLine.naturalTextWidth() > contentWidth_) {
            contentWidth_ = textLine.naturalTextWidth();
            widened = true;
        }
        const qreal top = origin.y() + static_cast<qreal>(line) * lines_.LineHeight();
        // Puts every line's baseline at the common ascent: where that is 20 and the line's own is
        // 17, the line is drawn 3 lower.
        const QPointF at(origin.x(), top + lines_.Ascent() - textLine.ascent());
        QList<QTextLayout::FormatRange> selections;
        if (start.line <= line && line <= end.line && start != end) {
            const int from = line == start.line ? start.column : 0;
            const int to = line == end.line ? end.column : static_cast<int>(layout->text().size());
            if (to > from)
                selections.append(QTextLayout::FormatRange{from, to - from, selected});
            if (line < end.line) // the paragraph end is selected too
                painter.fillRect(QRectF(origin.x() + textLine.naturalTextWidth(), top, lines_.LineHeight() / 4.0,
                                        lines_.LineHeight()),
                                 colours.brush(QPalette::Highlight));
        }
        layout->draw(&painter, at, selections, area);
        if (caretShown_ && line == cursor_.line)
            layout->drawCursor(&painter, at, cursor_.column, 1);
    }
    // Queued, because new ranges can show or hide a scroll bar and so resize the viewport, which
    // must not happen during a paint event.
    if (widened)
        QMetaObject::invokeMethod(this, &CalendarView::UpdateScrollBars, Qt::QueuedConnection);
    // Starting an active timer again would put it off, so repeated paints leave it running.
    if (!widthMeasured_ && !measureWidth_.isActive())
        measureWidth_.start(0, this);
}

// Needs at least one line, since std::clamp requires the lower bound not to exceed the upper. The
// column may equal the line's length, which is the place after its last character.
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
        = std::clamp(static_cast<int>(std::floor((point.y() - origin.y()) / lines_.LineHeight())), 0, LineCount() - 1);
    const int column = Layout(line)->lineAt(0).xToCursor(point.x() - origin.x());
    return Clamp(Position{line, column});
}

// Moves by a character or word as the layout defines them, so it does not stop inside a surrogate
// pair. Crossing a line end is a step of its own, and at either end of the document the position
// comes back unchanged.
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

// Common path for caret moves. `keepAnchor` extends the selection instead of collapsing it, and
// `keepColumnX` is for vertical moves, which need the remembered x again. The anchor is copied
// after clamping, so that a plain move leaves an empty selection.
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

// At the end of a line there is no next character to measure to, so the rectangle is one pixel
// wide.
QRect CalendarView::CharacterRect(Position p) const
{
    p = Clamp(p);
    const QTextLine textLine = Layout(p.line)->lineAt(0);
    const QPointF origin = TextOrigin();
    const qreal x = textLine.cursorToX(p.column);
    const qreal next = p.column < LineEnd(p.line).column ? textLine.cursorToX(p.column + 1) : x;
    return QRectF(origin.x() + x, origin.y() + static_cast<qreal>(p.line) * lines_.LineHeight(),
                  std::max<qreal>(next - x, 1), lines_.LineHeight())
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

    MeasureWidth(); // the horizontal range the caret may need
    QScrollBar* horizontal = horizontalScrollBar();
    // Measured from the left edge of the content, margin included, to be comparable with the bar's
    // value.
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
        // An ignored key goes on to the parent widget, as do keys that match nothing below.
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
    // The first row that matches wins. Line start and line end have two rows each because Qt has
    // separate standard keys for a line and a block, and here a block is one line.
    for (const auto& key : keys) {
        const bool select = event->matches(key.select);
        if (!select && !event->matches(key.move))
            continue;
        // Up, Down and the page keys keep the caret's x from line to line.
        auto verticalMove = [&](int lines) {
            // Remembered at the first vertical move only, so passing through a short line does not
            // pull the caret left for good. Other moves reset it.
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
            // Scrolling by the same number of lines before moving keeps the caret at its height on
            // the screen, except near the ends of the document.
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
    // The caret goes to the end, so the view scrolls there.
    cursor_ = LineEnd(LineCount() - 1);
    columnX_ = -1;
    EnsureCursorVisible();
    viewport()->update();
    CalendarViewAccessible::CaretMoved(this);
}

// Converts the text before the column back to UTF-8 and counts its bytes: column 1 of "é1" lies 2
// bytes into the line. This relies on the document holding valid UTF-8, as replaced bytes would
// change the length.
std::size_t CalendarView::ByteOffset(Position p) const
{
    const QString before = LineText(p.line).left(p.column);
    return lines_.Start(p.line) + static_cast<std::size_t>(before.toUtf8().size());
}

// A half-open range in document order, whichever way the selection was made; both ends are equal
// when nothing is selected.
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

// Offers one byte range as RTF, HTML and plain text, so the receiving program can take the richest
// it knows. Needs a document. The caller owns the result; in Copy() the clipboard takes it over.
QMimeData* CalendarView::SelectionMimeData() const
{
    const auto [begin, end] = SelectedBytes();
    // The same stretch as a document of its own, with the fonts of its characters and the document's stops.
    auto* mime = new RtfMimeData(RtfMimeData::RtfOf(document_->Excerpt(begin, end)));
    mime->setHtml(look::Q(ToHtml(*document_, columns_, begin, end)));
    mime->setText(look::Q(ToPlainText(*document_, columns_, begin, end)));
    return mime;
}

void CalendarView::Copy()
{
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData());
}

// Fills the separate selection clipboard of platforms that have one, as plain text. It is called
// when a mouse selection is complete, not at each movement.
void CalendarView::CopyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection()) {
        const auto [begin, end] = SelectedBytes();
        clipboard->setText(look::Q(ToPlainText(*document_, columns_, begin, end)), QClipboard::Selection);
    }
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
    // Kept for the auto-scroll timer, which has no mouse event to read the position from.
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
    // At the first letter of a word a step back would land before that word. In "Full moon",
    // column 5 is already the start of "moon" and stays, while column 7 steps back to 5; the end
    // is 9 for both.
    const bool atStart = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
    const qsizetype begin = atStart ? at.column : words.toPreviousBoundary();
    // Looking for the start may have moved the finder, so it is set back before the end is sought.
    words.setPosition(at.column);
    const qsizetype end = words.toNextBoundary();
    // The finder returns -1 when there is no boundary further on; the start then becomes 0 and the
    // end the line's length.
    anchor_ = Position{at.line, static_cast<int>(std::max<qsizetype>(begin, 0))};
    MoveCursor(Position{at.line, static_cast<int>(end < 0 ? text.size() : end)}, true);
    CopyToSelectionClipboard();
}

void CalendarView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &CalendarView::Copy);
    // These actions exist only while the menu is open; otherwise keyPressEvent handles the same
    // keys.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(tr("Select All"), this, &CalendarView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(LineCount() > 0);
    // The window's ways out: print, export, save.
    if (!actions().isEmpty()) {
        menu.addSeparator();
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

// Shows the caret at once and starts a fresh interval, so it does not vanish while it moves. A
// flash time of 1000 ms toggles it every 500; with 0 or less it stays lit. Without focus nothing
// starts.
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
    } else if (event->timerId() == measureWidth_.timerId()) {
        // Stops its own timer, so this runs once per start.
        MeasureWidth();
    } else if (event->timerId() == autoScroll_.timerId()) {
        // A pointer held still outside the view sends no events, so each tick scrolls one line
        // towards it and extends the selection to its last position. Sideways scrolling comes from
        // MoveCursor, which keeps the caret in sight.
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
