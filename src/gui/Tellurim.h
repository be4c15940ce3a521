#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "core/rules/SetupForm.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;

namespace tellurim {

class FieldEdit;
class HintLine;
class frmText;

// The setup window: the fields, options and name lists that define the year, and Generate. It owns a
// SetupForm and only copies texts between its controls and that form.
class Tellurim : public QWidget
{
    Q_OBJECT

public:
    explicit Tellurim(Module1& state, QWidget* parent = nullptr);
    ~Tellurim() override;

    // The year as the window's controls hold it now.
    CalendarDefinition Definition() const;
    const SetupForm& Form() const { return form_; }

    // The hidden text of count field i: the text it last acted on.
    const std::string& Tag(int i) const { return form_.Tag(i); }

    // The one-line hint that tells why an entry was refused; empty when there is nothing to say.
    QString Hint() const;

    // Opens the year file at `path` in place of the window's year, in one step and without Generate; a file that
    // cannot be opened is named in a message with what is wrong, and the window stays as it was.
    bool OpenFile(const QString& path);
    // The year file the window's year came from or was last saved to; empty when it never was.
    const QString& FilePath() const { return filePath_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildLabels();
    void SetTabOrder();
    void Wire();

    // Copies the fields and check boxes into the form, runs `operation` on it, and shows the result.
    void Act(const std::function<void(SetupForm&)>& operation);
    // The fields' texts and the check boxes' states into a definition.
    void CopyControls(CalendarDefinition& definition) const;
    void ShowForm();

    void Rename(int list);
    // The list's current row, or else its selected one (a list without the focus has no current row); -1 for none.
    static int ListRow(const QListWidget* list);
    void GenerateClick();

    // The File menu above the controls.
    void BuildMenu();
    void OpenClick();
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString& path);
    // Before the year is closed or replaced: asks whether to save changes made since it was opened or saved;
    // false when the user cancels (or saving fails).
    bool MayLeaveYear();
    // The title names the year's file and marks unsaved changes.
    void ShowFileState();

    FieldEdit* Field(SetupField field) const { return fields_[static_cast<std::size_t>(field)]; }
    FieldEdit* NewField(SetupField field, const char* name, QRect place);
    QPushButton* NewSpinButton(const char* name, const char* caption, int left, int top);

    SetupForm form_;
    // The list revisions the list widgets show; none before the window first shows its form.
    std::array<std::optional<unsigned>, 4> shownListRevisions_{};

    // The text fields, indexed by SetupField; the named members below point into it.
    std::array<FieldEdit*, 9> fields_{};
    FieldEdit* DaysPerYear = nullptr;
    std::array<FieldEdit*, 4> EnterNumbers{}; // days per week, days per month, seasons, moons
    FieldEdit* Text6 = nullptr; // the name of the year
    FieldEdit* FirstWeekDay = nullptr;
    FieldEdit* SeasonMonth = nullptr; // the month on which the first season begins
    FieldEdit* SeasonDay = nullptr; // its day
    QPushButton* FirstWeekDayUp = nullptr;
    QPushButton* FirstWeekDayDown = nullptr;
    QPushButton* SeasonMonthUp = nullptr;
    QPushButton* SeasonMonthDown = nullptr;
    QPushButton* SeasonDayUp = nullptr;
    QPushButton* SeasonDayDown = nullptr;
    std::array<QListWidget*, 4> List1{}; // day, month, season and moon names
    QCheckBox* BlankBetweenWeeks = nullptr;
    QCheckBox* BlankBeforeMonth = nullptr;
    QCheckBox* DayOfTheYear = nullptr;
    QCheckBox* ckb_moon_phases = nullptr; // "Use Moon Phases Font"
    QPushButton* cbGenerate = nullptr;
    QPushButton* CompleteDaysPerMonth = nullptr; // hidden; completes the month lengths as leaving the field does
    std::array<QLabel*, 13> Label1{}; // the captions of the fields
    HintLine* hint_ = nullptr;
    QPointer<frmText> nameDialog_;

    QMenuBar* menuBar_ = nullptr;
    QString filePath_;
    // The year as it was opened or last saved, to tell unsaved changes.
    SetupContents savedContents_;
};

} // namespace tellurim
