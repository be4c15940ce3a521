#include "GuiDriver.h"

#include "gui/WindowLook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <set>

namespace {

const QString PhaseLetters = QStringLiteral("0CGJ@QTX");

QRawFont Load(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QRawFont(file.readAll(), 18);
}

// Each phase letter's glyph outline, in the font's own units.
std::vector<QPainterPath> Outlines(const QRawFont& font)
{
    std::vector<QPainterPath> outlines;
    for (QChar letter : PhaseLetters) {
        const auto glyphs = font.glyphIndexesForString(QString(letter));
        outlines.push_back(glyphs.size() == 1 ? font.pathForGlyph(glyphs.front()) : QPainterPath());
    }
    return outlines;
}

} // namespace

TEST(MoonPhasesFont, IsRegisteredWithItsOwnGlyphForEachPhase)
{
    tellurim::look::LoadResources();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Moon Phases")));
    QFont font(QStringLiteral("Moon Phases"));
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Moon Phases")) << "not a substitute";

    const QRawFont raw = Load(QStringLiteral(":/fonts/MoonPhases.ttf"));
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QStringLiteral("Moon Phases"));
    EXPECT_EQ(raw.styleName(), QStringLiteral("Regular"));
    std::set<quint32> glyphs;
    for (QChar letter : PhaseLetters) {
        EXPECT_TRUE(raw.supportsCharacter(letter)) << letter.toLatin1();
        glyphs.insert(raw.glyphIndexesForString(QString(letter)).value(0));
    }
    EXPECT_EQ(glyphs.size(), 8u) << "eight distinct glyphs";
    EXPECT_FALSE(glyphs.count(0)) << "none of them is the missing glyph";
    for (const QPainterPath& outline : Outlines(raw))
        EXPECT_FALSE(outline.isEmpty());
    EXPECT_TRUE(raw.supportsCharacter(QLatin1Char(' ')));
    EXPECT_FALSE(raw.supportsCharacter(QLatin1Char('A'))) << "other characters fall back to the system's fonts";
}

TEST(MoonPhasesFont, RegeneratesFromItsScript)
{
    const QByteArray regenerated = qgetenv("TELLURIM_REGENERATED_FONT");
    if (regenerated.isEmpty())
        GTEST_SKIP() << "TELLURIM_REGENERATED_FONT names no regenerated font";
    const QRawFont committed = Load(QStringLiteral(":/fonts/MoonPhases.ttf"));
    const QRawFont fresh = Load(QString::fromLocal8Bit(regenerated));
    ASSERT_TRUE(fresh.isValid());
    EXPECT_EQ(fresh.familyName(), committed.familyName());
    const auto a = Outlines(committed);
    const auto b = Outlines(fresh);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i] == b[i]) << "glyph of " << PhaseLetters.at(static_cast<qsizetype>(i)).toLatin1();
}
