#pragma once

#include "generator/CalendarDocument.h"
#include "model/CalendarDefinition.h"
#include "model/Module1.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace tellurim {

// The calendar window: generates the calendar when it is created (asking for each moon's data), shows it
// and copies its RTF to the clipboard. Closing it shows the setup window again and destroys it.
class frmDisplayCalendar : public QWidget
{
    Q_OBJECT

public:
    frmDisplayCalendar(Module1& state, const CalendarDefinition& definition, QWidget* setupWindow);

    const CalendarDocument& Document() const { return document_; }
    QString Hint() const;

    // The clipboard names the RTF is offered under.
    static const QStringList& RtfMimeTypes();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load(const CalendarDefinition& definition);
    void ToClipboardClick();

    Module1& state_;
    QPointer<QWidget> setupWindow_;
    CalendarDocument document_;
    QTextEdit* Calendar = nullptr;
    QPushButton* ToClipboard = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace tellurim
