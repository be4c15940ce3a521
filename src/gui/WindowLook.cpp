#include "gui/WindowLook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>

// The program's resources live in a static library, where nothing would pull them in by itself.
static void InitProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tellurim::look {

double LogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

namespace {

QFont Font(const char* family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

int Twips(int twips)
{
    return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

void ApplyWindowColour(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(175, 167, 128));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QFont LabelFont()
{
    return Font("Papyrus ICG", 14.25, true);
}
QFont BigButtonFont()
{
    return Font("Papyrus ICG", 14.25, false);
}
QFont FieldFont()
{
    return Font("Arial", 9, false);
}
QFont SpinButtonFont()
{
    return Font("Arial", 8.25, false);
}

void FitCaption(QWidget* widget, const QString& caption, int room)
{
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    QFont font = widget->font();
    while (QFontMetrics(font).horizontalAdvance(shown) > room && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    widget->setFont(font);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window's position is that of its frame; before it is shown the frame is the client area alone.
    const QRect frame = window->frameGeometry();
    window->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

void LoadResources()
{
    static const bool loaded = [] {
        InitProgramResources();
        // The phase letters draw moons in the program's own "Moon Phases" font, installed or not.
        return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MoonPhases.ttf")) >= 0;
    }();
    (void)loaded;
}

QIcon ProgramIcon()
{
    LoadResources();
    return QIcon(QStringLiteral(":/icons/tellurim.png"));
}

} // namespace tellurim::look
