#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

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

// Captions drawn straight on that colour (labels, check boxes) in dark ink, whatever the desktop's palette: at
// least 4.5:1 against it. Their boxes, like fields and lists, keep the desktop's colours.
void InkOnWindowColour(const std::vector<QWidget*>& captions);

QFont LabelFont(); // "Papyrus ICG" 14.25 bold
QFont BigButtonFont(); // "Papyrus ICG" 14.25
QFont FieldFont(); // "Arial" 9
QFont SpinButtonFont(); // "Arial" 8.25

// The captions of one window (labels, check boxes, push buttons) in one size: the largest, up to the designed
// 14.25 points, at which each fits its box with some air to spare; a substitute for a missing font can be wider.
void FitCaptions(const std::vector<QWidget*>& captions);
// The pixels a control's caption may take.
int CaptionRoom(const QWidget* widget);

// left = (screen width - window width) / 2, top = (screen height - window height) / 2, with the window's outer
// size, frame included: the frame of another window of the program stands in for one not yet drawn, and a window
// framed only after it is shown is centred again then.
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
// A text's UTF-16 units, for the core's rules on text limits.
inline std::u16string_view U16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace tellurim::look
