#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace tellurim {

// A one-line text field as a screen reader reads it: its text by character, word, sentence, line and paragraph
// at every offset (the end of the text and beyond included), its caret and selection, and one run of text
// attributes over the whole text, so that a field taking the focus is read whole. It serves every line edit of
// every window of the program.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(QLineEdit* field);

    // Makes every line edit readable this way; safe to call more than once.
    static void Install();

    // The stretch of `text` of the given kind that holds `offset`, [start, end): a word with the spaces after it;
    // the end of the text (and any offset past it) reads as its last word, sentence or line, and as no character.
    static void Around(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start, int* end);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;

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

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* Field() const;
    // What the field shows: its text, or its echo of a password.
    QString Shown() const;
};

} // namespace tellurim
