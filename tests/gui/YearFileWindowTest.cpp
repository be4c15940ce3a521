/*
 * Drives the setup window with real key, mouse and drop events to check that a year can be saved
 * to a file, opened again, and refused or kept when something fails. Fields fill the form,
 * WriteYearFile turns the form's contents into text, and the window writes or reads that text in a
 * temporary folder; the tests compare contents, title and modified mark afterwards. Where a step
 * opens a modal dialog, a ModalAnswerer must exist before that step, since the dialog has to be
 * answered before the next line can check the result.
 */
#include "GuiDriver.h"

#include "gui/Tellurim.h"
#include "gui/WindowLook.h"

#include "core/file/YearFile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// Qt uses [*] as the place for the modified mark, and windowTitle() returns it unreplaced. A
// comparison with this text therefore holds whether or not the year is changed, which is why
// isWindowModified() is tested separately.
const QString Title = QStringLiteral("[*] \u2014 Tellurim Calculator");

// A file that cannot be opened reads as empty, so a save that wrote nothing shows up as a mismatch
// with the expected text.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this helper only; the calling test runs on with the failure
    // recorded. The QFile destructor flushes and closes, so the bytes are on disk when the helper
    // returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Types a path into Qt's own file dialog and presses Enter, as a user does.
void AnswerFileDialog(QWidget* modal, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "a file dialog, not " << modal->metaObject()->className();
    // This is the object name of the line edit inside Qt's widget-based dialog; a native dialog
    // has no such child.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Selects the suggested name first, so that the typed path replaces it and is not added to it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

// Presses the button of a message box that carries `role`'s standard button.
void Press(QWidget* modal, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "a message box, not " << modal->metaObject()->className();
    // button() gives null when the box does not offer that answer, so the test fails here before
    // Click gets a null pointer.
    ASSERT_NE(box->button(button), nullptr);
    Click(box->button(button));
}

// googletest builds a new fixture for each test, so each gets its own empty folder, deleted with
// the fixture, and file names may repeat between tests.
struct YearFileWindow : SetupWindowFixture
{
    QTemporaryDir folder;
    QString Path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    // Renames the year and gives it three weekdays, through the fields.
    void ChangeTheYear(const QString& name)
    {
        TypeInto(Field("Text6"), name);
        TypeInto(Field("EnterNumbers0"), QStringLiteral("3"));
        // Tab leaves the field as a user would after typing. The open test later relies on the
        // result: three entries in List1_0.
        QTest::keyClick(Field("EnterNumbers0"), Qt::Key_Tab);
    }

    // The window's year as a file would keep it.
    std::string Kept() const { return WriteYearFile(window.Form().Contents()); }
};

} // namespace

TEST_F(YearFileWindow, MenuBarAboveTheControlsWhichKeepTheirPlaces)
{
    auto* bar = Find<QMenuBar>(&window, "menuBar");
    // The bar's height is measured, not fixed, because it depends on style and font. The window
    // must grow by exactly this much and the controls move down by it: a field laid out 90 twips
    // from the top is expected at that distance plus the height.
    const int height = bar->height();
    EXPECT_GT(height, 0);
    EXPECT_EQ(window.size(), QSize(look::Twips(8400), look::Twips(7305) + height));
    EXPECT_EQ(Field("DaysPerYear")->geometry(), look::TwipsRect(2070, 90, 735, 330).translated(0, height));
    EXPECT_EQ(Find(&window, "cbGenerate")->geometry(), look::TwipsRect(60, 6780, 1995, 420).translated(0, height));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tellurim Calculator")) << "no file, no file name";

    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
    QStringList captions;
    // Joins caption and shortcut, giving for example "&Save Ctrl+S". An extra action, a separator
    // included, would add an entry and break the comparison, so new menu items must be added to
    // the list below.
    for (QAction* action : menu->actions())
        captions << action->text() + QLatin1Char(' ') + action->shortcut().toString();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("&Open\u2026 Ctrl+O"), QStringLiteral("&Save Ctrl+S"),
                           QStringLiteral("Save &As\u2026 Ctrl+Shift+S")}));
    QTest::keyClick(menu, Qt::Key_Escape);
}

TEST_F(YearFileWindow, CtrlSSavesAndCtrlOOpensThroughTheFileDialog)
{
    ChangeTheYear(QStringLiteral("Owl Year"));
    const QString path = Path("owl.tellurim");
    {
        // The answerer lives only in this block. The second save further down must open no dialog,
        // and none is there to answer one.
        ModalAnswerer answer([&](QWidget* modal) { AnswerFileDialog(modal, path); });
        QTest::keyClick(Field("EnterNumbers3"), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(answer.Titles().size(), 1u);
    }
    window.activateWindow(); // offscreen, a closed dialog gives the activation back to no window
    // Key shortcuts reach only the active window, so the later Ctrl+S needs this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(ReadAll(path).toStdString(), Kept());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("owl.tellurim") + Title);
    EXPECT_FALSE(window.isWindowModified());
    TypeInto(Field("Text6"), QStringLiteral("Owl Year 2"));
    EXPECT_TRUE(window.isWindowModified()) << "typing marks the year changed";
    // The mark has to follow a comparison with the saved contents; a flag set on each edit would
    // still be on after the old name is typed back.
    TypeInto(Field("Text6"), QStringLiteral("Owl Year"));
    EXPECT_FALSE(window.isWindowModified()) << "typing back what was saved clears the mark";
    Click(Find<QCheckBox>(&window, "DayOfTheYear"));
    EXPECT_TRUE(window.isWindowModified()) << "a check box marks the year changed";
    QTest::keyClick(Field("Text6"), Qt::Key_S, Qt::ControlModifier); // Save writes to the same file, no dialog
    EXPECT_FALSE(window.isWindowModified());

    // A second window with its own state shares nothing with the first but the file. The check box
    // was ticked after the first save, so finding it ticked here also proves that the second
    // Ctrl+S reached the disk.
    Module1 otherState;
    Tellurim other(otherState);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    {
        ModalAnswerer answer([&](QWidget* modal) { AnswerFileDialog(modal, path); });
        QTest::keyClick(&other, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(answer.Titles().size(), 1u);
    }
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(other.Form().Contents() == window.Form().Contents());
    EXPECT_EQ(TextOf(&other, "Text6"), QStringLiteral("Owl Year"));
    EXPECT_TRUE(Find<QCheckBox>(&other, "DayOfTheYear")->isChecked());
    EXPECT_EQ(Items(Find<QListWidget>(&other, "List1_0")).size(), 3);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("owl.tellurim") + Title);
    EXPECT_FALSE(other.isWindowModified());
}

// Closing a year that came from a file and has changed asks; each answer does what it says.
TEST_F(YearFileWindow, CloseAsksAboutUnsavedChanges)
{
    // Each row gives the button pressed, whether close() succeeds, and whether the file's bytes
    // change.
    const struct
    {
        QMessageBox::StandardButton answer;
        bool closes;
        bool saved;
    } cases[]
        = {{QMessageBox::Save, true, true}, {QMessageBox::Discard, true, false}, {QMessageBox::Cancel, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Module1 state2;
        Tellurim setup(state2);
        const QString path = Path("close.tellurim");
        // All rounds use the same path, and the Save round changes the file, so each round writes
        // a fresh one first.
        WriteAll(path, QByteArray::fromStdString(WriteYearFile(setup.Form().Contents())));
        setup.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));
        ASSERT_TRUE(setup.OpenFile(path));
        // Taken after opening and before the edit, so that only the answer to the question can
        // make the bytes differ.
        const QByteArray before = ReadAll(path);
        TypeInto(Find<QLineEdit>(&setup, "Text6"), QStringLiteral("Changed"));
        ModalAnswerer answer([&](QWidget* modal) { Press(modal, c.answer); });
        EXPECT_EQ(setup.close(), c.closes);
        EXPECT_EQ(answer.Titles().size(), 1u);
        EXPECT_EQ(ReadAll(path) != before, c.saved);
        EXPECT_EQ(setup.isVisible(), !c.closes);
    }
}

TEST_F(YearFileWindow, NeverSavedClosesWithoutAQuestion)
{
    ChangeTheYear(QStringLiteral("Never Kept"));
    // Closes a dialog should one appear, so that a wrong question ends in a failed check and not
    // in a test that waits; the titles then show that it was asked.
    ModalAnswerer answer([](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(answer.Titles().empty());
}

TEST_F(YearFileWindow, DroppedFileOpens)
{
    Module1 keptState;
    // A form without a window supplies the file, so the dropped year differs from the open one by
    // its name.
    SetupForm kept(keptState);
    kept.Text(SetupField::YearName) = "Dropped";
    const QString path = Path("dropped.tellurim");
    WriteAll(path, QByteArray::fromStdString(WriteYearFile(kept.Contents())));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = window.rect().center();
    // Sent straight to the window, without a real drag, so the test itself must keep the order of
    // enter before drop. The events hold only a pointer to the data, which has to outlive both.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(TextOf(&window, "Text6"), QStringLiteral("Dropped"));
    EXPECT_EQ(window.FilePath(), QFileInfo(path).absoluteFilePath());
}

// A bad file changes nothing and says what is wrong, naming the file and the field or place.
TEST_F(YearFileWindow, BadFilesAreRefusedAndChangeNothing)
{
    ChangeTheYear(QStringLiteral("Before"));
    const std::string good = WriteYearFile(window.Form().Contents());
    // Makes a bad file from the good one by replacing the first match, so that each case has a
    // single fault and is refused for that reason. If WriteYearFile changes its spelling or
    // spacing, the expectation names the text no longer found.
    const auto with = [&](const char* from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, std::string(from).size(), to);
    };
    // Builds ["d","d",...] with 100000 entries, about 400 KB: well past the 32763 names that fit,
    // yet far below the file size limit, so the count is what gets refused.
    std::string manyNames = "[";
    for (int i = 0; i < 100000; ++i)
        manyNames += i ? ",\"d\"" : "\"d\"";
    manyNames += "]";
    const struct
    {
        const char* name;
        std::string text;
        const char* gist;
    } cases[] = {
        {"not-json.tellurim", "Days: 360\n", "line 1, column 1: this is not JSON"},
        {"truncated.tellurim", good.substr(0, good.size() / 2), "this is not JSON"},
        {"other.tellurim", "{\"format\": \"something else\", \"version\": 1}", "not a year of the Tellurim Calculator"},
        {"newer.tellurim", with("\"version\": 1", "\"version\": 2"), "newer Tellurim Calculator (format version 2"},
        {"wrong-type.tellurim", with("\"blankLineBetweenWeeks\": false", "\"blankLineBetweenWeeks\": \"no\""),
         "\"blankLineBetweenWeeks\" must be true or false"},
        {"not-utf8.tellurim", with("Before", "Bef\xff"), "line 12, column 21 is not UTF-8"},
        {"long-name.tellurim", with("\"Monday\"", "\"" + std::string(10000, 'x') + "\""),
         "\"dayNames entry 1\" has 10000 characters; a name has at most 40"},
        {"many-names.tellurim", with("\"keptAside\": {", "\"keptAside\": {\"seasonNames\": " + manyNames + ","),
         "\"keptAside.seasonNames\" holds 100000 names; at most 32763 fit"},
        {"eleven-moons.tellurim", with("\"moons\": \"1\"", "\"moons\": \"11\""), "\"moons\" calls for 11 moons"},
        {"table.tellurim", with("\"daysPerMonth\": \"30\"", "\"daysPerMonth\": \"31\""),
         "\"monthLengths\" do not agree with Days Per Month"},
        {"unclosed.tellurim", "{\"format\": \"" + std::string(1 << 20, 'a'), "this is not JSON"},
    };
    // The window is never reset between cases, so this one snapshot serves them all and a change
    // let through by one case fails the following ones too.
    const SetupContents before = window.Form().Contents();
    const QString title = window.windowTitle();
    const auto expectRefused = [&](const QString& path, const std::string& gist) {
        QString message;
        ModalAnswerer answer([&](QWidget* modal) {
            message = qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text() : QString();
            Press(modal, QMessageBox::Ok);
        });
        EXPECT_FALSE(window.OpenFile(path));
        EXPECT_TRUE(
            message.startsWith(QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1String("\" cannot be opened: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromStdString(gist))) << message.toStdString();
        // The inputs include a name of 10000 characters and a string of 1048576, so a message
        // quoting either whole would exceed this limit.
        EXPECT_LT(message.size(), 400) << "a message to read, not the file again";
        EXPECT_TRUE(window.Form().Contents() == before);
        EXPECT_EQ(TextOf(&window, "Text6"), QStringLiteral("Before"));
        EXPECT_EQ(window.windowTitle(), title);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path(c.name), QByteArray::fromStdString(c.text));
        expectRefused(Path(c.name), c.gist);
    }
    {
        SCOPED_TRACE("50 MB");
        QFile big(Path("big.tellurim"));
        // resize() extends the file without the test holding 50 MB in memory. The message must
        // speak of the length, although the contents are not JSON either.
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(50 << 20));
        big.close();
        expectRefused(Path("big.tellurim"), "longer than 32 MB");
    }
    {
        SCOPED_TRACE("missing");
        expectRefused(Path("missing.tellurim"), "there is no such file");
    }
    {
        SCOPED_TRACE("folder");
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.tellurim")));
        expectRefused(Path("folder.tellurim"), "it is a folder");
    }
    {
        SCOPED_TRACE("pipe"); // opening a pipe that nobody writes to would wait for ever
        // Mode 0600 lets the owner read the pipe, so that its kind and not its permissions is the
        // reason for the refusal.
        ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.tellurim")).constData(), 0600), 0);
        expectRefused(Path("pipe.tellurim"), "it is not a file but a pipe or a device");
    }
    if (geteuid() != 0) { // the superuser reads every file
        SCOPED_TRACE("no read permission");
        WriteAll(Path("locked.tellurim"), QByteArray::fromStdString(good));
        // Leaves write permission only. The folder can still be cleaned up, since deleting a file
        // depends on the folder's permissions.
        QFile::setPermissions(Path("locked.tellurim"), QFileDevice::WriteOwner);
        expectRefused(Path("locked.tellurim"), "it cannot be read (Permission denied)");
    }
}

// A save that fails says so and keeps the changes marked; the older file stays whole.
TEST_F(YearFileWindow, FailedSaveSaysSoAndKeepsTheMark)
{
    // Separate from the fixture's folder, because this one is removed during the test.
    QTemporaryDir gone;
    const QString path = gone.filePath(QStringLiteral("year.tellurim"));
    WriteAll(path, QByteArray::fromStdString(Kept()));
    // Opening gives the window a path, so the later Ctrl+S saves there without a file dialog.
    ASSERT_TRUE(window.OpenFile(path));
    TypeInto(Field("Text6"), QStringLiteral("Unsaved"));
    ASSERT_TRUE(window.isWindowModified());
    // With its folder gone the file cannot be written, even by the superuser, whom a permission
    // change would not stop.
    ASSERT_TRUE(gone.remove());
    QString message;
    ModalAnswerer answer([&](QWidget* modal) {
        message = qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text() : QString();
        Press(modal, QMessageBox::Ok);
    });
    QTest::keyClick(Field("Text6"), Qt::Key_S, Qt::ControlModifier);
    // The message stays empty if no dialog came, so this also fails when the save error goes
    // unreported.
    EXPECT_TRUE(message.startsWith(QStringLiteral("\u201Cyear.tellurim\u201D could not be saved")))
        << message.toStdString();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("year.tellurim") + Title);
}
