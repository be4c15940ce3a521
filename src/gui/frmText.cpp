#include "gui/frmText.h"

#include "gui/ModalDialogs.h"
#include "gui/WindowLook.h"

#include "core/rules/SetupForm.h"
#include "core/rules/TextLimit.h"
#include "gui/widgets/CharacterLimit.h"
#include "gui/widgets/FieldEdit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tellurim {

using look::Q;
using look::S;
using look::TwipsRect;

frmText::frmText(Module1& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , state_(state)
{
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(QStringLiteral("Enter Text"));
    setAttribute(Qt::WA_QuitOnClose, false);
    ModalDialogs::KeepAboveBlockedWindows(); // also where the compositor would let its parent cover it
    look::ApplyWindowColour(this);
    setFixedSize(look::Twips(5040), look::Twips(960));

    auto* field = new FieldEdit(this);
    field->setSelectAllOnFocus(false); // the dialog selects the name as it opens
    DrawText = field;
    DrawText->setObjectName(QStringLiteral("DrawText"));
    DrawText->setAccessibleName(QStringLiteral("Name"));
    DrawText->setValidator(new CharacterLimit(NameLength, DrawText)); // cuts a text that is set, too
    DrawText->setGeometry(TwipsRect(45, 45, 4950, 375));

    OK = new QPushButton(QStringLiteral("Aye"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setFont(look::BigButtonFont());
    OK->setGeometry(TwipsRect(45, 450, 1095, 450));
    OK->setDefault(true);

    Cancel = new QPushButton(QStringLiteral("Nay"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setFont(look::BigButtonFont());
    look::FitCaptions({OK, Cancel});
    Cancel->setGeometry(TwipsRect(1185, 450, 1095, 450));
    Cancel->setAutoDefault(true); // Enter presses Nay when it has the focus; Aye when the field has it

    setTabOrder(DrawText, OK);
    setTabOrder(OK, Cancel);

    connect(OK, &QPushButton::clicked, this, [this] {
        state_.TextBuffer = S(DrawText->text());
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        state_.TextBuffer.clear();
        reject();
    });
    Form_Load();
}

void frmText::NameField(const QString& name)
{
    DrawText->setAccessibleName(name);
}

void frmText::Form_Load()
{
    look::CentreOnScreen(this);
    DrawText->setText(Q(state_.TextBuffer));
    SelectName();
}

void frmText::Form_Activate()
{
    DrawText->setText(Q(state_.TextBuffer));
    SelectName();
    DrawText->setFocus(Qt::OtherFocusReason);
}

void frmText::SelectName()
{
    // From the start over NameLength characters: the whole name.
    DrawText->setSelection(0, static_cast<int>(UnitsOfCharacters(look::U16(DrawText->text()), NameLength)));
}

void frmText::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmText::closeEvent(QCloseEvent* event)
{
    // The close box: TextBuffer keeps the name the caller put there, so nothing changes.
    closedByCloseBox_ = true;
    QDialog::closeEvent(event);
}

void frmText::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // Nay is not bound to Escape
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tellurim
