#include "gui/PrintPage.h"

#include "core/generator/CalendarDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace tellurim {

namespace {

constexpr int MeasuringPixels = 1800; // large, so that rounding to pixels costs nothing
constexpr double DocumentPoints = 18.0;

} // namespace

Paper PrintPage::LocalePaper(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

double PrintPage::ArialInches(std::string_view text)
{
    // Made for each text (Qt caches the font itself), so that nothing of the font outlives the application.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(MeasuringPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // An em at the document's size is DocumentPoints / 72 inches.
    return metrics.horizontalAdvance(s) / MeasuringPixels * (DocumentPoints / 72.0);
}

PageSetup PrintPage::For(const CalendarDocument& document, const QLocale& locale)
{
    return ChoosePageSetup(LocalePaper(locale), WidestDayLine(document, ArialInches));
}

} // namespace tellurim
