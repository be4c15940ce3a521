/*
 * Gives assistive technology the calendar view's text as one string, with a line feed between
 * lines and each phase symbol replaced by its spoken name. Offsets in that string differ from the
 * view's line and column positions, so queries and commands pass through a pair of conversions
 * that rest on a cached table of line starts. The text, caret and selection are read from the
 * view, and changes go back through its SetSelection or its scroll bar. What is stored here
 * besides the table is the last announced caret and anchor, which decide the events to send when
 * the view reports a move.
 */
#include "gui/CalendarViewAccessible.h"

#include "core/generator/SpokenLine.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tellurim {

namespace {

// Qt offers the class names along an object's inheritance chain, so the string must stay equal to
// the view's qualified meta-object name. Returning null leaves the object to other factories.
QAccessibleInterface* CalendarViewFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("tellurim::CalendarView") && object && object->isWidgetType())
        return new CalendarViewAccessible(static_cast<CalendarView*>(object));
    return nullptr;
}

} // namespace

CalendarViewAccessible::CalendarViewAccessible(CalendarView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{ }

void CalendarViewAccessible::Install()
{
    // The static's initializer runs once, so repeated calls register the factory a single time.
    // The comma supplies a value because installFactory returns void.
    static const bool installed = (QAccessible::installFactory(&CalendarViewFactory), true);
    static_cast<void>(installed);
}

void CalendarViewAccessible::CaretMoved(CalendarView* view)
{
    if (!QAccessible::isActive())
        return;
    auto* self = dynamic_cast<CalendarViewAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!self)
        return;
    const int cursor = self->OffsetOf(view->CursorPosition());
    const int anchor = self->OffsetOf(view->AnchorPosition());
    // Taken before the reported values are overwritten, because clearing a selection must be
    // announced too. Going from anchor 3, cursor 8 to 8, 8 leaves the caret unmoved but still
    // sends a selection event with an empty range. A plain caret move from 5 to 6 sends only the
    // cursor event.
    const bool hadSelection = self->reportedAnchor_ != self->reportedCursor_;
    const bool moved = cursor != self->reportedCursor_;
    const bool selectionChanged = anchor != self->reportedAnchor_ || moved;
    self->reportedAnchor_ = anchor;
    self->reportedCursor_ = cursor;
    if (moved) {
        QAccessibleTextCursorEvent event(view, cursor);
        QAccessible::updateAccessibility(&event);
    }
    if (selectionChanged && (hadSelection || anchor != cursor)) {
        QAccessibleTextSelectionEvent event(view, std::min(anchor, cursor), std::max(anchor, cursor));
        event.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&event);
    }
}

void* CalendarViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the text interface must happen before the conversion to void*, since that base
    // may lie at a different address than the object itself.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CalendarViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

SpokenLine CalendarViewAccessible::Line(int line) const
{
    return SpokenLine(View()->LineUtf8(line), View()->Phases());
}

const std::vector<int>& CalendarViewAccessible::LineStarts() const
{
    const CalendarView* view = View();
    // The revision also changes with the phase layout, which alters spoken lengths without any
    // change to the document. Spoken lengths 3, 0 and 5 give the starts 0, 4, 5, 11.
    if (lineStartsFor_ != view->Revision() || lineStarts_.empty()) {
        lineStartsFor_ = view->Revision();
        const int lines = view->LineCount();
        lineStarts_.assign(1, 0);
        lineStarts_.reserve(static_cast<std::size_t>(lines) + 1);
        // Each line and the line feed after it; the last line has none, so the text ends one before the last start.
        for (int line = 0; line < lines; ++line)
            lineStarts_.push_back(lineStarts_.back() + Line(line).Length() + 1);
    }
    return lineStarts_;
}

int CalendarViewAccessible::LineAt(int offset) const
{
    const std::vector<int>& starts = LineStarts();
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    return std::clamp(static_cast<int>(after - starts.begin()) - 1, 0, static_cast<int>(starts.size()) - 2);
}

int CalendarViewAccessible::LineLength(int line) const
{
    const std::vector<int>& starts = LineStarts();
    return starts[static_cast<std::size_t>(line) + 1] - starts[static_cast<std::size_t>(line)] - 1;
}

int CalendarViewAccessible::characterCount() const
{
    return std::max(0, LineStarts().back() - 1);
}

// The column is counted in the shown text, so it is converted within its line before the line's
// start is added. PositionOf is the reverse.
int CalendarViewAccessible::OffsetOf(CalendarView::Position position) const
{
    const int line = std::clamp(position.line, 0, View()->LineCount() - 1);
    return LineStarts()[static_cast<std::size_t>(line)] + Line(line).ToSpoken(position.column);
}

CalendarView::Position CalendarViewAccessible::PositionOf(int offset) const
{
    offset = std::clamp(offset, 0, characterCount());
    const int line = LineAt(offset);
    return CalendarView::Position{line, Line(line).ToShown(offset - LineStarts()[static_cast<std::size_t>(line)])};
}

QString CalendarViewAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    // A negative end means the end of the text, and an end before the start yields an empty
    // string.
    endOffset = endOffset < 0 ? count : std::clamp(endOffset, startOffset, count);
    if (startOffset == endOffset)
        return {};
    const int first = LineAt(startOffset);
    const int last = LineAt(endOffset);
    QString joined;
    for (int line = first; line <= last; ++line) {
        if (line > first)
            joined += QLatin1Char('\n');
        joined += QString::fromStdString(Line(line).Text());
    }
    // The joined string begins at the first touched line, not at offset 0, so the start is made
    // relative to it. The cut is right only while a line's spoken length counts UTF-16 units, as
    // QString does.
    return joined.mid(startOffset - LineStarts()[static_cast<std::size_t>(first)], endOffset - startOffset);
}

// Finds the unit that holds an offset, as a range whose end is exclusive. The at, before and after
// queries all build on it, so they agree on where units begin and end.
void CalendarViewAccessible::Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    const int line = LineAt(offset);
    const int lineStart = LineStarts()[static_cast<std::size_t>(line)];
    const int length = LineLength(line);
    const bool lastLine = line + 1 >= View()->LineCount();
    switch (type) {
    case QAccessible::NoBoundary:
        *start = 0;
        *end = count;
        return;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        // A line with its line feed.
        *start = lineStart;
        *end = lastLine ? count : lineStart + length + 1;
        return;
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
        break;
    }
    const int local = offset - lineStart;
    if (local >= length) { // the line feed, or nothing at the very end
        *start = offset;
        *end = lastLine ? offset : offset + 1;
        return;
    }
    const SpokenLine spoken = Line(line);
    // Checked before the boundary finder, which would split a name into letters or separate words.
    if (const auto name = spoken.NameAround(local)) { // a phase's name is one character and one word
        *start = lineStart + name->first;
        *end = lineStart + name->second;
        return;
    }
    const QString text = QString::fromStdString(spoken.Text());
    QTextBoundaryFinder finder(
        type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Word, text);
    finder.setPosition(local);
    // Stepping back from a boundary would land in the previous unit, so a boundary is kept as the
    // start. In "ab cd", local offset 4 goes back to 3, while 3 stays. The position is then set
    // again because stepping back moved the finder.
    const qsizetype before = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
    finder.setPosition(local);
    const qsizetype after = finder.toNextBoundary();
    *start = lineStart + static_cast<int>(std::max<qsizetype>(before, 0));
    *end = lineStart + static_cast<int>(after < 0 ? length : after);
}

QString CalendarViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    Around(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString CalendarViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    Around(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The character just before this unit belongs to the preceding one, so looking it up yields
    // that whole unit.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString CalendarViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    Around(offset, boundaryType, &start, &end);
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The end is exclusive and thus already the next unit's first offset. The maximum makes sure
    // the lookup goes past the given offset.
    return textAtOffset(std::max(end, offset + 1), boundaryType, startOffset, endOffset);
}

void CalendarViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const CalendarView* view = View();
    // The view has one selection at most, so index 0 is the only valid one.
    if (selectionIndex != 0 || !view->HasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    const int anchor = OffsetOf(view->AnchorPosition());
    const int cursor = OffsetOf(view->CursorPosition());
    *startOffset = std::min(anchor, cursor);
    *endOffset = std::max(anchor, cursor);
}

int CalendarViewAccessible::selectionCount() const
{
    return View()->HasSelection() ? 1 : 0;
}

void CalendarViewAccessible::addSelection(int startOffset, int endOffset)
{
    // With a single selection, adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void CalendarViewAccessible::removeSelection(int selectionIndex)
{
    // Collapsing the selection onto the caret clears it without moving the caret.
    if (selectionIndex == 0)
        View()->SetSelection(View()->CursorPosition(), View()->CursorPosition());
}

void CalendarViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The end offset becomes the caret, so a start greater than the end selects backwards.
    if (selectionIndex == 0)
        View()->SetSelection(PositionOf(startOffset), PositionOf(endOffset));
}

int CalendarViewAccessible::cursorPosition() const
{
    return OffsetOf(View()->CursorPosition());
}

void CalendarViewAccessible::setCursorPosition(int position)
{
    const CalendarView::Position at = PositionOf(position);
    View()->SetSelection(at, at);
}

QRect CalendarViewAccessible::characterRect(int offset) const
{
    const CalendarView* view = View();
    const QRect box = view->CharacterRect(PositionOf(offset));
    // The view works in viewport coordinates, while accessibility clients expect screen
    // coordinates.
    return QRect(view->viewport()->mapToGlobal(box.topLeft()), box.size());
}

int CalendarViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const CalendarView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    if (!view->viewport()->rect().contains(local))
        return -1;
    return OffsetOf(view->PositionAt(local));
}

void CalendarViewAccessible::scrollToSubstring(int startIndex, int)
{
    // The view shows the caret's line; a reader that asks for a stretch to be shown gets its start shown.
    CalendarView* view = View();
    const CalendarView::Position at = PositionOf(startIndex);
    QScrollBar* vertical = view->verticalScrollBar();
    if (at.line < vertical->value() || at.line >= vertical->value() + view->VisibleLineCount())
        vertical->setValue(at.line);
}

QString CalendarViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // Reports the whole line, line feed included, as one run without attributes, so a client that
    // continues from the end offset reaches the next line.
    Around(offset, QAccessible::LineBoundary, startOffset, endOffset);
    return {};
}

} // namespace tellurim
