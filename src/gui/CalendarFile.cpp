/*
 * Chooses the kind of a calendar file from its name or the dialog's filter and writes the calendar
 * in that kind. Write sends PDF pages, streamed RTF, or a finished HTML or plain text string into
 * one QSaveFile, and only the commit at the end puts the result at the path. The suffix table, the
 * filter list and the Type values are parallel and are converted into one another by index.
 */
#include "gui/CalendarFile.h"

#include "core/generator/HtmlWriter.h"
#include "core/generator/PlainTextWriter.h"
#include "core/generator/RtfWriter.h"
#include "gui/PrintPage.h"
#include "gui/RtfMimeData.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace tellurim {

namespace {

// Indexed by the value of Type, so the order must match the enum and Filters(): index 2 is both
// "html" and Type::Html.
const char* const Suffixes[] = {"rtf", "pdf", "html", "txt"};

// The kind that the name ends in, if it ends in one.
std::optional<CalendarFile::Type> SuffixType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm"))
        return CalendarFile::Type::Html;
    for (int i = 0; i < 4; ++i)
        if (suffix == QLatin1String(Suffixes[i]))
            return static_cast<CalendarFile::Type>(i);
    return std::nullopt;
}

} // namespace

const QStringList& CalendarFile::Filters()
{
    static const QStringList filters{
        QStringLiteral("Rich Text Format with page set-up (*.rtf)"),
        QStringLiteral("PDF document (*.pdf)"),
        QStringLiteral("Web page (*.html *.htm)"),
        QStringLiteral("Plain text (*.txt)"),
    };
    return filters;
}

CalendarFile::Type CalendarFile::TypeOf(const QString& filter, const QString& path)
{
    if (const std::optional<Type> type = SuffixType(path))
        return *type;
    // An unknown filter gives -1, which leads to RTF.
    const qsizetype chosen = Filters().indexOf(filter);
    return chosen >= 0 ? static_cast<Type>(chosen) : Type::Rtf;
}

QString CalendarFile::WithSuffix(const QString& path, Type type)
{
    // An empty optional never equals a type, so a name without a known ending gets one. "a.htm"
    // already counts as Html and stays.
    if (SuffixType(path) == type)
        return path;
    // The ending is added, not exchanged: "july.doc" saved as Pdf becomes "july.doc.pdf".
    return path + QLatin1Char('.') + QLatin1String(Suffixes[static_cast<int>(type)]);
}

QByteArray CalendarFile::RtfWithPageSetup(const CalendarDocument& document)
{
    const PageSetup page = PrintPage::For(document);
    return RtfMimeData::RtfOf(document, &page);
}

bool CalendarFile::Write(const QString& path, Type type, const CalendarDocument& document,
                         const CalendarColumns& columns, const CalendarPrinter::Progress& progress, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    bool written = true;
    if (type == Type::Pdf) {
        // Lives only in this branch, so it is finished with the file before commit() closes it.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Tellurim Calculator"));
        pdf.setTitle(QString::fromStdString(columns.yearName));
        pdf.setPageLayout(CalendarPrinter::DefaultPageLayout(document));
        bool stopped = false; // by the user, through `progress`, rather than by a failure
        const auto watched = [&](int done, int pages) {
            // Print returns false for a stop and for a failure alike; this flag tells them apart
            // when `error` is set.
            stopped = progress && !progress(done, pages);
            return !stopped;
        };
        if (!CalendarPrinter(document, columns).Print(pdf, watched)) {
            file.cancelWriting();
            *error = stopped ? QString() : QStringLiteral("the pages could not be drawn");
            return false;
        }
    } else {
        const auto writeAll = [&file](const char* bytes, std::size_t size) {
            return file.write(bytes, static_cast<qint64>(size)) == static_cast<qint64>(size);
        };
        if (type == Type::Rtf) {
            // Into the file a piece at a time, as it is written: the whole RTF is never held.
            const PageSetup page = PrintPage::For(document);
            StreamRtf(document, &page, [&](std::string_view bytes) {
                // The callback cannot stop the stream, so after a failed piece the remaining ones
                // are skipped here.
                written = written && writeAll(bytes.data(), bytes.size());
            });
        } else {
            const std::string text = type == Type::Html ? ToHtml(document, columns) : ToPlainText(document, columns);
            written = writeAll(text.data(), text.size());
        }
    }
    if (!written || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tellurim
