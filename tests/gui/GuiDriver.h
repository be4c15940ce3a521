#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/model/Module1.h"
#include "gui/Tellurim.h"
#include "gui/frmDisplayCalendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Failed checks print texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tellurim::test {

template <typename T = QWidget> T* Find(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        ADD_FAILURE() << "no control named " << name;
    return child;
}

inline QString TextOf(QWidget* parent, const char* name)
{
    return Find<QLineEdit>(parent, name)->text();
}

// Clicks a control the way a user does: the press moves the focus, the release clicks.
inline void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Gives a field the focus by a mouse click and types into it, replacing what the select-all selected.
inline void TypeInto(QLineEdit* field, const QString& text)
{
    const bool hadFocus = field->hasFocus();
    Click(field);
    QApplication::processEvents(); // the deferred select-all
    if (hadFocus) // a click in the field that has the focus only places the cursor
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The calendar window on the screen, if there is one.
inline frmDisplayCalendar* ShownCalendar()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* calendar = qobject_cast<frmDisplayCalendar*>(w); calendar && calendar->isVisible())
            return calendar;
    return nullptr;
}

inline QStringList Items(QListWidget* list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

// A setup window, shown and active, on a fresh shared state.
struct SetupWindowFixture : ::testing::Test
{
    Module1 state;
    Tellurim window{state};

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* Field(const char* name) { return Find<QLineEdit>(&window, name); }
};

// Answers the modal dialogs that open while `action` runs: `answer` is called with each new one, from a
// timer inside the dialog's own event loop.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer)
        : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A dialog shown again, or a new one at the same address, is told apart by a mark on each showing.
            // It is answered once it is the active window, as a user sees it: before that, a click in it moves
            // no focus and so runs no field rule.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->isActiveWindow()
                && modal->property("answeredBy").toInt() != serial_) {
                modal->setProperty("answeredBy", serial_);
                lastAnswered_ = modal;
                seen_.push_back(modal->windowTitle());
                answer_(modal);
            } else if (!modal && lastAnswered_) {
                lastAnswered_->setProperty("answeredBy", 0); // hidden, not destroyed: answer it again next time
                lastAnswered_ = nullptr;
            }
        });
        timer_.start();
    }

    const std::vector<QString>& Titles() const { return seen_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QPointer<QWidget> lastAnswered_;
    int serial_ = NextSerial();

    static int NextSerial()
    {
        static int serial = 0;
        return ++serial;
    }
    std::vector<QString> seen_;
};

} // namespace tellurim::test
