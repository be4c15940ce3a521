/*
 * Answers a screen reader's questions about a line edit, and carries out the edits, caret moves
 * and selections it asks for. Once installed, the factory gives Qt one of these objects for a line
 * edit, and interface_cast then hands out its text and editing sides. Nothing is cached: each
 * query reads the widget afresh, and offsets count UTF-16 units of the text. The queries by
 * character, word, sentence or line rest on one boundary search, while deleting and inserting are
 * both forms of replacing a range.
 */
#include "gui/widgets/FieldAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tellurim {

namespace {

QAccessibleInterface* FieldFactory(const QString& className, QObject* object)
{
    // Asked with each class name from the object's own up to QObject: every line edit, whatever it derives from.
    if (className == QLatin1String("QLineEdit") && object && object->isWidgetType())
        if (auto* field = qobject_cast<QLineEdit*>(object))
            return new FieldAccessible(field);
    // Null lets Qt go on to the other factories and then to the next class name, so other widgets
    // keep their usual interface.
    return nullptr;
}

} // namespace

FieldAccessible::FieldAccessible(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{ }

void FieldAccessible::Install()
{
    // A static's initializer runs only on the first call, so each FieldEdit constructor can call
    // this; the comma supplies a value, as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(&FieldFactory), true);
    static_cast<void>(installed);
}

QLineEdit* FieldAccessible::Field() const
{
    // The cast holds because the constructor takes nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QString FieldAccessible::Shown() const
{
    const QLineEdit* field = Field();
    return field->echoMode() == QLineEdit::Normal ? field->text() : field->displayText();
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each interface is a separate base with its own address inside the object, so the pointer
    // must be cast to that very base before it becomes void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QLineEdit* field = Field();
    if (field->isReadOnly())
        s.readOnly = true;
    else
        s.editable = true;
    s.passwordEdit = field->echoMode() != QLineEdit::Normal;
    s.selectableText = true;
    s.hasPopup = field->completer() != nullptr;
    return s;
}

QString FieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return Shown();
    QString s = QAccessibleWidget::text(t);
    // The placeholder is only a fallback: a description set on the field, such as a refusal's
    // sentence from HintLine, goes first.
    if (s.isEmpty() && t == QAccessible::Description)
        s = Field()->placeholderText();
    return s;
}

void FieldAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // QLineEdit::setText writes even into a read-only field, so the flag has to be checked here.
    if (!Field()->isReadOnly())
        Field()->setText(text);
}

void FieldAccessible::Around(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start, int* end)
{
    const int length = static_cast<int>(text.size());
    // An offset outside the text is moved to its nearest end, so a negative one reads as 0.
    offset = std::clamp(offset, 0, length);
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::NoBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // One line, one paragraph.
        *start = 0;
        *end = length;
        return;
    case QAccessible::CharBoundary:
        // An empty text ends here as well, its length being 0.
        if (offset == length) { // no character at the end
            *start = *end = length;
            return;
        }
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        // With an empty text this gives -1, which the length check below catches before it is
        // used.
        offset = std::min(offset, length - 1); // the caret at the end is on the last word
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        offset = std::min(offset, length - 1);
        break;
    }
    if (length == 0) {
        *start = *end = 0;
        return;
    }
    // One step back and one step on from the offset; Qt's own line edit walks on until it finds an item's
    // start or end, and at the end of the text never stops.
    QTextBoundaryFinder finder(finderType, text);
    // Finds the piece between two neighbouring boundaries that holds `at`. The finder answers -1
    // when it has no boundary left, which becomes 0 on the left and the text's length on the
    // right.
    auto item = [&](int at, int* itemStart, int* itemEnd) {
        finder.setPosition(at);
        const qsizetype before = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
        // Looking back may have moved the finder, so it is set to `at` again.
        finder.setPosition(at);
        const qsizetype after = finder.toNextBoundary();
        *itemStart = static_cast<int>(std::clamp<qsizetype>(before, 0, at));
        *itemEnd = after <= at ? length : static_cast<int>(std::min<qsizetype>(after, length));
    };
    item(offset, start, end);
    if (type != QAccessible::WordBoundary)
        return;
    // A word runs from its start to the next word's start, the spaces after it included, as screen readers
    // take words: spaces after a word belong to it.
    auto blank = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (!text.at(i).isSpace())
                return false;
        return true;
    };
    // An offset on the space after a word goes back to that word. In "one two", offset 3 first
    // finds [3, 4), then the word [0, 3), and the loop below stretches it to [0, 4). Spaces that
    // open the text have no word before them and stay a piece of their own.
    if (*start > 0 && blank(*start, *end) && !text.at(*start - 1).isSpace())
        item(*start - 1, start, end);
    while (*end < length && text.at(*end).isSpace())
        ++(*end);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                      int* endOffset) const
{
    const QString shown = Shown();
    Around(shown, offset, boundaryType, startOffset, endOffset);
    return shown.mid(*startOffset, *endOffset - *startOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const
{
    const QString shown = Shown();
    int start = 0;
    int end = 0;
    Around(shown, offset, boundaryType, &start, &end);
    // Nothing comes before the first piece, which -1 for both offsets reports. Otherwise the unit
    // just before the start lies in the piece wanted: in "one two", offset 5 is in [4, 7), and
    // offset 3 then gives [0, 4).
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    Around(shown, start - 1, boundaryType, startOffset, endOffset);
    return shown.mid(*startOffset, *endOffset - *startOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const QString shown = Shown();
    int start = 0;
    int end = 0;
    Around(shown, offset, boundaryType, &start, &end);
    // The end is exclusive, so it is also where the next piece starts: in "one two", offset 1
    // gives [0, 4), and offset 4 then gives [4, 7). An end at the text's length means that nothing
    // follows.
    if (end >= shown.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    Around(shown, std::max(end, offset + 1), boundaryType, startOffset, endOffset);
    return shown.mid(*startOffset, *endOffset - *startOffset);
}

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = Shown();
    startOffset = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
    // A negative end means up to the end of the text; an end before the start gives an empty
    // string.
    endOffset = endOffset < 0 ? static_cast<int>(shown.size())
                              : std::clamp(endOffset, startOffset, static_cast<int>(shown.size()));
    return shown.mid(startOffset, endOffset - startOffset);
}

int FieldAccessible::characterCount() const
{
    return static_cast<int>(Shown().size());
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const QLineEdit* field = Field();
    if (selectionIndex != 0 || !field->hasSelectedText()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = field->selectionStart();
    *endOffset = field->selectionEnd();
}

int FieldAccessible::selectionCount() const
{
    return Field()->hasSelectedText() ? 1 : 0;
}

void FieldAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit holds one selection, so adding one replaces the one it has.
    setSelection(0, startOffset, endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Field()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    // QLineEdit takes a start and a length. A reversed range gives a negative length and selects
    // backwards: 5 to 2 becomes start 5, length -3, with the caret left at 2.
    Field()->setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const
{
    return Field()->cursorPosition();
}

void FieldAccessible::setCursorPosition(int position)
{
    Field()->setCursorPosition(std::clamp(position, 0, characterCount()));
}

QRect FieldAccessible::characterRect(int offset) const
{
    // The caret's box tells where the text starts as it is scrolled; each character follows at its advance.
    const QLineEdit* field = Field();
    // Measures what is painted, so a password is placed by its mask characters.
    const QString shown = field->displayText();
    offset = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics(field->font());
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Negative once the text has scrolled: with the caret at x 40 and 100 pixels of text before
    // it, the text starts at -60, and a character with 80 pixels before it is at 20.
    const int textLeft = caret.center().x() - metrics.horizontalAdvance(shown.left(field->cursorPosition()));
    const int left = textLeft + metrics.horizontalAdvance(shown.left(offset));
    // The end of the text has no character to measure, so it gets a box one pixel wide.
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.mid(offset, 1)) : 1;
    const QRect box(left, caret.top(), width, caret.height());
    return QRect(field->mapToGlobal(box.topLeft()), box.size());
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const
{
    QLineEdit* field = Field();
    const QPoint local = field->mapFromGlobal(point);
    // The point comes in screen coordinates, and one outside the field has no offset.
    if (!field->rect().contains(local))
        return -1;
    return field->cursorPositionAt(local);
}

// This moves the real caret, so a selection is dropped; the end index plays no part.
void FieldAccessible::scrollToSubstring(int startIndex, int)
{
    // A line edit keeps its caret in sight.
    setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The whole text in one format: one run over all of it, so that a reader that builds the line it speaks
    // from the run has the whole value.
    static_cast<void>(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void FieldAccessible::insertText(int offset, const QString& text)
{
    // An empty range makes replaceText place the caret first, which drops a selection that the
    // insertion would otherwise overwrite.
    replaceText(offset, offset, text);
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    QLineEdit* field = Field();
    if (field->isReadOnly())
        return;
    // Edits apply to the real text, so its length is the limit, not that of the echo, which may be
    // empty.
    const int length = static_cast<int>(field->text().size());
    startOffset = std::clamp(startOffset, 0, length);
    // An end before the start, a negative one included, becomes the start, so the call only
    // inserts: 4 to 1 acts as 4 to 4.
    endOffset = std::clamp(endOffset, startOffset, length);
    // As typed over a selection, so that the field's validator and limits apply.
    if (endOffset > startOffset)
        field->setSelection(startOffset, endOffset - startOffset);
    else
        field->setCursorPosition(startOffset);
    // Inserting replaces the selection made above; with an empty text it just deletes it, which is
    // how deleteText works.
    field->insert(text);
}

} // namespace tellurim
