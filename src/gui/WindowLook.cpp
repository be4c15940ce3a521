#include "gui/WindowLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMargins>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// "Papyrus ICG", or where it is missing one substitute for every caption of every window.
QFont CaptionFont(bool bold)
{
    QFont font = Font("Papyrus ICG", 14.25, bold);
    font.setFamilies({QStringLiteral("Papyrus ICG"), QStringLiteral("DejaVu Sans")});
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

namespace {
// Paints a window's background in the program's colour, just before the window paints itself.
class WindowBackground : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), QColor(175, 167, 128));
        }
        return false;
    }
};
} // namespace

void ApplyWindowColour(QWidget* window)
{
    // Painted, not set as the window's palette: every window and control keeps the application's one palette. The
    // style keys the pixmaps it caches (button faces, frames, scroll bars) by the palette, and Qt 6.4 gives a
    // palette set on a window a key of its own in that window and in each of its controls, so every moon dialog
    // would cache its buttons anew and the cache would grow with every calendar up to its limit.
    static QPointer<WindowBackground> background;
    if (!background)
        background = new WindowBackground(QCoreApplication::instance());
    window->installEventFilter(background);
}

void InkOnWindowColour(const std::vector<QWidget*>& captions)
{
    // Only the text's role is set, so every other colour still follows the desktop. Black is 8.7:1 on the window
    // colour; greyed out, a caption still stands out from it.
    for (QWidget* caption : captions) {
        QPalette palette; // no role of its own but those set here
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 0));
        palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 0));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 91, 70));
        caption->setPalette(palette);
    }
}

QFont LabelFont()
{
    return CaptionFont(true);
}
QFont BigButtonFont()
{
    return CaptionFont(false);
}
QFont FieldFont()
{
    return Font("Arial", 9, false);
}
QFont SpinButtonFont()
{
    return Font("Arial", 8.25, false);
}

int CaptionRoom(const QWidget* widget)
{
    // A little air on each side, so that a caption never touches what stands beside it.
    const int air = Twips(30);
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        const QStyle* style = box->style();
        return box->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) - 2 * air;
    }
    if (qobject_cast<const QPushButton*>(widget))
        return widget->width() - 2 * Twips(120); // a button's caption keeps clear of its edges
    return widget->width() - air;
}

void FitCaptions(const std::vector<QWidget*>& captions)
{
    auto caption = [](const QWidget* widget) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        return text.remove(QLatin1Char('&')); // an access key's mark takes no room
    };
    auto fitsAt = [&](double points) {
        for (const QWidget* widget : captions) {
            QFont font = widget->font();
            font.setPointSizeF(points);
            if (QFontMetricsF(font).horizontalAdvance(caption(widget)) > CaptionRoom(widget))
                return false;
        }
        return true;
    };
    // Widths grow about in step with the size: start from the size at which the widest caption for its room just
    // fits, in quarter points, and step down the little that hinting may still ask for.
    const double designed = LabelFont().pointSizeF();
    double scale = 1.0;
    for (const QWidget* widget : captions) {
        QFont font = widget->font();
        font.setPointSizeF(designed);
        const double width = QFontMetricsF(font).horizontalAdvance(caption(widget));
        if (width > 0)
            scale = std::min(scale, CaptionRoom(widget) / width);
    }
    double points = std::max(6.0, std::floor(designed * scale * 4.0) / 4.0);
    while (points > 6.0 && !fitsAt(points))
        points -= 0.25;
    for (QWidget* widget : captions) {
        QFont font = widget->font();
        font.setPointSizeF(points);
        widget->setFont(font);
    }
}

namespace {

// The window frame's margins: this window's once it is shown, before that those of another window of the program
// that is (the same window manager draws both), else none.
QMargins FrameMargins(const QWidget* window)
{
    auto margins = [](const QWidget* w) {
        const QRect frame = w->frameGeometry(), client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    };
    if (window->isVisible())
        return margins(window);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows)
        if (other != window && other->isVisible() && !margins(other).isNull())
            return margins(other);
    return {};
}

void Centre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window's position is that of its frame, so the outer size decides where it goes.
    const QSize outer = window->size().grownBy(FrameMargins(window));
    window->move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

// A window shown before any other of the program is framed learns its frame only after the window manager has
// framed it, some moments after it is shown, and no event tells when: it looks a few times until the frame is known,
// then centres its frame, unless the window was moved meanwhile. Where it never learns one (no window manager,
// offscreen, Wayland), it stays where it is.
class CentreWhenFramed : public QObject
{
public:
    explicit CentreWhenFramed(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &CentreWhenFramed::Look);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            looks_ = 0;
            placed_ = window_->pos();
            timer_.start();
        }
        return false;
    }

private:
    void Look()
    {
        constexpr int Looks = 50; // a second
        if (window_->pos() != placed_) {
            deleteLater(); // moved meanwhile, by the user or the window manager: left where it is
        } else if (!FrameMargins(window_).isNull()) {
            Centre(window_);
            deleteLater();
        } else if (++looks_ >= Looks) {
            deleteLater();
        }
    }

    QWidget* window_;
    QTimer timer_;
    QPoint placed_;
    int looks_ = 0;
};

} // namespace

void CentreOnScreen(QWidget* window)
{
    Centre(window);
    if (!window->isVisible() && FrameMargins(window).isNull())
        new CentreWhenFramed(window);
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
    // Read as the PNG it is: left to guess the format, the reader would load every image plugin to ask it first.
    QImageReader reader(QStringLiteral(":/icons/tellurim.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace tellurim::look
