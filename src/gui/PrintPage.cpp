#include "gui/PrintPage.h"

#include "core/generator/CalendarDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace tellurim {

namespace {

constexpr int MeasuringPixels = 1800; // large, so that rounding to pixels costs nothing

// Measures texts with the metrics of each font met, made once for one measuring (Qt caches the fonts
// themselves), so that nothing of a font outlives the application.
class FontInches
{
public:
    double operator()(std::string_view text, const std::string& fontName, double points)
    {
        auto found = std::find_if(metrics_.begin(), metrics_.end(),
                                  [&](const auto& known) { return known.first == fontName; });
        if (found == metrics_.end()) {
            QFont font(QString::fromStdString(fontName));
            font.setPixelSize(MeasuringPixels);
            font.setHintingPreference(QFont::PreferNoHinting);
            metrics_.emplace_back(fontName, QFontMetricsF(font));
            found = std::prev(metrics_.end());
        }
        const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // An em at `points` is points / 72 inches.
        return found->second.horizontalAdvance(s) / MeasuringPixels * (points / 72.0);
    }

private:
    std::vector<std::pair<std::string, QFontMetricsF>> metrics_;
};

} // namespace

Paper PrintPage::LocalePaper(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

double PrintPage::Inches(std::string_view text, const std::string& fontName, double points)
{
    return FontInches()(text, fontName, points);
}

PageSetup PrintPage::For(const CalendarDocument& document, const QLocale& locale)
{
    FontInches inches;
    return ChoosePageSetup(LocalePaper(locale), WidestDayLine(document, std::ref(inches)));
}

} // namespace tellurim
