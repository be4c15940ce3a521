#pragma once

#include "core/model/Module1.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tellurim {

class FieldEdit;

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void OKClick();
    QPushButton* NewButton(const char* name, const char* caption, QRect place);

    Module1& state_;
    std::string daysPerYear_;
    FieldEdit* DrawText = nullptr;
    FieldEdit* SeasonMonth = nullptr;
    FieldEdit* SeasonDay = nullptr;
    QPushButton* SeasonMonthUp = nullptr;
    QPushButton* SeasonMonthDown = nullptr;
    QPushButton* SeasonDayUp = nullptr;
    QPushButton* SeasonDayDown = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace tellurim
