#include "gui/frmDisplayCalendar.h"

#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "gui/CalendarView.h"
#include "gui/PrintPage.h"
#include "gui/RtfMimeData.h"
#include "gui/WindowLook.h"
#include "gui/frmInfo.h"
#include "gui/widgets/HintLine.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>

namespace tellurim {

using look::TwipsRect;

frmDisplayCalendar::frmDisplayCalendar(Module1& state, const CalendarDefinition& definition, QWidget* setupWindow,
                                       MoonPrompt prompt)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , setupWindow_(setupWindow)
{
    setObjectName(QStringLiteral("frmDisplayCalendar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tellurim"));
    setWindowIcon(look::ProgramIcon());
    look::ApplyWindowColour(this);
    setFixedSize(look::Twips(9615), look::Twips(6225));

    ToClipboard = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    ToClipboard->setObjectName(QStringLiteral("ToClipboard"));
    ToClipboard->setFont(look::BigButtonFont());
    ToClipboard->setGeometry(TwipsRect(30, 5760, 2625, 435));
    look::FitCaptions({ToClipboard});
    ToClipboard->setDefault(true);

    // Paints the lines it shows straight from the document, so that the largest year opens at once.
    Calendar = new CalendarView(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAccessibleName(QStringLiteral("Calendar"));
    Calendar->setGeometry(TwipsRect(120, 120, 9360, 5535));

    hint_ = new HintLine(this);
    hint_->setFont(look::FieldFont());
    hint_->setStyleSheet(QStringLiteral("color: #6b1010;"));
    hint_->setGeometry(TwipsRect(2760, 5760, 6720, 435));

    setTabOrder(ToClipboard, Calendar);
    connect(ToClipboard, &QPushButton::clicked, this, &frmDisplayCalendar::ToClipboardClick);

    Form_Load(definition, std::move(prompt));
    ToClipboard->setFocus(Qt::OtherFocusReason);
}

void frmDisplayCalendar::Form_Load(const CalendarDefinition& definition, MoonPrompt prompt)
{
    look::CentreOnScreen(this);
    if (!prompt) {
        QWidget* dialogParent = setupWindow_;
        prompt = [this, daysPerYear = definition.DaysPerYear, dialogParent](int) {
            frmInfo::Prompt(state_, daysPerYear, dialogParent);
        };
    }
    GenerateCalendar(*document_, definition, state_, prompt);
    Calendar->SetPhaseLayout(PhaseLayoutOf(definition));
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
    clipboard->clear();
    // Written when a program pastes; the clipboard shares the document, which may outlive this window.
    clipboard->setMimeData(new RtfMimeData([document = std::shared_ptr<const CalendarDocument>(document_)] {
        const PageSetup page = PrintPage::For(*document);
        return ToRtf(*document, &page);
    }));
    const QMimeData* now = clipboard->mimeData();
    const bool taken = now && now->hasFormat(RtfMimeTypes().front());
    hint_->SetSentence(taken ? QString()
                             : QStringLiteral("The clipboard did not take the calendar; please try again."));
}

void frmDisplayCalendar::closeEvent(QCloseEvent* event)
{
    if (setupWindow_)
        setupWindow_->show();
    event->accept();
}

} // namespace tellurim
