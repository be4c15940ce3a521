#include "gui/widgets/HintLine.h"

#include "gui/WindowLook.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace tellurim {

namespace {

// The line as a screen reader sees it: a notification whose name is its sentence.
class HintLineAccessible : public QAccessibleWidget
{
public:
    explicit HintLineAccessible(HintLine* line)
        : QAccessibleWidget(line, QAccessible::Notification)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const HintLine*>(widget())->Sentence();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* HintLineFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("tellurim::HintLine") && object && object->isWidgetType())
        return new HintLineAccessible(static_cast<HintLine*>(object));
    return nullptr;
}

} // namespace

HintLine::HintLine(QWidget* parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(&HintLineFactory), true);
    static_cast<void>(factoryInstalled);
    setObjectName(QStringLiteral("hint"));
    // The same in every window: dark red in the fields' font, as plain text since it may quote the user's names and
    // what was typed or pasted.
    setFont(look::FieldFont());
    setStyleSheet(QStringLiteral("color: #6b1010;"));
    setTextFormat(Qt::PlainText);
    hide();
}

void HintLine::SetSentence(const QString& sentence)
{
    if (sentence == text())
        return;
    const bool appears = text().isEmpty();
    setText(sentence);
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (sentence.isEmpty()) {
        Undescribe();
        hide();
        return;
    }
    // The control with the focus: when a rule ran because the focus moved on, the one the reader announces next.
    Describe(QApplication::focusWidget());
    if (appears)
        show();
}

void HintLine::Describe(QWidget* control)
{
    Undescribe();
    if (text().isEmpty() || !control)
        return;
    described_ = control;
    ownDescription_ = control->accessibleDescription();
    control->setAccessibleDescription(ownDescription_.isEmpty() ? text() : text() + QLatin1Char(' ') + ownDescription_);
}

void HintLine::Undescribe()
{
    if (described_)
        described_->setAccessibleDescription(ownDescription_);
    described_ = nullptr;
    ownDescription_.clear();
}

} // namespace tellurim
