/*
 * Drives the real setup window, its dialogs and the calendar window with pseudo-random input drawn
 * from one seed, and checks the program's rules as it goes. Run takes a calendar step while a
 * calendar window is shown and a setup step otherwise. A step that opens a modal dialog does not
 * return until the dialog ends, so a timer calls OnDialogTimer from inside the dialog's event loop
 * to walk through it and answer it. Actions are logged before they are sent, so the step counter
 * names the action that broke a rule. The first failure is kept and ends the walk, and Report
 * prints the seed and step count that repeat it.
 */
#include "WindowWalk.h"

#include "GuiDriver.h"
#include "support/RtfReader.h"

#include "core/generator/PlainTextWriter.h"
#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"
#include "gui/CalendarView.h"
#include "gui/Tellurim.h"
#include "gui/frmDisplayCalendar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <sstream>
#include <tuple>

namespace tellurim::test {

namespace {

// Stops a dialog from being walked through for ever: after this many steps in one showing it is answered.
constexpr int DialogStepsBeforeAnswer = 24;

std::string Quoted(const QString& text)
{
    std::string out = "\"";
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\'))
            out += static_cast<char>(c.unicode());
        else
            out += "\\u" + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
    }
    return out + "\"";
}

// A widget without an object name is called by its class, and a null pointer gives "(none)", so a
// lookup that found nothing can still be logged.
std::string NameOf(const QWidget* widget)
{
    if (!widget)
        return "(none)";
    const QString name = widget->objectName();
    return name.isEmpty() ? std::string(widget->metaObject()->className()) : name.toStdString();
}

// A document's text in format runs, adjacent equal ones merged, empty ones dropped.
struct Piece
{
    std::string text;
    std::string font;
    // Half-points are the unit RTF itself stores font sizes in, so both sides compare as whole
    // numbers; 12 points are 24.
    int halfPoints;
    bool operator==(const Piece& other) const
    {
        return text == other.text && font == other.font && halfPoints == other.halfPoints;
    }
};

// Paragraph ends are not part of the reader's spans; they are compared in the text.
void Append(std::vector<Piece>& pieces, Piece piece)
{
    piece.text.erase(
        std::remove_if(piece.text.begin(), piece.text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        piece.text.end());
    // A span of nothing but line ends is empty by now. Dropping it keeps it from standing as a
    // piece of its own or from parting two equal runs around it.
    if (piece.text.empty())
        return;
    // Merging hides where each side happened to cut its spans: "ab" and "c" in the same font and
    // size equal a single "abc".
    if (!pieces.empty() && pieces.back().font == piece.font && pieces.back().halfPoints == piece.halfPoints)
        pieces.back().text += piece.text;
    else
        pieces.push_back(std::move(piece));
}

} // namespace

WindowWalk::WindowWalk(std::uint64_t seed)
    : seed_(seed)
    , random_(seed)
{
    // The window works on the same state that Check reads after the steps.
    window_ = std::make_unique<Tellurim>(state_);
    window_->show();
    // Fail only records the reason; the constructor still finishes, and Run then takes no step.
    if (!QTest::qWaitForWindowActive(window_.get()))
        Fail("the setup window did not become active");
    // With an interval of zero the timer fires whenever an event loop is running and has nothing
    // else to do, the nested loop of a modal dialog included. That is the walk's only way into a
    // dialog while the step that opened it is still waiting.
    dialogTimer_.setInterval(0);
    QObject::connect(&dialogTimer_, &QTimer::timeout, [this] { OnDialogTimer(); });
    dialogTimer_.start();
}

WindowWalk::~WindowWalk()
{
    // The timer's handler uses this object and its windows, so it must not fire once they start to
    // go.
    dialogTimer_.stop();
    // Calendar windows have no parent; they hold on to the shared state, so they go first.
    const auto windows = QApplication::topLevelWidgets();
    // The list is a copy, so deleting windows does not disturb the loop over it.
    for (QWidget* w : windows)
        if (qobject_cast<frmDisplayCalendar*>(w))
            delete w;
    window_.reset();
    // Objects given to deleteLater wait for an event loop; sending the events here destroys them
    // before the members of this object go.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives 0 to n - 1; n must be positive, since the modulo divides by it. A plain modulo gives the
// same result for the same draw with every standard library, which the std distributions do not
// promise.
int WindowWalk::Below(int n)
{
    return static_cast<int>(random_() % static_cast<std::uint64_t>(n));
}

// One call is one step: the count it raises is what the limit in Run, the failure text and the
// replay line all refer to.
void WindowWalk::Log(const std::string& step)
{
    ++taken_;
    log_.push_back(std::to_string(taken_) + ": " + step);
}

// Later failures are often consequences of the first, so they are ignored. Callers write "return
// Fail(...)" to leave a void function at once.
void WindowWalk::Fail(const std::string& why)
{
    if (failure_.empty())
        failure_ = "after step " + std::to_string(taken_) + ": " + why;
}

// A walk that held gives one line unless the steps are asked for; a failed one lists its steps in
// either case.
std::string WindowWalk::Report(bool steps) const
{
    std::ostringstream out;
    out << "window walk, seed " << seed_ << ", " << taken_ << " steps";
    if (Failed())
        out << ": " << failure_ << "\nreplay: window_walk --seed=" << seed_ << " --steps=" << taken_ << '\n';
    else
        out << ": every rule held\n";
    if (!Failed() && !steps)
        return out.str();
    out << "steps taken:\n";
    for (const std::string& step : log_)
        out << "  " << step << '\n';
    return out.str();
}

// Draws a kind of text first and its content second, so that rare kinds, such as blanks alone or
// numbers at a limit, come up as often as plain letters. Any change in the number or order of the
// draws makes old seeds walk differently.
QString WindowWalk::RandomText()
{
    // Edges of number reading: signs, fractions, exponents, blanks inside and around, and both
    // sides of the 16-bit limits. 32767 fits in a signed 16-bit number and 32768 does not; 1e400
    // is beyond a double.
    static const char* const numberLike[]
        = {"0",     "00",     "-3",     "2.5",   "1e3",         "+7",       " 12 ", "1,5",   "0x1F",
           "32767", "32768",  "-32768", "65536", "99999999999", "30 31",    "-0",   ".5",    "7.",
           "1e400", "  30  ", "3-",     "1 2 3", "29 30 31 30", "30 31 30", "1 0",  "-1 -2", "0 0 0"};
    // Strings rather than single characters, because many entries take several UTF-16 units: an
    // emoji takes two, the flag at the end four. Among them are a combining accent, a zero-width
    // space, a right-to-left override and digits outside ASCII.
    static const char16_t* const unicode[]
        = {u"é", u"ß",      u"Ω", u"中文", u"😀", u"e\u0301", u"\u200B", u"עברית", u"\uFFFD",
           u"𝄞", u"\u00A0", u"٣", u"５",   u"Ⅻ", u"\u202E",  u"Ǆ",      u"ﬃ",     u"\U0001F1EC\U0001F1E7"};
    auto letters = [this](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(Chance(50) ? u'a' + Below(26) : u'A' + Below(26));
        return s;
    };
    auto digits = [this](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + Below(10));
        return s;
    };
    switch (Below(9)) {
    case 0:
    case 1:
        return digits(1 + Below(3));
    case 2:
        return digits(1 + Below(7));
    case 3:
        return QLatin1String(numberLike[Below(static_cast<int>(std::size(numberLike)))]);
    case 4:
        return letters(1 + Below(10));
    case 5:
        return QString(1 + Below(3), QLatin1Char(' '));
    case 6:
        return QString::fromUtf16(unicode[Below(static_cast<int>(std::size(unicode)))]);
    case 7: { // month lengths, sometimes more of them than the year has months
        QString s;
        // One to 30 numbers of one or two digits, with single blanks between them and none in
        // front.
        const int count = 1 + Below(30);
        for (int i = 0; i < count; ++i)
            s += (i ? QStringLiteral(" ") : QString()) + digits(1 + Below(2));
        return s;
    }
    default: { // a long text of everything
        QString s;
        // Between 41 and 300 units are aimed for. The last piece may run over: eight letters added
        // at 299 make 307.
        const int length = 41 + Below(260);
        while (s.size() < length) {
            switch (Below(4)) {
            case 0:
                s += letters(1 + Below(8));
                break;
            case 1:
                s += digits(1 + Below(4));
                break;
            case 2:
                s += QLatin1Char(' ');
                break;
            default:
                s += QString::fromUtf16(unicode[Below(static_cast<int>(std::size(unicode)))]);
            }
        }
        return s;
    }
    }
}

void WindowWalk::TypeStep(QWidget* target, const char* where)
{
    const QString text = RandomText();
    Log(std::string("type ") + Quoted(text) + " into " + NameOf(target) + where);
    // One key event for each character as a keyboard sends it; beyond the BMP the two halves go together. Once a
    // key has hidden the window (a blank on Generate), the rest is not typed: no keyboard reaches a hidden window.
    const QPointer<QWidget> to = target;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Checked before each key, since the one before may have destroyed or hidden the target or
        // brought up a dialog. The pointer turns null when the widget is destroyed. When the
        // target itself sits in the modal dialog, its window is that dialog and typing goes on.
        if (!to || !to->isVisible()
            || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != to->window()))
            break;
        QString unit(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            unit += text[++i];
        const char16_t c = unit[0].unicode();
        // Qt has one key code for both cases of a letter, so a capital is told apart by Shift and
        // by the text. Characters with no code here go as unknown keys, and the text of the event
        // carries them.
        Qt::Key key = Qt::Key_unknown;
        if (c >= u'0' && c <= u'9')
            key = static_cast<Qt::Key>(Qt::Key_0 + (c - u'0'));
        else if (c >= u'a' && c <= u'z')
            key = static_cast<Qt::Key>(Qt::Key_A + (c - u'a'));
        else if (c >= u'A' && c <= u'Z')
            key = static_cast<Qt::Key>(Qt::Key_A + (c - u'A'));
        else if (c == u' ')
            key = Qt::Key_Space;
        QTest::sendKeyEvent(QTest::Click, target, key, unit,
                            c >= u'A' && c <= u'Z' ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

void WindowWalk::KeyStep(QWidget* target, const char* where)
{
    // The rows are equally likely. Tab stands twice, so it comes up in 2 of 28 draws. Adding or
    // removing a row changes what a given seed does.
    static const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Y, Qt::AltModifier, "Alt+Y"},
        {Qt::Key_M, Qt::AltModifier, "Alt+M"},
        {Qt::Key_W, Qt::AltModifier, "Alt+W"},
        {Qt::Key_O, Qt::AltModifier, "Alt+O"},
        {Qt::Key_S, Qt::AltModifier, "Alt+S"},
        {Qt::Key_N, Qt::AltModifier, "Alt+N"},
        {Qt::Key_C, Qt::AltModifier, "Alt+C"},
        {Qt::Key_G, Qt::AltModifier, "Alt+G"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
        {Qt::Key_F2, Qt::NoModifier, "F2"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    };
    const auto& k = keys[Below(static_cast<int>(std::size(keys)))];
    Log(std::string("key ") + k.name + " to " + NameOf(target) + where);
    QTest::keyClick(target, k.key, k.modifiers);
}

void WindowWalk::PasteStep(QWidget* target, const char* where)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The other branch pastes what earlier steps left behind, which can be text cut from a field
    // or a calendar copied as RTF alone.
    if (Chance(75)) {
        const QString text = RandomText();
        Log("paste " + Quoted(text) + " into " + NameOf(target) + where);
        clipboard->setText(text);
    } else {
        Log("paste what the clipboard holds into " + NameOf(target) + where);
    }
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// Input methods deliver text by their own event and not by keys, so this reaches a field by
// another way than TypeStep. The composing event, when there is one, shows text that is not yet
// part of the field.
void WindowWalk::CommitStep(QWidget* target, const char* where)
{
    const QString preedit = Chance(50) ? RandomText() : QString();
    const QString text = RandomText();
    Log("input method: composing " + Quoted(preedit) + ", committing " + Quoted(text) + " into " + NameOf(target)
        + where);
    if (!preedit.isEmpty()) {
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(target, &composing);
    }
    // This event carries no composing text of its own, so it ends the composition and puts the
    // committed text in its place.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

void WindowWalk::ClickStep(QWidget* widget)
{
    Log("click " + NameOf(widget));
    Click(widget);
}

void WindowWalk::ClickRandomField(QWidget* window)
{
    QList<QLineEdit*> fields;
    const auto all = window->findChildren<QLineEdit*>();
    for (QLineEdit* field : all)
        if (field->isVisible())
            fields << field;
    // Below needs a positive bound. With no visible field nothing is clicked and no step is
    // counted.
    if (fields.isEmpty())
        return;
    ClickStep(fields[Below(static_cast<int>(fields.size()))]);
    // SetupStep types straight after this call. Were the selection still waiting, it would not be
    // there for the first key to replace.
    QApplication::processEvents(); // the deferred select-all
}

void WindowWalk::MoveStep(QWidget* window)
{
    const QRect screen = window->screen()->availableGeometry();
    // The random point is where the window's centre goes, so the window may hang over an edge but
    // does not vanish. On a screen 1920 wide starting at 0, a window 400 wide gets an x from -200
    // to 1719. The lower bound of 1 keeps Below valid for an empty screen area.
    const QPoint to(screen.left() + Below(std::max(1, screen.width())) - window->width() / 2,
                    screen.top() + Below(std::max(1, screen.height())) - window->height() / 2);
    Log("move " + NameOf(window) + " to " + std::to_string(to.x()) + "," + std::to_string(to.y()));
    window->move(to);
}

// Picks one of four ways to end a dialog. An answer need not close it; past the step bound or the
// walk's limit, OnDialogTimer simply answers again at its next call.
void WindowWalk::AnswerDialog(QWidget* dialog)
{
    QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    switch (Below(4)) {
    case 0:
        ClickStep(dialog->findChild<QPushButton*>(QStringLiteral("OK")));
        break;
    case 1:
        ClickStep(dialog->findChild<QPushButton*>(QStringLiteral("Cancel")));
        break;
    case 2:
        Log("key Enter to " + NameOf(focus) + " in " + NameOf(dialog));
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    default:
        Log("close box of " + NameOf(dialog));
        dialog->close();
    }
}

void WindowWalk::OnDialogTimer()
{
    // The step below may destroy the dialog; the guarded pointer then reads as null instead of
    // dangling.
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    // A dialog is walked through once it is the active window, as a user sees it; the same steps then meet the same
    // focus however long the dialog took to come up.
    if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow() || inDialog_)
        return;
    // Sending input can run events, this timer's among them. The flag keeps a second step from
    // starting inside the first.
    inDialog_ = true;
    if (Failed()) {
        dialog->close(); // let the walk come back to its loop and stop
    } else {
        // Once the walk has reached its limit the dialog is only answered, because Run cannot
        // return while it is open. Otherwise the first 24 calls of a showing take steps and the
        // 25th answers.
        if (taken_ >= limit_ || ++dialogSteps_ > DialogStepsBeforeAnswer)
            AnswerDialog(dialog);
        else
            DialogStep(dialog);
        if (!dialog || !dialog->isVisible())
            dialogSteps_ = 0;
        // Only the rules that hold at all times are checked here; the others would fail on the
        // very dialog that is open.
        Check(false);
    }
    inDialog_ = false;
}

void WindowWalk::DialogStep(QWidget* dialog)
{
    const std::string where = " in " + NameOf(dialog);
    QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    // Only this dialog is searched for the four season buttons; for the rest the same draws type
    // text instead.
    const bool moonDialog = NameOf(dialog) == "frmInfo";
    switch (Below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
        TypeStep(focus, where.c_str());
        break;
    case 4:
    case 5:
        ClickRandomField(dialog);
        break;
    case 6:
        PasteStep(focus, where.c_str());
        break;
    case 7:
        CommitStep(focus, where.c_str());
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        KeyStep(focus, where.c_str());
        break;
    case 12:
    case 13:
    case 14:
        if (moonDialog) {
            static const char* const spins[] = {"SeasonMonthUp", "SeasonMonthDown", "SeasonDayUp", "SeasonDayDown"};
            ClickStep(dialog->findChild<QPushButton*>(QLatin1String(spins[Below(4)])));
        } else {
            TypeStep(focus, where.c_str());
        }
        break;
    case 15:
        MoveStep(dialog);
        break;
    // Four draws in twenty come here, so about every fifth step answers the dialog, unless a key
    // such as Escape closes it sooner.
    default:
        AnswerDialog(dialog);
    }
}

void WindowWalk::SetupStep()
{
    Tellurim& w = *window_;
    QWidget* focus = w.focusWidget() ? w.focusWidget() : &w;
    switch (Below(22)) {
    case 0:
    case 1:
    case 2:
        TypeStep(focus, "");
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        ClickRandomField(&w);
        // The click has moved the focus, so the widget fetched at the top is out of date and the
        // focus is asked for again.
        TypeStep(QApplication::focusWidget() ? QApplication::focusWidget() : &w, "");
        break;
    case 7:
        PasteStep(focus, "");
        break;
    case 8:
        CommitStep(focus, "");
        break;
    case 9:
    case 10:
    case 11:
    case 12:
        KeyStep(focus, "");
        break;
    case 13:
    case 14: { // a spin button or a check box
        QList<QAbstractButton*> buttons;
        // The Generate button is left out because it has draws of its own below. Below needs a
        // non-empty list, so the window must keep at least one other visible button.
        for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->objectName() != QLatin1String("cbGenerate"))
                buttons << button;
        ClickStep(buttons[Below(static_cast<int>(buttons.size()))]);
        break;
    }
    case 15:
    case 16:
        ClickStep(w.findChild<QPushButton*>(QStringLiteral("cbGenerate")));
        break;
    default: { // a list entry, or the empty space below the entries
        auto* list = w.findChild<QListWidget*>(QStringLiteral("List1_%1").arg(Below(4)));
        // Two more values than there are entries: with five entries, rows 5 and 6 stand for the
        // empty space. The sum stays positive for an empty list too.
        const int row = Below(list->count() + 2);
        QPoint at(5, list->viewport()->height() - 3);
        std::string what = "empty space";
        if (row < list->count()) {
            // The rectangle asked for next is in viewport coordinates, so the entry has to be
            // scrolled into view before its centre can be clicked.
            list->scrollToItem(list->item(row));
            at = list->visualItemRect(list->item(row)).center();
            what = "entry " + std::to_string(row);
        }
        if (Chance(70)) {
            Log("double-click " + what + " of " + NameOf(list));
            // A user's double-click begins with a plain click, so one is sent first. Both go to
            // the viewport, which is the widget that receives a list's mouse events.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            Log("click " + what + " of " + NameOf(list));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        }
    }
    }
}

void WindowWalk::CalendarStep(QWidget* calendar)
{
    QWidget* focus = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    QGuiApplication::clipboard()->clear(); // what a copy puts there is then known to come from it
    switch (Below(12)) {
    case 0:
    case 1:
    case 2:
        ClickStep(calendar->findChild<QPushButton*>(QStringLiteral("ToClipboard")));
        // Only the button is bound to copy. The other steps may or may not, so they pass false,
        // and an empty clipboard is then no failure.
        CheckCopy(calendar, true);
        break;
    case 3:
        Log("key Ctrl+C to " + NameOf(focus) + " in " + NameOf(calendar));
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        CheckCopy(calendar, false);
        break;
    case 4:
    case 5:
        KeyStep(focus, " in calendar");
        CheckCopy(calendar, false);
        break;
    case 6:
        MoveStep(calendar);
        break;
    case 7: {
        const QPoint at(Below(calendar->width()), Below(calendar->height()));
        Log("click " + NameOf(calendar) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        // A real click reaches the innermost widget under the pointer, so the event goes to that
        // child with the position mapped into its coordinates. Over bare window there is no child
        // and the window itself gets it.
        QWidget* child = calendar->childAt(at);
        QWidget* target = child ? child : calendar;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(calendar, at));
        CheckCopy(calendar, false);
        break;
    }
    case 8:
        TypeStep(focus, " in calendar");
        break;
    // Three draws in twelve close the calendar, which lets the walk go back to the setup window.
    default:
        Log("close box of " + NameOf(calendar));
        calendar->close();
    }
}

// Reads the copied RTF back and compares it with the calendar's document, first as text and then
// as runs of font and size. It relies on CalendarStep having emptied the clipboard before the
// action.
void WindowWalk::CheckCopy(QWidget* window, bool mustCopy)
{
    auto* calendar = qobject_cast<frmDisplayCalendar*>(window);
    if (!calendar)
        return;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const bool hasRtf = mime && mime->hasFormat(QStringLiteral("text/rtf"));
    if (!hasRtf) {
        if (mustCopy)
            Fail("Copy To Clipboard left no RTF on the clipboard");
        return;
    }
    if (mustCopy && !calendar->Hint().isEmpty())
        Fail("the clipboard took the calendar, yet the hint says " + calendar->Hint().toStdString());
    const CalendarDocument& document = calendar->Document();
    // Copy To Clipboard puts the whole document there, in RTF alone; the view's own copy (Ctrl+C, its context
    // menu) puts its selection, in RTF, as HTML and as plain text.
    std::size_t begin = 0;
    std::size_t end = document.Text().size();
    const char* what = "the calendar's document";
    // The presence of plain text tells the two kinds of copy apart. A random key or click may have
    // pressed the button instead; then there is no plain text and the range stays the whole
    // document.
    if (!mustCopy && mime->hasText()) {
        const auto* view = calendar->findChild<CalendarView*>(QStringLiteral("Calendar"));
        if (!view || !view->HasSelection())
            return Fail("the clipboard holds a selection of the calendar, yet nothing is selected");
        std::tie(begin, end) = view->SelectedBytes();
        // The plain text is the selection's, each phase as a Unicode moon; an HTML table comes with it.
        const std::string plain = ToPlainText(document, calendar->Columns(), begin, end);
        if (mime->text() != QString::fromStdString(plain))
            return Fail("the copied plain text is not the selection: " + Quoted(mime->text().left(80)));
        if (!mime->hasHtml() || !mime->html().contains(QLatin1String("<table")))
            return Fail("the view's copy holds no HTML table");
        what = "the selected part of the calendar's document";
    }
    const QByteArray bytes = mime->data(QStringLiteral("text/rtf"));
    const RtfReadBack back = ReadRtf(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!back.wellFormed)
        return Fail("the copied RTF is not well formed: " + back.error);
    if (back.text != document.Text().substr(begin, end - begin))
        return Fail(std::string("the copied RTF reads back to other text than ") + what);
    std::vector<Piece> copied;
    std::vector<Piece> shown;
    for (const auto& span : back.spans)
        Append(copied, Piece{span.text, span.font, span.halfPoints});
    document.ForEachSpan([&](const CalendarDocument::Span& span) {
        // The span's text is a view into the document's text, so the distance between the two
        // pointers is its byte offset there.
        const std::size_t at = static_cast<std::size_t>(span.text.data() - document.Text().data());
        // Clips the span to the copied range. A span at 10 of 20 bytes and a selection from 25 to
        // 40 give 25 to 30, which is substr(15, 5) of the span. A span outside the range has from
        // at or past to and is skipped.
        const std::size_t from = std::max(at, begin);
        const std::size_t to = std::min(at + span.text.size(), end);
        // Doubling and adding a half before the cast rounds the size to the nearest half-point:
        // 8.25 points give 17.
        if (from < to)
            Append(shown,
                   Piece{std::string(span.text.substr(from - at, to - from)), span.fontName,
                         static_cast<int>(span.size * 2 + 0.5)});
    });
    // Stops at the first difference or at the end of the shorter list. Only when both iterators
    // are at their ends are the lists equal; one end alone means the other side has pieces left
    // over.
    const auto [c, d] = std::mismatch(copied.begin(), copied.end(), shown.begin(), shown.end());
    if (c != copied.end() || d != shown.end()) {
        auto describe = [](const std::vector<Piece>& pieces, std::vector<Piece>::const_iterator at) {
            return at == pieces.end() ? std::string("(the end)")
                                      : at->font + " " + std::to_string(at->halfPoints) + " half-points, "
                    + Quoted(QString::fromStdString(at->text.substr(0, 40)));
        };
        Fail("the copied RTF reads back in other fonts or sizes than " + std::string(what) + ": piece "
             + std::to_string(c - copied.begin()) + " is " + describe(copied, c) + ", the document has "
             + describe(shown, d));
    }
}

// The first part holds even while a dialog is open; the second, for atRest, compares the widgets
// with the form and looks at which windows are shown. It returns at the first broken rule, so
// later tests can build on earlier ones.
void WindowWalk::Check(bool atRest)
{
    const Module1& s = state_;
    // Tested first because the loop below uses the count to index DaysInMonth, whose months start
    // at 1.
    if (s.MonthCount < 1 || s.MonthCount > MaxMonths)
        return Fail("MonthCount is " + std::to_string(s.MonthCount));
    for (int m = 1; m <= s.MonthCount; ++m)
        if (s.DaysInMonth[static_cast<std::size_t>(m)] < 1)
            return Fail("month " + std::to_string(m) + " has " + std::to_string(s.DaysInMonth[m]) + " days");
    if (s.CurrentMoon < 0 || s.CurrentMoon > MaxMoons)
        return Fail("CurrentMoon is " + std::to_string(s.CurrentMoon));

    const SetupForm& form = window_->Form();
    const auto& lists = form.Definition().List1;
    for (int i : {DaysPerWeekField, SeasonCountField, MoonCountField}) {
        // The expected length comes from the text the field last acted on, not from what it shows
        // now. A reading of -3 asks for an empty list, and moons are capped at MaxMoons.
        long long count = std::max<int>(0, RoundClamped16(ReadNumber(form.Tag(i))));
        if (i == MoonCountField)
            count = std::min<long long>(count, MaxMoons);
        if (static_cast<long long>(lists[static_cast<std::size_t>(i)].size()) != count)
            return Fail("count field " + std::to_string(i) + " last acted on \"" + form.Tag(i) + "\", its list has "
                        + std::to_string(lists[static_cast<std::size_t>(i)].size()) + " names");
    }
    // Months are not in the loop above; their list is held against the count in the state.
    if (static_cast<long long>(lists[MonthNames].size()) != s.MonthCount)
        return Fail("the month list has " + std::to_string(lists[MonthNames].size()) + " names for "
                    + std::to_string(s.MonthCount) + " months");
    // Only moons that have a name are tested, and the index stays within MaxMoons.
    for (std::size_t k = 1; k <= lists[MoonNames].size() && k <= MaxMoons; ++k)
        if (s.Moons[k].DaysBetweenFull < 1)
            return Fail("moon " + std::to_string(k) + " has " + std::to_string(s.Moons[k].DaysBetweenFull)
                        + " days between full moons");

    if (!atRest)
        return;
    for (int i = 0; i < 4; ++i) {
        auto* list = window_->findChild<QListWidget*>(QStringLiteral("List1_%1").arg(i));
        const auto& names = lists[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(list->count()) != names.size())
            return Fail("list " + std::to_string(i) + " shows " + std::to_string(list->count())
                        + " names, the form has " + std::to_string(names.size()));
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() != QString::fromStdString(names[static_cast<std::size_t>(row)]))
                return Fail("entry " + std::to_string(row) + " of list " + std::to_string(i) + " shows "
                            + Quoted(list->item(row)->text()) + ", the form has "
                            + Quoted(QString::fromStdString(names[static_cast<std::size_t>(row)])));
    }
    // A step that opened a dialog returns only after it has ended, so none may be left by now.
    if (QApplication::activeModalWidget())
        return Fail("a dialog is still open between steps");
    int calendars = 0;
    // The comparison adds 0 or 1. A calendar that is closed but not yet destroyed is not visible
    // and does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        calendars += qobject_cast<frmDisplayCalendar*>(w) && w->isVisible();
    if (calendars > 1)
        return Fail(std::to_string(calendars) + " calendar windows are shown");
    // Something must be on show, or a user would be left with a running program and no window.
    if (calendars == 0 && !window_->isVisible())
        return Fail("no calendar window and no dialog, and the setup window is hidden");
}

void WindowWalk::Run(long steps)
{
    // Counted from the steps already taken, so a second call carries the walk on. One turn of the
    // loop can log several steps, through a dialog or a click followed by typing, and may thus
    // pass the limit.
    limit_ = taken_ + steps;
    while (taken_ < limit_ && !Failed()) {
        if (QWidget* calendar = ShownCalendar())
            CalendarStep(calendar);
        else
            SetupStep();
        QApplication::processEvents();
        // processEvents leaves deferred deletions alone, so they are sent separately; closed
        // windows are then gone before the next one is chosen and checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What a window manager does: the window shown again, or whose dialog closed, becomes the active one.
        QWidget* shown = ShownCalendar();
        if (!shown)
            shown = window_.get();
        // A hidden window cannot become active, so it is passed over here and left for Check to
        // report. Without activation the dialog timer and the focus would depend on the window
        // system.
        if (shown->isVisible() && QApplication::activeWindow() != shown) {
            shown->activateWindow();
            if (!QTest::qWaitForWindowActive(shown))
                Fail(NameOf(shown) + " did not become the active window");
        }
        // Comes last, when queued events have run and the windows have settled.
        Check(true);
    }
}

} // namespace tellurim::test
