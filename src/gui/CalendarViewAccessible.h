#pragma once

#include "gui/CalendarView.h"

#include <QAccessibleWidget>

#include <vector>

namespace tellurim {

class SpokenLine;

// The calendar view as a screen reader reads it: a read-only, multi-line text named by the view, whose lines are
// the view's lines (joined by line feeds) with each phase symbol read as the name of its phase. Offsets are
// places in that text; they map to the view's caret and selection both ways (SpokenLine).
class CalendarViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CalendarViewAccessible(CalendarView* view);

    // Makes every calendar view readable this way; safe to call more than once.
    static void Install();
    // Tells a screen reader that the caret moved and, when it changed, the selection; nothing when none listens.
    static void CaretMoved(CalendarView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The offset of a place in the view, and the place of an offset.
    int OffsetOf(CalendarView::Position position) const;
    CalendarView::Position PositionOf(int offset) const;

private:
    CalendarView* View() const { return static_cast<CalendarView*>(widget()); }
    SpokenLine Line(int line) const;
    // Where each line starts in the text, for what the view shows now.
    const std::vector<int>& LineStarts() const;
    int LineAt(int offset) const;
    int LineLength(int line) const;
    // The stretch of the given kind that holds `offset`, [start, end).
    void Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const;

    mutable std::vector<int> lineStarts_; // and the end of the text last
    mutable unsigned lineStartsFor_ = 0; // the view's revision they were made for
    int reportedAnchor_ = -1;
    int reportedCursor_ = -1;
};

} // namespace tellurim
