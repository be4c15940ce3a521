#pragma once

#include <QLabel>
#include <QPointer>

namespace tellurim {

// The one line under a window's controls that says why an entry was refused, empty when there is nothing to
// say. A screen reader hears it too: the line is a notification named by its sentence, shown only while it has
// one, so that the sentence is spoken when it appears; and it describes the control that has the focus when it
// appears or changes (the one a reader is about to announce, as the focus moves on) and the field that takes the
// focus after a refusal, until it clears or changes.
class HintLine : public QLabel
{
    Q_OBJECT

public:
    explicit HintLine(QWidget* parent);

    QString Sentence() const { return text(); }
    // Shows `sentence`, or clears the line for an empty one.
    void SetSentence(const QString& sentence);
    // Describes `control` by the sentence (before its own description) until the line clears or changes.
    void Describe(QWidget* control);

private:
    void Undescribe();

    QPointer<QWidget> described_;
    QString ownDescription_;
};

} // namespace tellurim
