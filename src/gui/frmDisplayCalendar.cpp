#include "gui/frmDisplayCalendar.h"

#include "gui/WindowLook.h"
#include "gui/frmInfo.h"
#include "gui/CalendarTextDocument.h"
#include "gui/PrintPage.h"
#include "core/generator/GenerateCalendar.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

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
    ToClipboard->setDefault(true);

    // A view that lays out only the lines it shows, so that the largest year opens at once.
    Calendar = new QPlainTextEdit(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setGeometry(TwipsRect(120, 120, 9360, 5535));
    Calendar->setReadOnly(true);
    Calendar->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Calendar->setLineWrapMode(QPlainTextEdit::NoWrap);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("hint"));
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
    GenerateCalendar(document_, definition, state_, prompt);
    // Built off the widget, then handed to it whole.
    auto* view = new QTextDocument(Calendar);
    view->setDocumentLayout(new QPlainTextDocumentLayout(view));
    FillTextDocument(*view, document_, look::LogicalDpi());
    Calendar->setDocument(view);
}

const QStringList& frmDisplayCalendar::RtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};
    return types;
}

QString frmDisplayCalendar::Hint() const
{
    return hint_->text();
}

void frmDisplayCalendar::ToClipboardClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const std::string rtf = document_.ToRtf(PrintPage::For(document_));
    const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
    auto* mime = new QMimeData;
    for (const QString& type : RtfMimeTypes())
        mime->setData(type, bytes);
    clipboard->setMimeData(mime);
    const QMimeData* now = clipboard->mimeData();
    const bool taken = now && now->hasFormat(RtfMimeTypes().front());
    hint_->setText(taken ? QString() : QStringLiteral("The clipboard did not take the calendar; please try again."));
}

void frmDisplayCalendar::closeEvent(QCloseEvent* event)
{
    if (setupWindow_)
        setupWindow_->show();
    event->accept();
}

} // namespace tellurim
