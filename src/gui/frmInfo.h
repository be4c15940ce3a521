#pragma once

#include "core/model/Module1.h"
#include "core/rules/MoonDataForm.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace tellurim {

class FieldEdit;
class HintLine;

// The moon data dialog: the days between full moons and the first full moon of moon CurrentMoon. Aye
// stores the fields into the record; Nay and the close box store nothing.
class frmInfo : public QDialog
{
    Q_OBJECT

public:
    // `daysPerYear` is the text of the setup window's days-per-year field, the ceiling of the cycle.
    frmInfo(Module1& state, std::string daysPerYear, QWidget* parent);

    // The moon prompt: shows the dialog for `moon` modally and returns when the user has finished.
    static void Prompt(Module1& state, const std::string& daysPerYear, QWidget* parent);

    // What the hint line under the buttons says now: what a rule changed or what became of a paste.
    QString Hint() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void OKClick();
    QPushButton* NewButton(const char* name, const char* caption, QRect place);

    // Copies the fields into the form, runs `operation` on it, and shows the fields as the form holds them.
    void Act(const std::function<void(MoonDataForm&)>& operation);
    void CopyFields();
    void ShowFields();

    MoonDataForm form_;
    FieldEdit* DrawText = nullptr; // the days between full moons
    FieldEdit* SeasonMonth = nullptr; // the month of the first full moon
    FieldEdit* SeasonDay = nullptr; // its day
    QPushButton* SeasonMonthUp = nullptr;
    QPushButton* SeasonMonthDown = nullptr;
    QPushButton* SeasonDayUp = nullptr;
    QPushButton* SeasonDayDown = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    // Under the buttons while it has something to say; the dialog grows to hold it.
    HintLine* hint_ = nullptr;
    int heightWithoutHint_ = 0;
};

} // namespace tellurim
