#pragma once

#include "core/model/Module1.h"

#include <QDialog>

class QLineEdit;
class QString;
class QPushButton;

namespace tellurim {

// The name entry dialog: retypes one name, handed in and out through TextBuffer. Aye and Nay hide it
// and keep it (with its place on the screen); its close box leaves TextBuffer alone and the caller
// destroys it.
class frmText : public QDialog
{
    Q_OBJECT

public:
    frmText(Module1& state, QWidget* parent);

    bool ClosedByCloseBox() const { return closedByCloseBox_; }
    // Names the field for a screen reader by the entry it renames ("Name of Weekday 3").
    void NameField(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void SelectName();

    Module1& state_;
    QLineEdit* DrawText = nullptr; // the name being retyped
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    bool closedByCloseBox_ = false;
};

} // namespace tellurim
