/*
 * Refills a QTextDocument from a CalendarDocument: the old content goes first, then the tab stops
 * are set, and then each span is inserted through a cursor with its own font. Character formats
 * are shared between spans of equal font and size for the length of the call.
 */
#include "gui/CalendarTextDocument.h"

#include <QFont>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace tellurim {

void FillTextDocument(QTextDocument& target, const CalendarDocument& calendar, double dotsPerInch)
{
    target.setUndoRedoEnabled(false);
    target.clear();

    QList<QTextOption::Tab> tabs;
    for (double inches : calendar.TabStops())
        tabs.append(QTextOption::Tab(inches * dotsPerInch, QTextOption::LeftTab));
    // Each paragraph carries the stops, and so does the document's default option, which a plain-text
    // layout uses for every block.
    QTextBlockFormat block;
    block.setTabPositions(tabs);
    QTextOption option = target.defaultTextOption();
    option.setTabs(tabs);
    option.setWrapMode(QTextOption::NoWrap);
    target.setDefaultTextOption(option);

    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    // Set on the first, still empty block; the blocks that later insertions open take over its
    // format, so the stops are needed only once.
    cursor.setBlockFormat(block);
    QHash<QString, QTextCharFormat> formats;
    calendar.ForEachSpan([&](const CalendarDocument::Span& span) {
        const QString key = QString::fromStdString(span.fontName) + QLatin1Char('/') + QString::number(span.size);
        auto format = formats.find(key);
        if (format == formats.end()) {
            QTextCharFormat f;
            f.setFontFamilies({QString::fromStdString(span.fontName)});
            f.setFontPointSize(span.size);
            format = formats.insert(key, f);
        }
        QString text = QString::fromUtf8(span.text.data(), static_cast<qsizetype>(span.text.size()));
        // Each CR LF pair becomes a single separator, which opens one new block.
        text.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
        cursor.insertText(text, *format);
    });
    cursor.endEditBlock();
}

} // namespace tellurim
