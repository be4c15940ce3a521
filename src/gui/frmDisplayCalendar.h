#pragma once

#include "core/generator/CalendarDocument.h"
#include "core/generator/MoonPhases.h"
#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <QPointer>
#include <QWidget>

#include <memory>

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
    QString Hint() const;

    // The clipboard names the RTF is offered under.
    static const QStringList& RtfMimeTypes();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load(const CalendarDefinition& definition, MoonPrompt prompt);
    void ToClipboardClick();

    Module1& state_;
    QPointer<QWidget> setupWindow_;
    // Shared with the clipboard, which may keep it after this window closes.
    std::shared_ptr<CalendarDocument> document_ = std::make_shared<CalendarDocument>();
    CalendarView* Calendar = nullptr;
    QPushButton* ToClipboard = nullptr;
    HintLine* hint_ = nullptr;
};

} // namespace tellurim
