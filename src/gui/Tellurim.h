#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tellurim {

class FieldEdit;
class frmText;

// The setup window: the fields, options and name lists that define the year, and Generate.
class Tellurim : public QWidget
{
    Q_OBJECT

public:
    explicit Tellurim(Module1& state, QWidget* parent = nullptr);
    ~Tellurim() override;

    // The year as the window's controls hold it now.
    CalendarDefinition Definition() const;

    // The hidden text of count field i: the text it last acted on.
    const std::string& Tag(int i) const { return tags_[static_cast<std::size_t>(i)]; }

    // The one-line hint that tells why an entry was refused; empty when there is nothing to say.
    QString Hint() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildControls();
    void SetTabOrder();

    void CountFieldLostFocus(int index);
    void CompleteDaysPerMonthClick();
    void FirstWeekDayLostFocus();
    void Rename(int list);
    void GenerateClick();

    void ShowHint(const std::string& why);
    void SetList(int list, const std::vector<std::string>& names);
    FieldEdit* NewField(const char* name, const char* text, QRect place);
    QPushButton* NewSpinButton(const char* name, const char* caption, int left, int top);

    Module1& state_;
    std::array<std::string, 4> tags_{"7", "30", "4", "1"};

    FieldEdit* DaysPerYear = nullptr;
    std::array<FieldEdit*, 4> EnterNumbers{};
    FieldEdit* Text6 = nullptr;
    FieldEdit* FirstWeekDay = nullptr;
    FieldEdit* SeasonMonth = nullptr;
    FieldEdit* SeasonDay = nullptr;
    QPushButton* FirstWeekDayUp = nullptr;
    QPushButton* FirstWeekDayDown = nullptr;
    QPushButton* SeasonMonthUp = nullptr;
    QPushButton* SeasonMonthDown = nullptr;
    QPushButton* SeasonDayUp = nullptr;
    QPushButton* SeasonDayDown = nullptr;
    std::array<QListWidget*, 4> List1{};
    QCheckBox* BlankBetweenWeeks = nullptr;
    QCheckBox* BlankBeforeMonth = nullptr;
    QCheckBox* DayOfTheYear = nullptr;
    QCheckBox* ckb_moon_phases = nullptr;
    QPushButton* cbGenerate = nullptr;
    QPushButton* CompleteDaysPerMonth = nullptr;
    std::array<QLabel*, 13> Label1{};
    QLabel* hint_ = nullptr;
    QPointer<frmText> nameDialog_;
};

} // namespace tellurim
