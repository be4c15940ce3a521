#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"
#include "gui/CalendarPrinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tellurim {

// A calendar saved as a file of one of the kinds a user can choose: RTF with its page set-up, PDF, a web page or
// plain text. A file is written whole or not at all: what is written goes to a file beside it that takes its
// place only when complete.
class CalendarFile
{
public:
    enum class Type
    {
        Rtf,
        Pdf,
        Html,
        Text,
    };

    // The save dialog's choices of kind, in the order of Type.
    static const QStringList& Filters();
    // The kind that the name ends in (".rtf", ".pdf", ".html" or ".htm", ".txt"); for any other name the kind chosen in
    // the save dialog; RTF by default.
    static Type TypeOf(const QString& filter, const QString& path);
    // The name with its kind's ending, unless it ends in one already.
    static QString WithSuffix(const QString& path, Type type);

    // The document's RTF with the page set-up chosen for it (as Copy To Clipboard gives it).
    static QByteArray RtfWithPageSetup(const CalendarDocument& document);

    // Writes the calendar to `path` as `type`. Returns false when it could not be written (`error` says why) or
    // when `progress` stopped it (`error` empty); no file is left behind then, and one already there stays.
    static bool Write(const QString& path, Type type, const CalendarDocument& document, const CalendarColumns& columns,
                      const CalendarPrinter::Progress& progress, QString* error);
};

} // namespace tellurim
