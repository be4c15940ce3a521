#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/SpokenLine.h"
#include "gui/LineIndex.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCache>
#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMimeData;

namespace tellurim {

// A read-only view of a calendar document that paints the lines it shows straight from the document: an
// index of where each line starts, and a text layout only for the lines in sight. Fonts, sizes and tab
// stops are the document's (the stops at the screen's logical DPI); every line is as tall as the tallest
// of the document's fonts. The user scrolls, moves a caret, selects with the mouse or the keyboard and
// copies the selection as plain text and as RTF.
class CalendarView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // A place in the text: a line (paragraph) and a column in UTF-16 units of its text.
    struct Position
    {
        int line = 0;
        int column = 0;
        friend bool operator==(Position a, Position b) { return a.line == b.line && a.column == b.column; }
        friend bool operator!=(Position a, Position b) { return !(a == b); }
        friend bool operator<(Position a, Position b)
        {
            return a.line < b.line || (a.line == b.line && a.column < b.column);
        }
    };

    explicit CalendarView(QWidget* parent = nullptr);
    ~CalendarView() override;

    // Shows `document`, which must outlive the view (or be replaced before it goes); its tab stops are
    // placed at `dotsPerInch`. The caret goes to the start and the selection is cleared.
    void SetDocument(const CalendarDocument* document, double dotsPerInch);

    // The document's lines: what lies between its CR LF paragraph ends (a text ending with CR LF ends with
    // an empty line), with the formats of their characters and the tab stops they are laid out with.
    int LineCount() const { return lines_.Count(); }
    QString LineText(int line) const;
    QList<QTextLayout::FormatRange> LineFormats(int line) const;
    const QTextOption& LineOption() const { return option_; }
    int LineHeight() const { return lines_.LineHeight(); }
    int FirstVisibleLine() const;
    int VisibleLineCount() const;

    Position CursorPosition() const { return cursor_; }
    Position AnchorPosition() const { return anchor_; }
    bool HasSelection() const { return anchor_ != cursor_; }
    // Selects from `anchor` to `cursor`, where the caret goes.
    void SetSelection(Position anchor, Position cursor);

    // For a screen reader: the line's UTF-8 text, where the phase symbols stand in it, a count that changes with
    // the document and the layout, the box of the character at a place, and the place at a point of the viewport.
    std::string_view LineUtf8(int line) const;
    const PhaseLayout& Phases() const { return phases_; }
    void SetPhaseLayout(const PhaseLayout& layout)
    {
        phases_ = layout;
        ++revision_;
    }
    unsigned Revision() const { return revision_; }
    // The names over the calendar's columns, for the header row of a copy's HTML table.
    void SetColumns(const CalendarColumns& columns) { columns_ = columns; }
    QRect CharacterRect(Position p) const;
    Position PositionAt(QPoint viewportPoint) const;
    // The selected text, lines joined by "\n".
    QString SelectedText() const;
    // The stretch of the document's text that the selection covers, as byte offsets: its first and its end.
    std::pair<std::size_t, std::size_t> SelectedBytes() const;
    void SelectAll();
    // Puts the selection on the clipboard as RTF (with the document's fonts and stops), as an HTML table and as plain
    // text with tabs, each phase in the last two as a Unicode moon.
    void Copy();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QFont FontFor(const std::string& name, double size) const;
    QFont DocumentFont(std::size_t font, double size) const; // font number `font` of the document
    // Estimates the widest line, once per document, and widens the horizontal range to it.
    void MeasureWidth();
    // The line's layout, made when it is first needed and kept while it is among the recent ones.
    QTextLayout* Layout(int line) const;
    void UpdateScrollBars();

    QPointF TextOrigin() const; // where line 0 starts, in viewport coordinates
    Position Clamp(Position p) const;
    Position Step(Position from, bool forward, QTextLayout::CursorMode mode) const;
    Position LineEnd(int line) const { return Position{line, static_cast<int>(Layout(line)->text().size())}; }
    void MoveCursor(Position to, bool keepAnchor, bool keepColumnX = false);
    void EnsureCursorVisible();
    std::size_t ByteOffset(Position p) const;
    QMimeData* SelectionMimeData() const;
    void CopyToSelectionClipboard() const;
    void RestartBlink();

    const CalendarDocument* document_ = nullptr;
    unsigned revision_ = 0;
    PhaseLayout phases_;
    CalendarColumns columns_;
    LineIndex lines_;
    QTextOption option_;
    qreal contentWidth_ = 0; // of the widest line measured or laid out
    bool widthMeasured_ = false;
    QBasicTimer measureWidth_; // the widest line's estimate, after the first paint
    mutable std::map<std::pair<std::string, double>, QFont> fonts_;
    mutable QCache<int, QTextLayout> layouts_;

    Position anchor_;
    Position cursor_;
    qreal columnX_ = -1; // the x that Up and Down keep, -1 for the caret's own
    bool caretShown_ = false;
    bool selectingByMouse_ = false;
    QPoint lastMousePoint_;
    QBasicTimer blink_;
    QBasicTimer autoScroll_;
};

} // namespace tellurim
