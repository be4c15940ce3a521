#pragma once

#include "core/generator/PageSetup.h"

#include <QLocale>

#include <string>
#include <string_view>

namespace tellurim {

class CalendarDocument;

// The page a copied calendar is printed on: the window measures the day lines with the font's metrics, the
// core chooses the page from those widths.
class PrintPage
{
public:
    // Letter where the locale measures in inches (US customary units), A4 elsewhere.
    static Paper LocalePaper(const QLocale& locale = QLocale::system());
    // The width of a text in a font at a size in points, in inches, as it prints.
    static double Inches(std::string_view text, const std::string& fontName, double points);
    // The page set-up for the document on the paper of the locale.
    static PageSetup For(const CalendarDocument& document, const QLocale& locale = QLocale::system());
};

} // namespace tellurim
