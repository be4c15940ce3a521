#include "app/FontConfigLoader.h"
#include "app/KeepFreedMemory.h"
#include "core/model/Module1.h"
#include "gui/Tellurim.h"
#include "gui/WindowLook.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tellurim::KeepFreedMemory();
    tellurim::FontConfigLoader fonts; // the font configuration loads while the display connects
    QApplication app(argc, argv);
    fonts.Wait();
    QApplication::setApplicationName(QStringLiteral("Tellurim Calculator"));
    QApplication::setDesktopFileName(QStringLiteral("tellurim-calculator"));
    tellurim::look::LoadResources();

    tellurim::Module1 state;
    tellurim::Tellurim setup(state);
    setup.show();
    // tellurim-calculator FILE: the year kept in FILE; a file that cannot be opened leaves the defaults.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        setup.OpenFile(arguments.at(1));
    return QApplication::exec();
}
