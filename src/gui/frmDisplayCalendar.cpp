/*
 * Generates a calendar as its window is created, then lets the user view, copy, print and save it.
 * The constructor builds the widgets first and ends in Form_Load, which fills the document and the
 * column names that the later actions read. Copying gives the clipboard its own share of the
 * document. PDF export and Save As meet in WriteFile, while printing drives CalendarPrinter
 * itself; both routes report pages through the same kind of progress dialog, whose Cancel button
 * stops them.
 */
#include "gui/frmDisplayCalendar.h"

#include "core/generator/GenerateCalendar.h"
#include "gui/CalendarFile.h"
#include "gui/CalendarPrinter.h"
#include "gui/CalendarView.h"
#include "gui/RtfMimeData.h"
#include "gui/WindowLook.h"
#include "gui/frmInfo.h"
#include "gui/widgets/HintLine.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace tellurim {

using look::TwipsRect;

frmDisplayCalendar::frmDisplayCalendar(Module1& state, const CalendarDefinition& definition, QWidget* setupWindow,
                                       MoonPrompt prompt)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , setupWindow_(setupWindow)
{
    setObjectName(QStringLiteral("frmDisplayCalendar"));
    // The object deletes itself once a close is accepted, so it has to be created with new, and a
    // plain pointer to it is invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tellurim"));
    setWindowIcon(look::ProgramIcon());
    look::ApplyWindowColour(this);
    // At 96 DPI, where a pixel is 15 twips, this is 641 by 415 pixels.
    setFixedSize(look::Twips(9615), look::Twips(6225));

    ToClipboard = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    ToClipboard->setObjectName(QStringLiteral("ToClipboard"));
    ToClipboard->setFont(look::BigButtonFont());
    ToClipboard->setGeometry(TwipsRect(30, 5760, 2625, 435));
    // Comes after the font and the geometry, because the size chosen depends on the button's box.
    look::FitCaptions({ToClipboard});
    ToClipboard->setDefault(true);

    // Paints the lines it shows straight from the document, so that the largest year opens at once.
    Calendar = new CalendarView(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAccessibleName(QStringLiteral("Calendar"));
    Calendar->setGeometry(TwipsRect(120, 120, 9360, 5535));

    hint_ = new HintLine(this);
    // Starts 105 twips right of the button (30 + 2625 = 2655) and ends at 9480, level with the
    // calendar's right edge (120 + 9360).
    hint_->setGeometry(TwipsRect(2760, 5760, 6720, 435));

    setTabOrder(ToClipboard, Calendar);
    connect(ToClipboard, &QPushButton::clicked, this, &frmDisplayCalendar::ToClipboardClick);

    // The ways out beside the clipboard: in the view's context menu and the window's (a right click, the Menu key
    // or Shift+F10), and by their keys anywhere in the window.
    auto makeAction = [this](const QString& text, const QKeySequence& keys, void (frmDisplayCalendar::*slot)()) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        // One action object goes into both lists, so the two menus and the shortcut lead to the
        // same slot.
        QWidget::addAction(action);
        Calendar->addAction(action);
        return action;
    };
    print_ = makeAction(QStringLiteral("&Print…"), QKeySequence::Print, &frmDisplayCalendar::PrintClick);
    exportPdf_ = makeAction(QStringLiteral("&Export as PDF…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                            &frmDisplayCalendar::ExportPdfClick);
    saveAs_
        = makeAction(QStringLiteral("Save &As…"), QKeySequence(Qt::CTRL | Qt::Key_S), &frmDisplayCalendar::SaveAsClick);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Must follow the widgets and actions above, since it hands the finished calendar to the view.
    // The moon prompts run inside this call, so the constructor returns only when generation is
    // over.
    Form_Load(definition, std::move(prompt));
    ToClipboard->setFocus(Qt::OtherFocusReason);
}

void frmDisplayCalendar::Form_Load(const CalendarDefinition& definition, MoonPrompt prompt)
{
    look::CentreOnScreen(this);
    if (!prompt) {
        // The setup window is the dialogs' parent, as this window is still being constructed and
        // not yet shown. If the setup window is gone, the QPointer yields null and the dialogs
        // have no parent. The lambda ignores its int argument and passes on the state and the
        // year's length.
        QWidget* dialogParent = setupWindow_;
        prompt = [this, daysPerYear = definition.DaysPerYear, dialogParent](int) {
            frmInfo::Prompt(state_, daysPerYear, dialogParent);
        };
    }
    // Fills the existing document in place. The columns and the phase layout below come from the
    // same definition, so the three must be kept in step.
    GenerateCalendar(*document_, definition, state_, prompt);
    columns_ = CalendarColumnsOf(definition);
    Calendar->SetPhaseLayout(PhaseLayoutOf(definition));
    Calendar->SetColumns(columns_);
    // The view gets a raw pointer while document_ keeps the ownership; giving document_ another
    // object would mean calling SetDocument again.
    Calendar->SetDocument(document_.get(), look::LogicalDpi());
}

const QStringList& frmDisplayCalendar::RtfMimeTypes()
{
    return RtfMimeData::RtfMimeTypes();
}

QString frmDisplayCalendar::Hint() const
{
    return hint_->Sentence();
}

void frmDisplayCalendar::ToClipboardClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first so that the check below means something: RTF left by an earlier copy could
    // otherwise pass for the new one.
    clipboard->clear();
    // Written when a program pastes; the clipboard shares the document, which may outlive this window.
    auto* copied = new RtfMimeData([document = std::shared_ptr<const CalendarDocument>(document_)] {
        return CalendarFile::RtfWithPageSetup(*document);
    });
    // The paste that found no memory has its answer already; the window says why it was empty.
    const auto sayNotWritten = [this] {
        hint_->SetSentence(QStringLiteral("No memory to write the calendar for that paste; it got nothing."));
    };
    // Queued, so the hint changes from the event loop and not in the middle of a paste. With this
    // window as the receiver, the connection ends with the window, even if the clipboard still
    // holds the data.
    connect(copied, &RtfMimeData::rtfNotWritten, this, sayNotWritten, Qt::QueuedConnection);
    // The clipboard owns the object from here on, so the connection has to be made before this
    // call.
    clipboard->setMimeData(copied);
    const QMimeData* now = clipboard->mimeData();
    const bool taken = now && now->hasFormat(RtfMimeTypes().front());
    // An empty sentence on success also clears a message left by an earlier attempt.
    hint_->SetSentence(taken ? QString()
                             : QStringLiteral("The clipboard did not take the calendar; please try again."));
}

namespace {

// Where a file dialog starts: the user's documents, named after the year when it has a name.
QString SuggestedName(const CalendarColumns& columns, const char* suffix)
{
    QString name = QString::fromStdString(columns.yearName).trimmed();
    static const QString notInNames = QStringLiteral("/\\:*?\"<>|");
    // Characters that file names cannot hold on some systems, and control characters, become
    // underscores: "3/4: A" with the suffix "pdf" gives "3_4_ A.pdf".
    for (QChar& c : name)
        if (notInNames.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    // Tested after trimming, so a name made only of spaces also falls back to "Calendar".
    if (name.isEmpty())
        name = QStringLiteral("Calendar");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name + QLatin1Char('.') + QLatin1String(suffix));
}

// Pages being written, with Cancel, shown once the writing takes more than a moment; what moves it on and asks
// whether to go on.
CalendarPrinter::Progress PagesProgress(QProgressDialog& progress)
{
    progress.setWindowTitle(QStringLiteral("Tellurim"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Reaching the maximum would otherwise reset the dialog by itself; here it stays as it is
    // until the caller closes it.
    progress.setAutoReset(false);
    progress.setValue(0);
    // The callback holds a reference, so the dialog must outlive it; both callers keep the dialog
    // on their stack for the whole run.
    return [&progress](int done, int pages) {
        // The dialogs are created with a maximum of 1, so the page count goes in before the value;
        // page 5 of 12 would otherwise be out of range.
        progress.setMaximum(pages);
        // For a modal dialog setValue also processes events, which is how a click on Cancel gets
        // through while the pages are being written.
        progress.setValue(done);
        return !progress.wasCanceled();
    };
}

} // namespace

void frmDisplayCalendar::WriteFile(const QString& path, CalendarFile::Type type)
{
    QProgressDialog progress(QStringLiteral("Writing %1…").arg(QFileInfo(path).fileName()), QStringLiteral("Cancel"), 0,
                             1, this);
    QString error;
    const bool written = CalendarFile::Write(path, type, *document_, columns_, PagesProgress(progress), &error);
    progress.close();
    // A warning needs both a false result and an error text; a writer that stops without giving a
    // text causes no message.
    if (!written && !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Tellurim"),
                             QStringLiteral("The calendar could not be written to %1: %2").arg(path, error));
}

void frmDisplayCalendar::ExportPdfClick()
{
    // The filter is looked up by the enumerator's number, so the list of filters must keep the
    // order of CalendarFile::Type.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export as PDF"), SuggestedName(columns_, "pdf"),
                                                CalendarFile::Filters().at(int(CalendarFile::Type::Pdf)));
    if (path.isEmpty())
        return;
    WriteFile(CalendarFile::WithSuffix(path, CalendarFile::Type::Pdf), CalendarFile::Type::Pdf);
}

void frmDisplayCalendar::SaveAsClick()
{
    // Goes in as the preselected filter and comes back as the one the user chose, which then helps
    // to decide the type.
    QString filter = CalendarFile::Filters().front();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), SuggestedName(columns_, "rtf"),
                                                      CalendarFile::Filters().join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const CalendarFile::Type type = CalendarFile::TypeOf(filter, path);
    WriteFile(CalendarFile::WithSuffix(path, type), type);
}

void frmDisplayCalendar::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the user starts from the calendar's own layout and can still
    // change it.
    printer.setPageLayout(CalendarPrinter::DefaultPageLayout(*document_));
    printer.setDocName(QString::fromStdString(columns_.yearName.empty() ? "Calendar" : columns_.yearName));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed to a file, the pages go to a file beside it that takes its place only when complete.
    const QString target = printer.outputFileName();
    QString partial;
    if (!target.isEmpty()) {
        // Creating the file claims a unique name: "year.pdf" gets a neighbour such as
        // "year.pdf.Ab12Cd". Being in the same folder keeps the later rename within one file
        // system.
        QTemporaryFile reserve(target + QStringLiteral(".XXXXXX"));
        // The file has to survive this block, as the printer writes to its name afterwards.
        reserve.setAutoRemove(false);
        if (reserve.open())
            partial = reserve.fileName();
        // When no neighbour could be created, the pages go straight to the target, and the rename
        // step below is skipped because partial is empty.
        printer.setOutputFileName(partial.isEmpty() ? target : partial);
    }
    QProgressDialog progress(QStringLiteral("Printing…"), QStringLiteral("Cancel"), 0, 1, this);
    const bool printed = CalendarPrinter(*document_, columns_).Print(printer, PagesProgress(progress));
    progress.close();
    bool kept = printed;
    if (!partial.isEmpty()) {
        // Renamed over the target, the finished file takes the old one's place in one step.
        std::error_code renameError;
        // QFile::rename refuses to replace an existing file, while this one does so. With the
        // error code passed in, a failed rename is reported there and not thrown.
        if (printed)
            std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(),
                                    renameError);
        kept = printed && !renameError;
        // After a cancelled or failed run, only the partial file is deleted; what stood at the
        // target before stays.
        if (!kept)
            QFile::remove(partial);
    }
    if (!kept && !progress.wasCanceled())
        QMessageBox::warning(this, QStringLiteral("Tellurim"),
                             target.isEmpty() ? QStringLiteral("The calendar could not be printed.")
                                              : QStringLiteral("The calendar could not be printed to %1.").arg(target));
}

void frmDisplayCalendar::closeEvent(QCloseEvent* event)
{
    // Shown before the close is accepted, so a visible window remains and Qt's default of quitting
    // after the last one closes does not end the program.
    if (setupWindow_)
        setupWindow_->show();
    event->accept();
}

} // namespace tellurim
