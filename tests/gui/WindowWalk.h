#pragma once

#include "core/model/Module1.h"

#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QWidget;

namespace tellurim {
class Tellurim;
}

namespace tellurim::test {

// A seeded random walk through the windows: from the setup window, each step is one thing a user can do,
// sent as real key, mouse and input-method events; the modal dialogs that open are walked through from a timer
// inside their own event loop and answered in every way they can be. After each step the walk checks what
// must always hold. The same seed and step count take the same steps.
class WindowWalk
{
public:
    explicit WindowWalk(std::uint64_t seed);
    ~WindowWalk();

    // Takes up to `steps` steps, dialog steps included; stops at the first broken rule.
    void Run(long steps);

    bool Failed() const { return !failure_.empty(); }
    // The broken rule, the seed, the step count and every step taken, for a replay; the steps also when every
    // rule held and `steps` is set.
    std::string Report(bool steps = false) const;
    long StepsTaken() const { return taken_; }

private:
    // The steps of the setup window, the calendar window and the two dialogs.
    void SetupStep();
    void CalendarStep(QWidget* calendar);
    void DialogStep(QWidget* dialog);
    void OnDialogTimer();

    // Shared step kinds.
    void TypeStep(QWidget* target, const char* where);
    void KeyStep(QWidget* target, const char* where);
    void PasteStep(QWidget* target, const char* where);
    void CommitStep(QWidget* target, const char* where);
    void ClickStep(QWidget* widget);
    void ClickRandomField(QWidget* window);
    void MoveStep(QWidget* window);
    void AnswerDialog(QWidget* dialog);

    // What must always hold; `atRest` when no dialog is open and no step is under way.
    void Check(bool atRest);
    // After a copy step: RTF on the clipboard reads back as the calendar's document, or, after a copy of the
    // view's selection, as the part of it selected; `mustCopy` for Copy To Clipboard, which must have put the
    // whole document there.
    void CheckCopy(QWidget* calendar, bool mustCopy);
    void Fail(const std::string& why);
    void Log(const std::string& step);

    QString RandomText();
    int Below(int n);
    bool Chance(int percent) { return Below(100) < percent; }

    std::uint64_t seed_;
    std::mt19937_64 random_;
    Module1 state_;
    std::unique_ptr<Tellurim> window_;
    QTimer dialogTimer_;
    long limit_ = 0;
    long taken_ = 0;
    int dialogSteps_ = 0; // steps in the dialog open now
    bool inDialog_ = false; // a dialog step is under way
    std::vector<std::string> log_;
    std::string failure_;
};

} // namespace tellurim::test
