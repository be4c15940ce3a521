#include "GuiDriver.h"

#include "core/generator/GenerateCalendar.h"
#include "gui/CalendarFile.h"
#include "gui/CalendarPrinter.h"
#include "gui/CalendarView.h"
#include "gui/RtfMimeData.h"
#include "gui/frmDisplayCalendar.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

const QStringList Weekdays
    = QStringLiteral("Monday Tuesday Wednesday Thursday Friday Saturday Sunday").split(QLatin1Char(' '));

struct PrintCase
{
    const char* what;
    std::vector<std::string> moons;
    int monthLength; // months of this many days fill the year
    int days;
    bool dayOfTheYear;
    bool symbolFont;
    QPageSize::PageSizeId paper;
    const char* yearName;
};

std::ostream& operator<<(std::ostream& out, const PrintCase& c)
{
    return out << c.what;
}

// The definition and shared state of the case's year: months of one length, the week from Monday, four seasons,
// moons of 29 days full on the first day; blank lines between weeks and before months.
struct Year
{
    Module1 state;
    CalendarDefinition definition;

    explicit Year(const PrintCase& c)
    {
        NameLists lists;
        ApplySetupDefaults(state, lists);
        const int months = (c.days + c.monthLength - 1) / c.monthLength;
        state.MonthCount = static_cast<std::int16_t>(months);
        definition.List1[MonthNames].clear();
        for (int m = 1; m <= months; ++m) {
            state.DaysInMonth[m] = static_cast<std::int16_t>(std::min(c.monthLength, c.days - (m - 1) * c.monthLength));
            definition.List1[MonthNames].push_back("Month" + std::to_string(m));
        }
        definition.DaysPerYear = std::to_string(c.days);
        definition.DayOfTheYear = c.dayOfTheYear;
        definition.ckb_moon_phases = c.symbolFont;
        definition.BlankBeforeMonth = true;
        definition.BlankBetweenWeeks = true;
        definition.Text6 = c.yearName;
        definition.EnterNumbers[MoonCountField] = std::to_string(c.moons.size());
        definition.List1[MoonNames] = c.moons;
        for (std::size_t i = 1; i <= c.moons.size(); ++i) {
            state.Moons[i].DaysBetweenFull = static_cast<std::int16_t>(20 + i);
            state.Moons[i].FullMonth = 1;
            state.Moons[i].FullDay = static_cast<std::int16_t>(i);
        }
    }
};

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads a PDF back with poppler's tools and checks what a reader of the printed calendar needs: the header row on
// every page, every day line whole on one line with its weekday, no page ending with a month's name, "page N of M"
// at the foot of every page and the moon font embedded.
void CheckPdf(const QString& pdf, const PrintCase& c)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(c.paper == QPageSize::Letter ? QLatin1String("(letter)") : QLatin1String("(A4)")))
        << info.toStdString();

    const QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'));
    ASSERT_GT(pages.size(), 1);
    const qsizetype pageCount = pages.size() - 1; // the text ends with a form feed
    // A day line: its numbers, one moon for each moon (the font's letters), its weekday.
    QString moon = QStringLiteral("\\s+[0CGJ@QTX]");
    const QRegularExpression dayLine(QStringLiteral("^\\s*(\\d+)%1%2\\s+(%3)(\\s|$)")
                                         .arg(c.dayOfTheYear ? QStringLiteral("\\s+\\d+") : QString(),
                                              moon.repeated(static_cast<qsizetype>(c.moons.size())),
                                              Weekdays.join(QLatin1Char('|'))));
    QStringList headerNames;
    for (const std::string& name : CalendarColumns{c.yearName, c.moons, c.dayOfTheYear, c.symbolFont}.HeaderNames())
        headerNames << QString::fromStdString(name);

    int days = 0;
    int expectedDay = 1;
    for (qsizetype p = 0; p < pageCount; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        QStringList lines = pages[p].split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        ASSERT_GE(lines.size(), 3);
        // The footer.
        const QString footer = lines.takeLast();
        EXPECT_TRUE(footer.trimmed().endsWith(QStringLiteral("page %1 of %2").arg(p + 1).arg(pageCount)))
            << footer.toStdString();
        if (*c.yearName) {
            EXPECT_TRUE(footer.contains(QLatin1String(c.yearName))) << footer.toStdString();
        }
        // The header row: every name, the moons in their order; it ends with "Notes", the last column.
        QString header;
        while (!lines.isEmpty() && !header.contains(QLatin1String("Notes")))
            header += lines.takeFirst() + QLatin1Char(' ');
        auto word = [&](const QString& w) {
            return header.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(w))));
        };
        for (const QString& name : headerNames)
            for (const QString& w : name.split(QLatin1Char(' ')))
                EXPECT_GE(word(w), 0) << "no " << w.toStdString() << " in " << header.toStdString();
        qsizetype previous = -1;
        for (const std::string& name : c.moons) {
            EXPECT_GT(word(QString::fromStdString(name)), previous) << name << " out of order";
            previous = word(QString::fromStdString(name));
        }
        // The day lines, whole and in order; the last line is no month's name.
        for (const QString& line : lines) {
            const auto match = dayLine.match(line);
            if (match.hasMatch()) {
                if (c.dayOfTheYear) { // the day of the year counts on from page to page
                    EXPECT_EQ(match.captured(1).toInt(), expectedDay++) << line.toStdString();
                }
                ++days;
            }
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\s*Month\\d+\\s*$")).match(lines.back()).hasMatch())
            << "the page ends with " << lines.back().toStdString();
    }
    EXPECT_EQ(days, c.days);

    // The moons are drawn with the program's "Moon Phases" font, embedded.
    const QString fonts = Run(QStringLiteral("pdffonts"), {pdf});
    const QRegularExpression moonFont(QStringLiteral("^\\S*Moon\\S*.*\\byes\\b"), QRegularExpression::MultilineOption);
    EXPECT_TRUE(moonFont.match(fonts).hasMatch()) << fonts.toStdString();
}

class CalendarPdf : public ::testing::TestWithParam<PrintCase>
{ };

} // namespace

TEST_P(CalendarPdf, PagesMadeForACalendar)
{
    const PrintCase& c = GetParam();
    Year year(c);
    frmDisplayCalendar calendar(year.state, year.definition, nullptr, [](int) {});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("calendar.pdf"));
    {
        QPdfWriter writer(pdf);
        QPageLayout layout = CalendarPrinter::DefaultPageLayout(calendar.Document());
        layout.setPageSize(QPageSize(c.paper));
        writer.setPageLayout(layout);
        ASSERT_TRUE(CalendarPrinter(calendar.Document(), CalendarColumnsOf(year.definition)).Print(writer));
    }
    CheckPdf(pdf, c);
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, CalendarPdf,
    ::testing::Values(
        PrintCase{"no moons, 28-day months, A4", {}, 28, 364, false, false, QPageSize::A4, ""},
        PrintCase{"three moons, 120-day months, Letter",
                  {"Luna", "Phobos", "Deimos"},
                  120,
                  360,
                  true,
                  true,
                  QPageSize::Letter,
                  "Year of the Owl"},
        PrintCase{"ten moons, 28-day months, Letter",
                  {"Io", "Europa", "Ganymede", "Callisto", "Titan", "Rhea", "Iapetus", "Dione", "Tethys", "Enceladus"},
                  28,
                  364,
                  false,
                  false,
                  QPageSize::Letter,
                  ""},
        PrintCase{"ten moons, 120-day months, every option, A4",
                  {"Io", "Europa", "Ganymede", "Callisto", "Titan", "Rhea", "Iapetus", "Dione", "Tethys", "Enceladus"},
                  120,
                  480,
                  true,
                  true,
                  QPageSize::A4,
                  "Long Year"}));

namespace {

// A calendar window with three named moons.
struct CalendarWindow : ::testing::Test
{
    PrintCase year{"three moons", {"Luna", "Phobos", "Deimos"}, 30, 360, false, true, QPageSize::A4, "Year 1"};
    Year data{year};
    frmDisplayCalendar calendar{data.state, data.definition, nullptr, [](int) {}};
    QTemporaryDir dir;

    void SetUp() override
    {
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
    }

    // Presses `keys` in the window and answers the save dialog with `name` and the kind `filter` (none: as it is).
    void SaveThroughDialog(QKeySequence keys, const QString& name, const QString& filter = {})
    {
        ModalAnswerer answerer([&](QWidget* modal) {
            if (qobject_cast<QProgressDialog*>(modal))
                return; // a loaded machine's export shows its progress after the file dialog: nothing to answer
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            auto* nameField = Find<QLineEdit>(dialog, "fileNameEdit");
            nameField->selectAll();
            QTest::keyClicks(nameField, dir.filePath(name));
            QTest::keyClick(nameField, Qt::Key_Return);
        });
        // A window's keys act in the active window: after a dialog the calendar window is active again.
        calendar.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
        QTest::keySequence(&calendar, keys);
    }

    QByteArray Read(const QString& name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

// Export as PDF and Save As, from the keyboard through the file dialog: each kind written whole, with its ending.
TEST_F(CalendarWindow, ExportsAndSavesByTheChosenKind)
{
    SaveThroughDialog(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), QStringLiteral("exported"));
    CheckPdf(dir.filePath(QStringLiteral("exported.pdf")), year);

    SaveThroughDialog(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("page"),
                      CalendarFile::Filters().at(int(CalendarFile::Type::Html)));
    const QString html = QString::fromUtf8(Read(QStringLiteral("page.html")));
    EXPECT_TRUE(html.contains(QLatin1String("<th>Luna</th><th>Phobos</th><th>Deimos</th>")));

    SaveThroughDialog(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("notes.txt"));
    EXPECT_TRUE(QString::fromUtf8(Read(QStringLiteral("notes.txt"))).startsWith(QLatin1String("Year 1\n")));

    SaveThroughDialog(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("letter"),
                      CalendarFile::Filters().at(int(CalendarFile::Type::Rtf)));
    const QByteArray rtf = Read(QStringLiteral("letter.rtf"));
    EXPECT_TRUE(rtf.contains("\\paperw")) << "the page set-up";
    EXPECT_EQ(rtf, CalendarFile::RtfWithPageSetup(calendar.Document())) << "written whole, as Copy gives it";
}

// Stopped on its way (Cancel in the progress dialog), a PDF leaves no file, and a file already there stays as it was.
TEST_F(CalendarWindow, StoppedWritingLeavesNoHalfWrittenFile)
{
    const CalendarColumns columns = CalendarColumnsOf(data.definition);
    auto stopAtPage2 = [](int done, int) { return done < 1; };
    QString error;
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    EXPECT_FALSE(
        CalendarFile::Write(fresh, CalendarFile::Type::Pdf, calendar.Document(), columns, stopAtPage2, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier calendar");
    }
    EXPECT_FALSE(CalendarFile::Write(kept, CalendarFile::Type::Pdf, calendar.Document(), columns, stopAtPage2, &error));
    EXPECT_EQ(Read(QStringLiteral("kept.pdf")), QByteArray("an earlier calendar"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

// The view's own copy of everything (Ctrl+A, Ctrl+C) carries an HTML table under a header row naming the moons and
// plain text with tabs and Unicode moons, beside its RTF.
TEST_F(CalendarWindow, ViewCopyAddsHtmlTableAndUnicodeMoons)
{
    auto* view = Find<CalendarView>(&calendar, "Calendar");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(RtfMimeData::RtfMimeTypes().front()));
    const QString html = copied->html();
    EXPECT_TRUE(html.contains(QLatin1String("<thead><tr><th>Day</th><th>Luna</th><th>Phobos</th><th>Deimos</th>"
                                            "<th>Weekday</th><th>Notes</th></tr></thead>")));
    EXPECT_EQ(html.count(QLatin1String("<tr><td>")), 360);
    const QStringList lines = copied->text().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Year 1"));
    // The key: from new moon (U+1F311) through full moon (U+1F315) to new moon again.
    EXPECT_EQ(lines[2],
              QString::fromUtf8("\xF0\x9F\x8C\x91 \xF0\x9F\x8C\x92 \xF0\x9F\x8C\x93 \xF0\x9F\x8C\x94 "
                                "\xF0\x9F\x8C\x95 \xF0\x9F\x8C\x96 \xF0\x9F\x8C\x97 \xF0\x9F\x8C\x98 "
                                "\xF0\x9F\x8C\x91"));
    const QStringList day1 = lines[5].split(QLatin1Char('\t'));
    ASSERT_EQ(day1.size(), 6) << lines[5].toStdString();
    for (int moon = 1; moon <= 3; ++moon) {
        const uint moonCharacter = day1[moon].toUcs4().value(0);
        EXPECT_TRUE(moonCharacter >= 0x1F311 && moonCharacter <= 0x1F318) << day1[moon].toStdString();
    }
    EXPECT_EQ(day1[4], QStringLiteral("Monday"));

    // The window's ways out are in the view's context menu too.
    EXPECT_TRUE(view->actions().contains(calendar.PrintAction()));
    EXPECT_TRUE(view->actions().contains(calendar.ExportPdfAction()));
    EXPECT_TRUE(view->actions().contains(calendar.SaveAsAction()));
}

// Exporting the largest year (32766 days, 10 moons, every option) shows its progress; Cancel there leaves no file.
TEST(LargestYear, ExportShowsProgressAndCancelLeavesNoFile)
{
    std::vector<std::string> moons;
    for (int i = 1; i <= 10; ++i)
        moons.push_back("Moon " + std::to_string(i));
    const PrintCase largest{"largest", moons, 1311, 32766, true, true, QPageSize::A4, "The Long Count"};
    Year year(largest);
    frmDisplayCalendar calendar(year.state, year.definition, nullptr, [](int) {});
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
    QTemporaryDir dir;
    bool progressShown = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* nameField = Find<QLineEdit>(dialog, "fileNameEdit");
            nameField->selectAll();
            QTest::keyClicks(nameField, dir.filePath(QStringLiteral("largest.pdf")));
            QTest::keyClick(nameField, Qt::Key_Return);
        } else if (modal->inherits("QProgressDialog")) {
            progressShown = true;
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("Cancel"))
                    Click(button);
        }
    });
    QTest::keySequence(&calendar, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// Print… opens the print dialog, on the page set-up's paper; closing it prints nothing.
TEST_F(CalendarWindow, PrintOpensThePrintDialog)
{
    QString title;
    ModalAnswerer answerer([&](QWidget* modal) {
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keySequence(&calendar, QKeySequence::Print);
    EXPECT_EQ(title, QStringLiteral("Print"));
}

// The kind a name ends in, else the kind chosen; a name gets its kind's ending unless it has it already.
TEST(CalendarFile, KindsAndEndingsOfNames)
{
    const QStringList& filters = CalendarFile::Filters();
    EXPECT_EQ(CalendarFile::TypeOf(filters[3], QStringLiteral("year.HTM")), CalendarFile::Type::Html);
    EXPECT_EQ(CalendarFile::TypeOf(filters[1], QStringLiteral("year")), CalendarFile::Type::Pdf);
    EXPECT_EQ(CalendarFile::TypeOf(QString(), QStringLiteral("Year 1.5")), CalendarFile::Type::Rtf);
    const struct
    {
        const char* name;
        CalendarFile::Type type;
        const char* saved;
    } cases[] = {
        {"year.rtf", CalendarFile::Type::Rtf, "year.rtf"},     {"year.htm", CalendarFile::Type::Html, "year.htm"},
        {"year", CalendarFile::Type::Text, "year.txt"},        {"year.rtf", CalendarFile::Type::Pdf, "year.rtf.pdf"},
        {"Year 1.5", CalendarFile::Type::Rtf, "Year 1.5.rtf"}, {"Year 1.5", CalendarFile::Type::Html, "Year 1.5.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarFile::WithSuffix(QString::fromUtf8(c.name), c.type).toStdString(), c.saved) << c.name;
}
