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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void GenerateClick();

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
};

} // namespace tellurim
