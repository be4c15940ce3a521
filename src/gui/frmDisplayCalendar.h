#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/MoonPhases.h"
#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "gui/CalendarFile.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QPushButton;

namespace tellurim {

class CalendarView;
class HintLine;

// The calendar window: generates the calendar when it is created (asking for each moon's data), shows it
// and copies its RTF to the clipboard. Closing it shows the setup window again and destroys it.
class frmDisplayCalendar : public QWidget
{
    Q_OBJECT

public:
    // Generates at once; `prompt` asks for each moon's data, the moon data dialog when none is given.
    frmDisplayCalendar(Module1& state, const CalendarDefinition& definition, QWidget* setupWindow,
                       MoonPrompt prompt = {});

    const CalendarDocument& Document() const { return *document_; }
    // The names over the calendar's columns when it is printed or pasted.
    const CalendarColumns& Columns() const { return columns_; }
    QString Hint() const;

    // The clipboard names the RTF is offered under.
    static const QStringList& RtfMimeTypes();

    // Print… (Ctrl+P), Export as PDF… (Ctrl+Shift+E) and Save As… (Ctrl+S), in the view's context menu and the
    // window's.
    QAction* PrintAction() const { return print_; }
    QAction* ExportPdfAction() const { return exportPdf_; }
    QAction* SaveAsAction() const { return saveAs_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load(const CalendarDefinition& definition, MoonPrompt prompt);
    void ToClipboardClick();
    void PrintClick();
    void ExportPdfClick();
    void SaveAsClick();
    // Writes the file, with a progress dialog that can stop it when it takes more than a moment; tells the user when
    // it could not be written.
    void WriteFile(const QString& path, CalendarFile::Type type);

    Module1& state_;
    QPointer<QWidget> setupWindow_;
    // Shared with the clipboard, which may keep it after this window closes.
    std::shared_ptr<CalendarDocument> document_ = std::make_shared<CalendarDocument>();
    CalendarView* Calendar = nullptr;
    QPushButton* ToClipboard = nullptr;
    HintLine* hint_ = nullptr;
    CalendarColumns columns_; // the names over the columns of the printed or pasted calendar
    QAction* print_ = nullptr;
    QAction* exportPdf_ = nullptr;
    QAction* saveAs_ = nullptr;
};

} // namespace tellurim
