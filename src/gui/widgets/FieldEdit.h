#pragma once

#include <QLineEdit>

namespace tellurim {

// A single-line text box with the behaviours the numeric field rules attach to: select-all when the field
// gets the focus (also by a mouse click), an optional digit key filter on typed characters, and a signal
// when the focus moves to another control of the program.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    void setDigitFilter(bool on) { digitFilter_ = on; }
    void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }

signals:
    // The focus went to another control; not sent when the user switches to another application or a
    // context menu opens.
    void focusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool digitFilter_ = false;
    bool selectAllOnFocus_ = true;
};

} // namespace tellurim
