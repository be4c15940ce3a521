#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

#include <string>

class QWidget;

// The one look that all of the program's windows share, and the conversions between the twips in which
// their layouts are given and the screen's pixels.
namespace tellurim::look {

// The screen's logical dots per inch (96 when there is no screen).
double LogicalDpi();

// Twips (1/1440 inch) as pixels at the screen's logical DPI, so the windows keep their proportions.
int Twips(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// The background colour of every window (red 175, green 167, blue 128), with transparent labels.
void ApplyWindowColour(QWidget* window);

QFont LabelFont(); // "Papyrus ICG" 14.25 bold
QFont BigButtonFont(); // "Papyrus ICG" 14.25
QFont FieldFont(); // "Arial" 9
QFont SpinButtonFont(); // "Arial" 8.25

// Where a window's font is missing, its substitute can be wider: shrinks the widget's font until its
// caption (an "&" marks an access key and takes no room) fits in `room` pixels.
void FitCaption(QWidget* widget, const QString& caption, int room);

// left = (screen width - window width) / 2, top = (screen height - window height) / 2, outer size.
void CentreOnScreen(QWidget* window);

// Makes the program's resources available: its icon, and its "Moon Phases" font registered with the
// application. Needs the application object; safe to call more than once.
void LoadResources();
QIcon ProgramIcon();

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string S(const QString& text)
{
    return text.toStdString();
}

} // namespace tellurim::look
