/*
 * Runs the window in which a year is set up and hands what the user does there to a SetupForm,
 * which holds the year. Field edits, buttons, renames and Generate go through Act(), which copies
 * the controls into the form, runs one operation on it, then shows the form's texts, lists and
 * hint again. Opening and saving set filePath_ and savedContents_; the modified mark in the title
 * comes from comparing the present contents with the latter, and that mark decides whether the
 * user is asked before a year is left. Generate hides this window and opens the calendar on the
 * same state.
 */
#include "gui/Tellurim.h"

#include "gui/ModalDialogs.h"
#include "gui/WindowLook.h"
#include "gui/frmDisplayCalendar.h"
#include "gui/frmText.h"
#include "gui/widgets/FieldEdit.h"
#include "gui/widgets/HintLine.h"
#include "gui/widgets/MonthDayPair.h"

#include "core/file/YearFile.h"
#include "core/rules/FieldRules.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <new>

namespace tellurim {

using look::Q;
using look::S;
using look::TwipsRect;

Tellurim::Tellurim(Module1& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , form_(state)
{
    setObjectName(QStringLiteral("Tellurim"));
    // Every modal dialog of the program (open and save, the messages, printing) from the first window on.
    ModalDialogs::KeepAboveBlockedWindows();
    setWindowTitle(QStringLiteral("Tellurim Calculator"));
    setWindowIcon(look::ProgramIcon());
    look::ApplyWindowColour(this);
    setFont(look::LabelFont());
    // The size without a menu bar; BuildMenu sets it again with the bar's height added.
    setFixedSize(look::Twips(8400), look::Twips(7305));
    // The order of these steps matters. BuildLabels takes the controls as buddies and copies their
    // accessible names, so they must exist and be named by then. BuildMenu moves down the children
    // it finds, so it follows both. Centring comes once the window has its final height.
    BuildControls();
    BuildLabels();
    SetTabOrder();
    Wire();
    BuildMenu();
    look::CentreOnScreen(this);
    ShowForm();
    DaysPerYear->setFocus(Qt::OtherFocusReason);
    DaysPerYear->selectAll(); // its select-all on focus, for the focus it has when the window opens
}

Tellurim::~Tellurim() = default;

// Files the new field in fields_ under its SetupField number. Wire, CopyControls and ShowForm
// reach the fields through that array alone, so a field made another way would be neither read nor
// shown.
FieldEdit* Tellurim::NewField(SetupField which, const char* name, QRect place)
{
    auto* field = new FieldEdit(this);
    field->setObjectName(QLatin1String(name));
    field->setFont(look::FieldFont());
    field->setGeometry(place);
    fields_[static_cast<std::size_t>(which)] = field;
    return field;
}

QPushButton* Tellurim::NewSpinButton(const char* name, const char* caption, int left, int top)
{
    auto* button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(QLatin1String(name));
    button->setFont(look::SpinButtonFont());
    button->setGeometry(TwipsRect(left, top, 180, 210));
    button->setFocusPolicy(Qt::ClickFocus); // takes the focus when clicked, skipped by Tab
    button->setAutoDefault(true); // Enter presses the button that has the focus
    return button;
}

void Tellurim::BuildControls()
{
    DaysPerYear = NewField(SetupField::DaysPerYear, "DaysPerYear", TwipsRect(2070, 90, 735, 330));
    // The indices of EnterNumbers match those of List1: 0 for weekdays, 1 for months, 2 for
    // seasons, 3 for moons. The fields stand in a different order in the window, so the index says
    // nothing about the position.
    EnterNumbers[1] = NewField(SetupField::DaysPerMonth, "EnterNumbers1", TwipsRect(2070, 495, 4830, 330));
    EnterNumbers[0] = NewField(SetupField::DaysPerWeek, "EnterNumbers0", TwipsRect(2070, 900, 735, 330));
    EnterNumbers[3] = NewField(SetupField::Moons, "EnterNumbers3", TwipsRect(2070, 1305, 735, 330));
    EnterNumbers[2] = NewField(SetupField::Seasons, "EnterNumbers2", TwipsRect(2070, 1710, 735, 330));
    Text6 = NewField(SetupField::YearName, "Text6", TwipsRect(2070, 2115, 2175, 330));
    FirstWeekDay = NewField(SetupField::FirstWeekDay, "FirstWeekDay", TwipsRect(6075, 960, 570, 330));
    SeasonMonth = NewField(SetupField::SeasonMonth, "SeasonMonth", TwipsRect(6210, 1725, 570, 330));
    SeasonDay = NewField(SetupField::SeasonDay, "SeasonDay", TwipsRect(7605, 1740, 570, 330));
    for (FieldEdit* field : {FirstWeekDay, SeasonMonth, SeasonDay}) {
        field->setTypingLimit(DigitFieldTypingLimit);
        field->setDigitFilter(true, PasteReading::Rounded); // as the calendar reads it
    }
    Text6->setTypingLimit(YearNameLength);

    FirstWeekDayUp = NewSpinButton("FirstWeekDayUp", "+", 6645, 900);
    FirstWeekDayDown = NewSpinButton("FirstWeekDayDown", "-", 6645, 1110);
    SeasonMonthUp = NewSpinButton("SeasonMonthUp", "+", 6795, 1665);
    SeasonMonthDown = NewSpinButton("SeasonMonthDown", "-", 6795, 1890);
    SeasonDayUp = NewSpinButton("SeasonDayUp", "+", 8175, 1680);
    SeasonDayDown = NewSpinButton("SeasonDayDown", "-", 8175, 1890);
    FirstWeekDayUp->setAccessibleName(QStringLiteral("Next weekday"));
    FirstWeekDayDown->setAccessibleName(QStringLiteral("Previous weekday"));
    NameSpinButtons({SeasonMonth, SeasonDay, SeasonMonthUp, SeasonMonthDown, SeasonDayUp, SeasonDayDown});
    // Names of their own where a caption alone is shared with the moon dialog ("Day:").
    SeasonMonth->setAccessibleName(QStringLiteral("First Season Begins Month"));
    SeasonDay->setAccessibleName(QStringLiteral("First Season Begins Day"));

    // What a change of a count does to its list, for a screen reader.
    EnterNumbers[0]->setAccessibleDescription(QStringLiteral(
        "The day names follow this number: the names you gave are kept, added days get numbered names "
        "(Weekday 8, and so on), and names left out by a smaller number come back when it grows again."));
    EnterNumbers[1]->setAccessibleDescription(QStringLiteral(
        "One month length, or a pattern of lengths that repeats; leaving the field sets out the months of the year. "
        "The month names follow the number of months: the names you gave are kept, added months get numbered names "
        "(Month 13, and so on), and names left out come back when the months grow again."));
    EnterNumbers[2]->setAccessibleDescription(QStringLiteral(
        "The season names follow this number: the names you gave are kept, added seasons get numbered names "
        "(Season 5, and so on), and names left out by a smaller number come back when it grows again."));
    EnterNumbers[3]->setAccessibleDescription(QStringLiteral(
        "The moons follow this number, up to 10: the names and data you gave are kept, added moons get numbered "
        "names (Moon 2, and so on) and the moon defaults, and moons left out come back when it grows again."));

    const int listLeft[4] = {120, 1800, 3600, 5520};
    for (int i = 0; i < 4; ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("List1_%1").arg(i));
        list->setFont(look::FieldFont());
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setGeometry(TwipsRect(listLeft[i], 3240, 1335, 1860));
        // A clear frame while the list has the focus: the style's thin outline, thickened in the highlight colour.
        // Both frames are two pixels wide, so the list's contents stay where they are.
        list->setStyleSheet(QStringLiteral(
            "QListWidget { border: 1px solid palette(mid); padding: 1px; background-color: palette(base); }"
            "QListWidget:focus { border: 2px solid palette(highlight); padding: 0px; }"));
        List1[static_cast<std::size_t>(i)] = list;
    }

    auto newCheckBox = [this](const char* name, const char* caption, int top) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(TwipsRect(135, top, 4290, 405));
        return box;
    };
    BlankBetweenWeeks = newCheckBox("BlankBetweenWeeks", "Blank Line Between Weeks", 5265);
    BlankBeforeMonth = newCheckBox("BlankBeforeMonth", "Blank Line Before New Month", 5610);
    DayOfTheYear = newCheckBox("DayOfTheYear", "Display Day of the Year", 5955);
    ckb_moon_phases = newCheckBox("ckb_moon_phases", "Use Moon Phases Font", 6315);

    cbGenerate = new QPushButton(QStringLiteral("Generate"), this);
    cbGenerate->setObjectName(QStringLiteral("cbGenerate"));
    cbGenerate->setFont(look::BigButtonFont());
    cbGenerate->setGeometry(TwipsRect(60, 6780, 1995, 420));
    cbGenerate->setAutoDefault(true); // Enter presses it when it has the focus

    CompleteDaysPerMonth = new QPushButton(QStringLiteral("&Complete"), this);
    CompleteDaysPerMonth->setObjectName(QStringLiteral("CompleteDaysPerMonth"));
    CompleteDaysPerMonth->setFont(look::SpinButtonFont());
    CompleteDaysPerMonth->setGeometry(TwipsRect(5850, 495, 870, 330));
    CompleteDaysPerMonth->hide();

    hint_ = new HintLine(this);
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Beside the check boxes and below the lists: tall enough for the longest hint to be read whole.
    hint_->setGeometry(TwipsRect(4545, 5250, 3765, 1995));
}

void Tellurim::BuildLabels()
{
    // The order of the rows fixes the indices of Label1: rows 6 to 9 caption the four lists in the
    // order of List1, which the naming loop further down relies on. A buddy takes the focus when
    // its caption's mnemonic is pressed, as Alt+Y does for "Days Per &Year"; the captions without
    // a mnemonic still name their field for a screen reader.
    const struct
    {
        const char* caption;
        int left, top, width, height;
        bool right;
        QWidget* buddy;
    } labels[13] = {
        {"Days Per &Year", 270, 45, 1755, 375, true, DaysPerYear},
        {"Days Per &Month", 90, 450, 1965, 375, true, EnterNumbers[1]},
        {"Days Per &Week", 135, 855, 1860, 375, true, EnterNumbers[0]},
        {"# M&oons", 990, 1260, 1020, 375, true, EnterNumbers[3]},
        {"# &Seasons", 765, 1665, 1245, 375, true, EnterNumbers[2]},
        {"&Name of Year", 360, 2070, 1635, 375, true, Text6},
        {"Day Names", 75, 2835, 1395, 375, false, nullptr},
        {"Month Names", 1800, 2835, 1650, 375, false, nullptr},
        {"Season Names", 3525, 2835, 1785, 375, false, nullptr},
        {"Moon Names", 5445, 2835, 1560, 375, false, nullptr},
        {"Day:", 6990, 1695, 600, 360, true, SeasonDay},
        {"1st Season Begins Month:", 3045, 1695, 3150, 375, true, SeasonMonth},
        {"Year Begins On Weekday:", 2910, 900, 3150, 375, true, FirstWeekDay},
    };
    for (int i = 0; i < 13; ++i) {
        const auto& place = labels[i];
        auto* label = new QLabel(QLatin1String(place.caption), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
        label->setAlignment((place.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (place.buddy) {
            label->setBuddy(place.buddy);
            // A screen reader names a field by the label that captions it: the label says the field's own name.
            if (!place.buddy->accessibleName().isEmpty())
                label->setAccessibleName(place.buddy->accessibleName());
        }
        label->lower(); // a caption wider than its box must not cover the fields
        Label1[static_cast<std::size_t>(i)] = label;
    }
    // A list is named by its caption, which is no buddy of it.
    for (std::size_t i = 0; i < 4; ++i)
        List1[i]->setAccessibleName(Label1[6 + i]->text());
    std::vector<QWidget*> captions(Label1.begin(), Label1.end());
    captions.insert(captions.end(), {BlankBetweenWeeks, BlankBeforeMonth, DayOfTheYear, ckb_moon_phases});
    look::InkOnWindowColour(captions);
    // The button joins after the ink is set because its caption stands on the button's face, not
    // on the window's colour. It still has to fit its box like the others.
    captions.push_back(cbGenerate);
    look::FitCaptions(captions);
}

void Tellurim::Wire()
{
    // Each field's rule runs when it loses the focus to another control; the hint follows what is typed.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Captured by value in the handlers below, since the loop variable is gone by the time a
        // signal arrives.
        const auto field = static_cast<SetupField>(i);
        connect(fields_[i], &FieldEdit::textEdited, this,
                [this, field] { Act([field](SetupForm& f) { f.Edited(field); }); });
        connect(fields_[i], &FieldEdit::pasteChanged, this,
                [this, field](const QString& hint) { Act([field, hint](SetupForm& f) { f.Pasted(field, S(hint)); }); });
        if (field == SetupField::SeasonMonth || field == SetupField::SeasonDay)
            continue; // the month and day pair below
        connect(fields_[i], &FieldEdit::focusLost, this,
                [this, field] { Act([field](SetupForm& f) { f.LostFocus(field); }); });
    }
    // The two fields and their four buttons report through one callback, so that month and day are
    // handled together by SeasonStart and not by LostFocus or Click, which see one control at a
    // time.
    ConnectMonthDayPair({SeasonMonth, SeasonDay, SeasonMonthUp, SeasonMonthDown, SeasonDayUp, SeasonDayDown},
                        [this](MonthDayAction action) { Act([action](SetupForm& f) { f.SeasonStart(action); }); });
    const std::pair<QPushButton*, SetupButton> buttons[] = {{FirstWeekDayUp, SetupButton::FirstWeekDayUp},
                                                            {FirstWeekDayDown, SetupButton::FirstWeekDayDown},
                                                            {CompleteDaysPerMonth, SetupButton::CompleteDaysPerMonth}};
    // Before C++20 a structured binding cannot be captured by its plain name, hence "which =
    // which". The copy also outlives the local array.
    for (const auto& [button, which] : buttons)
        connect(button, &QPushButton::clicked, this,
                [this, which = which] { Act([which](SetupForm& f) { f.Click(which); }); });

    for (int i = 0; i < 4; ++i) {
        QListWidget* list = List1[static_cast<std::size_t>(i)];
        // Sends the list's focus and key events through eventFilter, which keeps the current entry
        // and starts a rename from the keyboard.
        list->installEventFilter(this);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, i] { Rename(i); });
    }
    connect(cbGenerate, &QPushButton::clicked, this, &Tellurim::GenerateClick);
}

void Tellurim::SetTabOrder()
{
    QWidget* order[]
        = {DaysPerYear, EnterNumbers[1], EnterNumbers[0], FirstWeekDay,      EnterNumbers[3],  EnterNumbers[2],
           SeasonMonth, SeasonDay,       Text6,           BlankBetweenWeeks, BlankBeforeMonth, DayOfTheYear,
           cbGenerate,  ckb_moon_phases, List1[0],        List1[1],          List1[2],         List1[3]};
    // Each call puts the second widget directly after the first, so the chain is linked from front
    // to back: 18 widgets take 17 calls. A control added to the window needs a place in this array
    // to be reached in the intended order.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void Tellurim::BuildMenu()
{
    // The menu bar sits above the controls, which move down together by its height, and the window grows by it.
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    menuBar_->setFont(QApplication::font("QMenuBar")); // the desktop's menu font, not the window's captions
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    const struct
    {
        const char* name;
        const char* caption;
        QKeySequence keys;
        std::function<void()> act;
    } actions[] = {
        {"openAction", "&Open\u2026", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenClick(); }},
        {"saveAction", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); }},
        {"saveAsAction", "Save &As\u2026", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); }},
    };
    for (const auto& a : actions) {
        QAction* action = file->addAction(QString::fromUtf8(a.caption));
        action->setObjectName(QLatin1String(a.name));
        action->setShortcut(a.keys);
        connect(action, &QAction::triggered, this, a.act);
    }
    // A native menu bar is drawn outside the window and needs no room, so nothing moves.
    // Otherwise, with a size hint of 22 pixels for example, the controls move down by 22 and the
    // window grows by 22.
    const int height = menuBar_->isNativeMenuBar() ? 0 : menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), height);
    // Direct children only: what lies inside a list or another control moves along with it, and
    // moving it too would shift it twice. A control made after this loop would not be moved.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != menuBar_)
            child->move(child->x(), child->y() + height);
    setFixedSize(width(), look::Twips(7305) + height);
    setAcceptDrops(true);

    // The modified mark follows the check boxes as it follows the fields.
    for (QCheckBox* box : {BlankBetweenWeeks, BlankBeforeMonth, DayOfTheYear, ckb_moon_phases})
        connect(box, &QCheckBox::toggled, this, &Tellurim::ShowFileState);
}

void Tellurim::ShowFileState()
{
    if (filePath_.isEmpty())
        return; // a year that was never kept in a file shows no file and no changes
    // Qt shows its modified mark in place of "[*]", so the title must contain that placeholder
    // before setWindowModified is called below.
    setWindowTitle(QFileInfo(filePath_).fileName() + QStringLiteral("[*] \u2014 Tellurim Calculator"));
    // The controls as they stand (their texts and boxes; the lists are the form's).
    SetupContents contents = form_.Contents();
    // Fills in a local copy, so that refreshing the title never changes the form's own definition.
    CopyControls(contents.definition);
    // Compared by value: a field changed from 365 to 366 and then set back to 365 clears the mark
    // again, if nothing else differs.
    setWindowModified(!(contents == savedContents_));
}

// Asks nothing about unsaved changes; the callers here, OpenClick and dropEvent, go through
// MayLeaveYear first.
bool Tellurim::OpenFile(const QString& path)
{
    const YearFileReading reading = ReadYearFile(QFile::encodeName(path).toStdString(), S(QFileInfo(path).fileName()));
    // A failed reading returns before anything is replaced, so the form, the controls, the file
    // name and the saved contents all stay those of the year already open.
    if (!reading.contents) {
        QMessageBox::warning(this, QStringLiteral("Cannot Open Year"), Q(reading.error));
        return false;
    }
    form_.Replace(*reading.contents);
    const CalendarDefinition& d = form_.Definition();
    // ShowForm writes the fields, the lists and the hint, but not the check boxes. Without this
    // step the next CopyControls would carry the previous year's boxes into the new one.
    const std::pair<QCheckBox*, bool> boxes[] = {{BlankBetweenWeeks, d.BlankBetweenWeeks},
                                                 {BlankBeforeMonth, d.BlankBeforeMonth},
                                                 {DayOfTheYear, d.DayOfTheYear},
                                                 {ckb_moon_phases, d.ckb_moon_phases}};
    for (const auto& [box, checked] : boxes) {
        // A toggled signal would run ShowFileState while the other controls and filePath_ still
        // belong to the previous year.
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
    ShowForm();
    // Made absolute so that a later save reaches the same file even if the working directory has
    // changed.
    filePath_ = QFileInfo(path).absoluteFilePath();
    // Must be set before ShowFileState compares against it, or a year just opened would be marked
    // as modified.
    savedContents_ = form_.Contents();
    ShowFileState();
    return true;
}

void Tellurim::OpenClick()
{
    // Asked before the file dialog appears, so a cancelled question or a failed save ends the
    // whole operation with the present year kept.
    if (!MayLeaveYear())
        return;
    QFileDialog dialog(this, QStringLiteral("Open Year"));
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Tellurim years (*.tellurim)"), QStringLiteral("All files (*)")});
    dialog.setDirectory(filePath_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                            : QFileInfo(filePath_).absolutePath());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenFile(dialog.selectedFiles().constFirst());
}

// True means the year was written. A cancelled dialog or a failed write gives false, which
// MayLeaveYear relies on to keep the year open.
bool Tellurim::Save()
{
    return filePath_.isEmpty() ? SaveAs() : SaveTo(filePath_);
}

bool Tellurim::SaveAs()
{
    QFileDialog dialog(this, QStringLiteral("Save Year As"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Tellurim years (*.tellurim)"));
    // A name typed without a suffix gets this one, so "Harvest" becomes "Harvest.tellurim" and
    // matches the filter when the user opens it later.
    dialog.setDefaultSuffix(QStringLiteral("tellurim"));
    if (filePath_.isEmpty()) {
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The proposed file name comes from the name of the year: "Old/New" is offered as
        // "Old-New.tellurim", and a blank name as "Untitled.tellurim".
        QString name = Text6->text().trimmed();
        name.replace(QLatin1Char('/'), QLatin1Char('-')); // a name, not a path
        dialog.selectFile((name.isEmpty() ? QStringLiteral("Untitled") : name) + QStringLiteral(".tellurim"));
    } else {
        // The path is absolute, so selecting it also opens the dialog in that file's folder.
        dialog.selectFile(filePath_);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveTo(dialog.selectedFiles().constFirst());
}

bool Tellurim::SaveTo(const QString& path)
{
    // The fields as they stand are saved; no field rule runs for a save.
    CopyControls(form_.Definition());
    // One copy serves both for the text written and, after success, for savedContents_, so the two
    // cannot differ.
    const SetupContents contents = form_.Contents();
    const std::string text = WriteYearFile(contents);
    // Written whole or not at all: an older file stays as it was when anything fails.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(). The
    // tests run in order and stop at the first failure, so a short write never reaches commit(),
    // and the unfinished file is dropped when the object goes out of scope.
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
        && file.commit();
    if (!saved) {
        QMessageBox::warning(this, QStringLiteral("Cannot Save Year"),
                             QStringLiteral("\u201C%1\u201D could not be saved: %2. The year is not saved.")
                                 .arg(QFileInfo(path).fileName(), file.errorString()));
        return false;
    }
    // Changed only after a successful write: a failed Save As leaves the window tied to its
    // earlier file, with the changes still counted as unsaved.
    filePath_ = QFileInfo(path).absoluteFilePath();
    savedContents_ = contents;
    ShowFileState();
    return true;
}

bool Tellurim::MayLeaveYear()
{
    // Brings the mark up to date first, because the test below reads the answer back from the
    // window. With no file path ShowFileState returns early, and such a year is left without a
    // question.
    ShowFileState();
    if (filePath_.isEmpty() || !isWindowModified())
        return true;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Tellurim Calculator"),
                         QStringLiteral("Save the changes to \u201C%1\u201D?").arg(QFileInfo(filePath_).fileName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("unsavedChanges"));
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Save:
        // Choosing Save is no promise that the year may go: if the write fails or its dialog is
        // cancelled, false comes back and the caller stops.
        return Save();
    case QMessageBox::Discard:
        return true;
    // Cancel, and also Escape, which QMessageBox treats as its Cancel button.
    default:
        return false;
    }
}

void Tellurim::closeEvent(QCloseEvent* event)
{
    if (!MayLeaveYear()) {
        // An ignored close event keeps the window open, with everything in it as it was.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Tellurim::showEvent(QShowEvent* event)
{
    ShowFileState(); // the moon dialogs may have changed moon records
    QWidget::showEvent(event);
}

namespace {

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData* data)
{
    // The count is tested before constFirst(), which must not be called on an empty list. Several
    // files, a web address or dragged text all give an empty string, which both handlers below
    // take as nothing to open.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}

} // namespace

void Tellurim::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop only to a widget that has accepted the drag, so other content is turned
    // away here already.
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tellurim::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (MayLeaveYear())
        OpenFile(path);
}

void Tellurim::CopyControls(CalendarDefinition& d) const
{
    // Every slot of fields_ must have been filled by NewField, since each pointer is followed
    // without a test. The texts are copied as typed, not yet checked by any rule. The name lists
    // are left out because the form itself holds them.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        FieldText(d, static_cast<SetupField>(i)) = S(fields_[i]->text());
    d.ckb_moon_phases = ckb_moon_phases->isChecked();
    d.DayOfTheYear = DayOfTheYear->isChecked();
    d.BlankBeforeMonth = BlankBeforeMonth->isChecked();
    d.BlankBetweenWeeks = BlankBetweenWeeks->isChecked();
}

void Tellurim::ShowForm()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QString text = Q(form_.Text(static_cast<SetupField>(i)));
        // ShowForm runs after each edit, and writing an unchanged text again would lose the
        // caret's place and the selection while the user is typing.
        if (fields_[i]->text() != text)
            fields_[i]->setText(text);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // A list is rebuilt only when its revision in the form differs from the one last shown, so
        // typing in a field does not refill four lists at every key.
        if (shownListRevisions_[i] == form_.ListRevision(static_cast<int>(i)))
            continue;
        shownListRevisions_[i] = form_.ListRevision(static_cast<int>(i));
        QListWidget* widget = List1[i];
        // Both values are read before clear() loses them. A list that had a current entry gets it
        // back; one that had just a selection gets only that, so that no second list in the window
        // ends up with a current entry.
        const bool hadCurrent = widget->currentRow() >= 0;
        const int row = ListRow(widget);
        QStringList items;
        items.reserve(static_cast<qsizetype>(form_.Definition().List1[i].size()));
        for (const std::string& name : form_.Definition().List1[i])
            items.append(Q(name));
        widget->clear();
        widget->addItems(items);
        // The new list may be shorter: if row 9 was selected and 7 names remain, nothing is
        // selected again.
        if (row >= 0 && row < widget->count()) {
            if (hadCurrent)
                widget->setCurrentRow(row);
            else
                widget->item(row)->setSelected(true);
        }
    }
    hint_->SetSentence(Q(form_.Hint()));
}

void Tellurim::Act(const std::function<void(SetupForm&)>& operation)
{
    // The controls go in first because ShowForm writes the form's texts back afterwards. Without
    // this step, text the form has not yet received would be replaced by its older value, and the
    // operation would work on outdated fields.
    CopyControls(form_.Definition());
    operation(form_);
    ShowForm();
    ShowFileState();
}

CalendarDefinition Tellurim::Definition() const
{
    CalendarDefinition d = form_.Definition();
    // Changes the returned copy alone; the form keeps what the last Act or save gave it.
    CopyControls(d);
    return d;
}

QString Tellurim::Hint() const
{
    return hint_->Sentence();
}

bool Tellurim::eventFilter(QObject* watched, QEvent* event)
{
    // A list that takes the focus makes its selected entry current, or else its first one, for F2 and Enter; a
    // screen reader hears that entry. Only the list with the focus in its window has a current entry, so that only
    // one entry of the window is focused for a screen reader; the selection stays.
    if (event->type() == QEvent::FocusIn) {
        for (QListWidget* list : List1) {
            if (watched != list || list->count() == 0)
                continue;
            // ListRow gives -1 when nothing is current or selected, which max() turns into row 0,
            // the first entry. Empty lists were passed over above, so that row exists.
            const int row = std::max(ListRow(list), 0);
            if (list->currentRow() != row || !list->item(row)->isSelected())
                list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            // The list tells a screen reader of its own focus after this; its entry's focus comes last.
            QTimer::singleShot(0, list, [list] {
                // Tested again when the timer fires, since by then the focus may have moved on or
                // the list been refilled. As the list is the timer's context object, the call is
                // dropped if the list is destroyed first.
                if (!QAccessible::isActive() || !list->hasFocus() || list->currentRow() < 0)
                    return;
                QAccessibleEvent focus(list, QAccessible::Focus);
                focus.setChild(list->currentRow());
                QAccessible::updateAccessibility(&focus);
            });
        }
    }
    // A list that loses the focus only because its window does (a dialog, a menu, another program) keeps it.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // NoUpdate takes away the current entry but leaves the selection, from which ListRow finds
        // the same row when the focus returns.
        for (QListWidget* list : List1)
            if (watched == list && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    // From the keyboard, F2 or Enter on a list entry renames it as a double-click does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 4; ++i) {
            if (watched == List1[static_cast<std::size_t>(i)]
                && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
                Rename(i);
                // The key ends here, so that Enter does not also reach the list or the window
                // behind it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

int Tellurim::ListRow(const QListWidget* list)
{
    // The current entry goes first; without one, the selected entry stands in, and single
    // selection means there is at most one. The result is -1 when there is neither.
    if (list->currentRow() >= 0)
        return list->currentRow();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void Tellurim::Rename(int list)
{
    QListWidget* widget = List1[static_cast<std::size_t>(list)];
    const int row = widget->currentRow();
    // The tests depend on their order: item(row) needs a row of 0 or more, and BeginRename is
    // asked last, so the form never starts a rename for an entry that is not selected. A
    // double-click and the keyboard both pass through here.
    if (row < 0 || !widget->item(row)->isSelected() || !form_.BeginRename(list, row))
        return;
    // Made at the first rename and kept for later ones, until it is closed by its close box; then
    // it is discarded below and the next rename makes a new one.
    if (!nameDialog_)
        nameDialog_ = new frmText(form_.State(), this);
    // Which list's entry it renames, for a screen reader; the dialog's look stays the same.
    static const char* const entries[4] = {"Weekday", "Month", "Season", "Moon"};
    // Rows count from 0 but names from 1: the first entry of the first list is announced as "Name
    // of Weekday 1".
    nameDialog_->NameField(
        QStringLiteral("Name of %1 %2").arg(QLatin1String(entries[static_cast<std::size_t>(list)])).arg(row + 1));
    nameDialog_->exec();
    if (nameDialog_->ClosedByCloseBox()) {
        nameDialog_->deleteLater();
        nameDialog_ = nullptr;
    }
    // Runs however the dialog was closed, since the result of exec() is not looked at. The list
    // and row are those given to BeginRename, so both calls speak of the same entry.
    Act([list, row](SetupForm& f) { f.EndRename(list, row); });
}

void Tellurim::GenerateClick()
{
    bool accepted = false;
    // Capturing the local by reference works because Act runs the operation before it returns.
    // Generate sees the controls as they stand, as Act copies them in first.
    Act([&accepted](SetupForm& f) { accepted = f.Generate(); });
    if (!accepted) {
        // On a refusal this window stays visible. Act has already shown the form's hint, and the
        // form names the field to correct, whose text is selected so that typing replaces it.
        FieldEdit* field = Field(form_.FocusAfterRefusal());
        hint_->Describe(field); // heard with the field as it takes the focus
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    // Hidden before the calendar is built, which is why the failure branch below has to show and
    // activate the window again.
    hide();
    frmDisplayCalendar* calendar = nullptr;
    try {
        // The definition is up to date thanks to the Act above. If the constructor throws, the
        // language frees the object's memory and the pointer stays null. This window is the
        // parent, so the calendar is destroyed with it at the latest.
        calendar = new frmDisplayCalendar(form_.State(), form_.Definition(), this);
    } catch (const std::bad_alloc&) {
        // The calendar window is gone with what it had; the fields and lists were never touched.
        show();
        activateWindow();
        // Goes through Act so that the hint the form sets is shown at once; only then is it tied
        // to the button that receives the focus.
        Act([](SetupForm& f) { f.OutOfMemory(); });
        hint_->Describe(cbGenerate);
        cbGenerate->setFocus(Qt::OtherFocusReason);
        return;
    }
    calendar->show();
}

} // namespace tellurim
