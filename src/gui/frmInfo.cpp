/*
 * Runs the modal dialog that asks for one moon's cycle and the date of its first full moon. The
 * widgets hold only text, while the rules are in form_, a MoonDataForm. Focus changes, spin
 * buttons, pastes, typing and Aye all pass through Act, which copies the fields into the form,
 * runs one operation and shows the result. Showing it also updates the hint and fits the dialog's
 * height to it. Prompt is the blocking entry point.
 */
#include "gui/frmInfo.h"

#include "gui/ModalDialogs.h"
#include "gui/WindowLook.h"
#include "gui/widgets/FieldEdit.h"
#include "gui/widgets/HintLine.h"
#include "gui/widgets/MonthDayPair.h"

#include "core/rules/FieldRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tellurim {

using look::Q;
using look::S;
using look::TwipsRect;

frmInfo::frmInfo(Module1& state, std::string daysPerYear, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , form_(state, std::move(daysPerYear))
{
    setObjectName(QStringLiteral("frmInfo"));
    // When no other window is visible, closing this dialog would otherwise count as closing the
    // last one and could end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    ModalDialogs::KeepAboveBlockedWindows(); // also where the compositor would let its parent cover it
    look::ApplyWindowColour(this);
    // The labels inherit this font; the fields and buttons that need another one set it
    // themselves.
    setFont(look::LabelFont());
    heightWithoutHint_ = look::Twips(1545);
    setFixedSize(look::Twips(4875), heightWithoutHint_);

    auto newLabel = [this](const char* name, const char* caption, QRect place, Qt::Alignment align) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(place);
        label->setAlignment(align | Qt::AlignVCenter);
        label->lower();
        return label;
    };
    auto newField = [this](const char* name, QRect place, int maxLength) {
        auto* field = new FieldEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setFont(look::FieldFont());
        field->setGeometry(place);
        field->setDigitFilter(true, PasteReading::RoundedDown); // as Aye stores it
        // A length of 0 means that no typing limit is set, as for the cycle field; month and day
        // pass DigitFieldTypingLimit.
        if (maxLength > 0)
            field->setTypingLimit(maxLength);
        return field;
    };

    QLabel* cycleLabel = newLabel("Label1_0", "# Days Between Full:", TwipsRect(75, 45, 2535, 375), Qt::AlignLeft);
    DrawText = newField("DrawText", TwipsRect(2625, 75, 810, 345), 0);
    QLabel* monthLabel = newLabel("Label1_11", "1st Full Moon Month:", TwipsRect(60, 510, 2550, 375), Qt::AlignRight);
    SeasonMonth = newField("SeasonMonth", TwipsRect(2640, 555, 570, 345), DigitFieldTypingLimit);
    SeasonMonthUp = NewButton("SeasonMonthUp", "+", TwipsRect(3210, 480, 180, 225));
    SeasonMonthDown = NewButton("SeasonMonthDown", "-", TwipsRect(3210, 705, 180, 225));
    QLabel* dayLabel = newLabel("Label1_10", "Day:", TwipsRect(3420, 510, 600, 375), Qt::AlignRight);
    SeasonDay = newField("SeasonDay", TwipsRect(4035, 555, 570, 345), DigitFieldTypingLimit);
    SeasonDayUp = NewButton("SeasonDayUp", "+", TwipsRect(4605, 495, 180, 225));
    SeasonDayDown = NewButton("SeasonDayDown", "-", TwipsRect(4605, 705, 180, 225));
    // The buddies must be set before the loop below, which reads each label's name through its
    // buddy without a null check.
    cycleLabel->setBuddy(DrawText);
    monthLabel->setBuddy(SeasonMonth);
    dayLabel->setBuddy(SeasonDay);
    // Names of their own where a caption alone is shared with the setup window ("Day:").
    DrawText->setAccessibleName(QStringLiteral("Days Between Full Moons"));
    SeasonMonth->setAccessibleName(QStringLiteral("First Full Moon Month"));
    SeasonDay->setAccessibleName(QStringLiteral("First Full Moon Day"));
    // A screen reader names a field by the label that captions it: the label says the field's own name.
    for (QLabel* label : {cycleLabel, monthLabel, dayLabel})
        label->setAccessibleName(label->buddy()->accessibleName());
    NameSpinButtons({SeasonMonth, SeasonDay, SeasonMonthUp, SeasonMonthDown, SeasonDayUp, SeasonDayDown});
    for (QPushButton* spin : {SeasonMonthUp, SeasonMonthDown, SeasonDayUp, SeasonDayDown}) {
        spin->setFont(look::SpinButtonFont());
        // Tab passes over the spin buttons, while a click on one still takes the focus from the
        // field being edited.
        spin->setFocusPolicy(Qt::ClickFocus);
    }

    OK = NewButton("OK", "Aye", TwipsRect(45, 1050, 1095, 450));
    OK->setFont(look::BigButtonFont());
    OK->setDefault(true);
    Cancel = NewButton("Cancel", "Nay", TwipsRect(1215, 1050, 1095, 450));
    Cancel->setFont(look::BigButtonFont());
    look::InkOnWindowColour({cycleLabel, monthLabel, dayLabel});
    // The five captions go in together because they share one size, and only after their fonts and
    // boxes are set.
    look::FitCaptions({cycleLabel, monthLabel, dayLabel, OK, Cancel});

    hint_ = new HintLine(this);
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Begins at the dialog's bottom edge with no height, so it takes no room until ShowFields has
    // a sentence for it. The width leaves 75 twips on either side: 4875 - 2 * 75 = 4725.
    hint_->setGeometry(TwipsRect(75, 1545, 4725, 0));

    setTabOrder(DrawText, SeasonMonth);
    setTabOrder(SeasonMonth, SeasonDay);
    setTabOrder(SeasonDay, OK);
    setTabOrder(OK, Cancel);

    connect(DrawText, &FieldEdit::focusLost, this,
            [this] { Act([](MoonDataForm& f) { f.LostFocus(MoonDataField::Cycle); }); });
    ConnectMonthDayPair({SeasonMonth, SeasonDay, SeasonMonthUp, SeasonMonthDown, SeasonDayUp, SeasonDayDown},
                        [this](MonthDayAction action) { Act([action](MoonDataForm& f) { f.FirstFullMoon(action); }); });
    const std::pair<FieldEdit*, MoonDataField> pasteFields[]
        = {{DrawText, MoonDataField::Cycle}, {SeasonMonth, MoonDataField::Month}, {SeasonDay, MoonDataField::Day}};
    for (const auto& [field, which] : pasteFields) {
        // The init-capture copies the field's identifier into the lambda, since C++17 does not
        // allow a structured binding to be captured by name.
        connect(field, &FieldEdit::pasteChanged, this, [this, which = which](const QString& hint) {
            Act([which, hint](MoonDataForm& f) { f.Pasted(which, S(hint)); });
        });
        // The hint follows what is typed: a note ends when its field changes.
        connect(field, &FieldEdit::textEdited, this, [this] { Act([](MoonDataForm&) {}); });
    }
    connect(OK, &QPushButton::clicked, this, &frmInfo::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, because it fills and focuses the widgets created above.
    Form_Load();
}

QPushButton* frmInfo::NewButton(const char* name, const char* caption, QRect place)
{
    auto* button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(true); // Enter presses the button that has the focus; Aye when a field has it
    return button;
}

void frmInfo::Form_Load()
{
    look::CentreOnScreen(this);
    setWindowTitle(Q(form_.Caption()));
    // Called without CopyFields: the widgets are still empty here, and copying them first would
    // wipe the values the form starts with.
    ShowFields();
    DrawText->setFocus(Qt::OtherFocusReason);
    DrawText->selectAll(); // its select-all on focus, for the focus it has when the dialog opens
}

void frmInfo::OKClick()
{
    // Enter reaches here without moving the focus, so the field being edited is stored as typed.
    Act([](MoonDataForm& f) { f.Aye(); });
    // Follows Act, so the form has taken the fields before exec returns to Prompt. It closes the
    // dialog whatever the form made of them.
    accept();
}

// Copies all three texts whichever field changed, so an operation on one field sees the others as
// they stand on screen.
void frmInfo::CopyFields()
{
    form_.Text(MoonDataField::Cycle) = S(DrawText->text());
    form_.Text(MoonDataField::Month) = S(SeasonMonth->text());
    form_.Text(MoonDataField::Day) = S(SeasonDay->text());
}

void frmInfo::ShowFields()
{
    const std::pair<FieldEdit*, MoonDataField> fields[]
        = {{DrawText, MoonDataField::Cycle}, {SeasonMonth, MoonDataField::Month}, {SeasonDay, MoonDataField::Day}};
    for (const auto& [field, which] : fields) {
        const QString text = Q(form_.Text(which));
        // Setting a text moves the cursor and drops the selection and the undo history, so a field
        // that already matches is left alone while the user types. setText does not emit
        // textEdited, so this cannot call Act again.
        if (field->text() != text)
            field->setText(text);
    }
    const QString sentence = Q(form_.Hint());
    // The size is changed only along with the sentence, so an unchanged sentence needs no new
    // layout.
    if (sentence == hint_->Sentence())
        return;
    // The dialog grows under its buttons by as many lines as the hint takes, and shrinks back when it clears.
    const int margin = look::Twips(75);
    const int width = look::Twips(4725);
    // The measuring box is far taller than a hint needs, so only the width makes the text wrap. At
    // 96 DPI the dialog is 103 pixels high without a hint; one that needs 30 pixels makes it 103 +
    // 30 + 5 = 138.
    const int height = sentence.isEmpty()
        ? 0
        : QFontMetrics(hint_->font()).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, sentence).height();
    hint_->setGeometry(margin, heightWithoutHint_, width, height);
    setFixedSize(look::Twips(4875), heightWithoutHint_ + (height > 0 ? height + margin : 0));
    hint_->SetSentence(sentence);
}

QString frmInfo::Hint() const
{
    return hint_->Sentence();
}

void frmInfo::Act(const std::function<void(MoonDataForm&)>& operation)
{
    // Has to come first: without it ShowFields would put the form's older texts back over what was
    // just typed.
    CopyFields();
    operation(form_);
    ShowFields();
}

void frmInfo::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape, so the plain key is swallowed here. Other keys go on to the
    // base class, which lets Enter press the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // Nay is not bound to Escape
        return;
    }
    QDialog::keyPressEvent(event);
}

// Blocks until the dialog closes and drops exec's result, so a caller cannot tell Aye from Nay by
// a return value; what Aye stores goes through the form built on state.
void frmInfo::Prompt(Module1& state, const std::string& daysPerYear, QWidget* parent)
{
    frmInfo dialog(state, daysPerYear, parent);
    dialog.exec();
}

} // namespace tellurim
