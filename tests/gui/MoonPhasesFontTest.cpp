#include "GuiDriver.h"

#include "gui/WindowLook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString PhaseLetters = QStringLiteral("0CGJ@QTX");

QRawFont Load(const QString& path, qreal pixelSize = 18)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QRawFont(file.readAll(), pixelSize);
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

// The ink of one glyph drawn black on white: its dark pixels, on the left and right of the disc's centre.
struct Ink
{
    int left = 0;
    int right = 0;
    int Total() const { return left + right; }
};

Ink InkOf(const QRawFont& font, QChar letter)
{
    const auto glyphs = font.glyphIndexesForString(QString(letter));
    const QPainterPath outline = glyphs.size() == 1 ? font.pathForGlyph(glyphs.front()) : QPainterPath();
    const QRectF disc = outline.boundingRect();
    QImage image(static_cast<int>(disc.width()) + 4, static_cast<int>(disc.height()) + 4, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(2 - disc.left(), 2 - disc.top());
        painter.fillPath(outline, Qt::black);
    }
    Ink ink;
    const int centre = image.width() / 2;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] < 128)
                (x < centre ? ink.left : ink.right) += 1;
    }
    return ink;
}

} // namespace

// As printed calendars draw the moon: the dark part filled, the lit part white inside the outline. The new
// moon is a solid disc, the full moon an empty ring; waxing, the lit part grows from the right.
TEST(MoonPhasesFont, InksTheDarkPartOfTheMoon)
{
    const QRawFont font = Load(QStringLiteral(":/fonts/MoonPhases.ttf"), 200);
    ASSERT_TRUE(font.isValid());
    std::map<QChar, Ink> ink;
    for (QChar letter : PhaseLetters)
        ink[letter] = InkOf(font, letter);
    const int disc = ink[QLatin1Char('0')].Total();
    ASSERT_GT(disc, 1000) << "the glyphs are drawn large enough to count";

    // From new to full the ink shrinks, from full to new it grows again.
    const char* waxing = "0CGJ@";
    const char* waning = "0XTQ@";
    for (const char* order : {waxing, waning})
        for (int i = 0; i + 1 < 5; ++i)
            EXPECT_GT(ink[QLatin1Char(order[i])].Total(), ink[QLatin1Char(order[i + 1])].Total())
                << order[i] << " has more ink than " << order[i + 1];
    EXPECT_GT(ink[QLatin1Char('@')].Total(), 0) << "the full moon keeps its outline";
    EXPECT_LT(ink[QLatin1Char('@')].Total(), disc / 3) << "the full moon is an empty ring";

    // Waxing phases are dark on the left (lit on the right), waning phases dark on the right; the new and
    // full moon are even.
    const struct
    {
        char letter;
        int darkSide; // -1 left, +1 right, 0 even
    } sides[] = {{'0', 0}, {'C', -1}, {'G', -1}, {'J', -1}, {'@', 0}, {'Q', +1}, {'T', +1}, {'X', +1}};
    for (const auto& side : sides) {
        const Ink& i = ink[QLatin1Char(side.letter)];
        const int tolerance = disc / 50;
        if (side.darkSide == 0)
            EXPECT_NEAR(i.left, i.right, tolerance) << side.letter;
        else
            EXPECT_GT(side.darkSide * (i.right - i.left), tolerance) << side.letter;
    }
    // A quarter is half dark: the dark half filled, the lit half holding only its share of the ring.
    const Ink& first = ink[QLatin1Char('G')];
    EXPECT_NEAR(first.left, disc / 2, disc / 50);
    EXPECT_LT(first.right, disc / 6);
}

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
