#include "gui/widgets/HintLine.h"

#include <QAccessibleWidget>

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
    hide();
}

void HintLine::SetSentence(const QString& sentence)
{
    if (sentence == text())
        return;
    Undescribe();
    // Hidden and shown again, so that a screen reader hears a new sentence even when one was shown before.
    hide();
    setText(sentence);
    if (sentence.isEmpty())
        return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    show();
}

void HintLine::Describe(QWidget* field)
{
    Undescribe();
    if (text().isEmpty() || !field)
        return;
    described_ = field;
    ownDescription_ = field->accessibleDescription();
    field->setAccessibleDescription(ownDescription_.isEmpty() ? text() : text() + QLatin1Char(' ') + ownDescription_);
}

void HintLine::Undescribe()
{
    if (described_)
        described_->setAccessibleDescription(ownDescription_);
    described_ = nullptr;
    ownDescription_.clear();
}

} // namespace tellurim
