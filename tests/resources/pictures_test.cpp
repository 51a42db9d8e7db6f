// Every picture the program asks for is embedded, at its size, at both scales.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <vector>

#include "model/cards.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo {
namespace {

struct Expected {
    QString name;
    QSize size;
};

// Also the mark by which the outline test picks the card-sized pictures from the list; none of the
// small ones has this size.
const QSize kCard(71, 96);

// Every name some part of the program loads, with the size its control is laid out for.
std::vector<Expected> NamesTheProgramUses() {
    std::vector<Expected> names;
    // Faces and the blank card have the same name in every design, only the two backs change. Over
    // four designs that leaves 37 + 4 × 2 = 45 different names, and each must be listed once for
    // the comparison with the embedded ones.
    QSet<QString> seen;
    for (int design = 1; design <= 4; ++design)
        for (int id = 1; id <= kPictureBackDimmed; ++id) {
            const QString name = QString::fromStdString(PictureResourceName(id, design));
            if (!seen.contains(name)) names.push_back({name, kCard});
            seen.insert(name);
        }
    for (int n = 1; n <= 4; ++n) {
        names.push_back({QStringLiteral("ASK%1").arg(n), {33, 33}});
        names.push_back({QStringLiteral("LET%1").arg(n), {45, 20}});
        names.push_back({QStringLiteral("SUIT%1").arg(n), {20, 20}});
    }
    names.push_back({QStringLiteral("YOURMOVE"), {49, 49}});
    names.push_back({QStringLiteral("ABOUT"), {164, 44}});
    names.push_back({QStringLiteral("ICON"), {32, 32}});
    return names;
}

TEST(Pictures, PictureIdsNameFacesBlankAndBacks) {
    struct Case {
        int pictureId, design;
        const char* name;
    };
    // The digit after CARD counts groups of nine ids, the rest is the card's value: 23 = 2 × 9 + 5
    // lies in the third group, hence CARD310. The design matters for backs alone, and one outside
    // 1 to 4 falls back to BROBOT. Id 0 names no picture and gives an empty string.
    const Case cases[] = {
        {1, 1, "CARD16"},   {6, 1, "CARD12"},    {9, 2, "CARD111"},  {23, 1, "CARD310"},
        {36, 4, "CARD411"}, {37, 3, "EMPTY"},    {38, 1, "BROBOT"},  {39, 1, "BROBOT2"},
        {38, 2, "BFISH"},   {39, 3, "BCASTLE2"}, {38, 4, "BBUNT"},   {39, 4, "BBUNT2"},
        {38, 0, "BROBOT"},  {39, 5, "BROBOT2"},  {38, -7, "BROBOT"}, {0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureResourceName(c.pictureId, c.design), c.name)
            << c.pictureId << " " << c.design;
    EXPECT_EQ(CardPictureName(kCardCount + 1), "");
}

TEST(Pictures, TheProgramsNamesAreExactlyTheEmbeddedOnes) {
    // Equality works both ways: a name without a picture fails, and so does an embedded picture
    // that nothing asks for. Sorting makes the order in which the names were gathered irrelevant,
    // but Names() must come sorted.
    QStringList expected;
    for (const Expected& e : NamesTheProgramUses())
        expected << e.name;
    expected.sort();
    // 36 faces, EMPTY and eight backs, then the small pictures.
    EXPECT_EQ(expected.size(), 36 + 1 + 8 + 4 + 4 + 4 + 1 + 1 + 1);
    EXPECT_EQ(Pictures::Names(), expected);
}

TEST(Pictures, EveryNameLoadsAtItsSizeAtBothScales) {
    Pictures pictures;
    for (const Expected& e : NamesTheProgramUses()) {
        SCOPED_TRACE(e.name.toStdString());
        ASSERT_TRUE(Pictures::Exists(e.name));
        const QPixmap& normal = pictures.Get(e.name);
        EXPECT_EQ(normal.size(), e.size);
        EXPECT_EQ(normal.devicePixelRatio(), 1.0);
        const QPixmap& sharp = pictures.Get(e.name, 2.0);
        EXPECT_EQ(sharp.size(), e.size * 2);
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        // The size in pixels divided by the ratio: a card of 142 x 192 at 2.0 still takes up 71 x
        // 96 on the screen.
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), e.size);
        // A screen between the two scales gets the sharp one, which Qt only ever scales down.
        EXPECT_EQ(pictures.Get(e.name, 1.25).devicePixelRatio(), 2.0);
    }
}

TEST(Pictures, AskingAgainGivesTheCachedPixmap) {
    Pictures pictures;
    // The reference is held while every picture is loaded at the other scale, this card among
    // them. The cache must neither move nor drop an entry as it grows: the same address shows it
    // stayed in place, the same cacheKey that its content was not loaded anew.
    const QPixmap& first = pictures.Get(QStringLiteral("CARD310"));
    for (const Expected& e : NamesTheProgramUses())
        pictures.Get(e.name, 2.0);
    const QPixmap& again = pictures.Get(QStringLiteral("CARD310"));
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
}

TEST(Pictures, UnknownNamesDoNotExist) {
    // Near misses of real names: a wrong number or case, a scale suffix, a path, a file ending.
    // Only the exact name counts.
    for (const char* name : {"", "CARD0", "CARD15", "BROBOT3", "ASK5", "LET0", "empty", "ICON@2x",
                             "../icons/lumo_16", "CARD16.png"})
        EXPECT_FALSE(Pictures::Exists(QString::fromLatin1(name))) << name;
}

TEST(PicturesDeathTest, AMissingNameIsFatalAndNamed) {
    // In this style the child process runs the test program afresh instead of going on from a
    // fork, so it passes through main() and sets up its own application. The second argument of
    // EXPECT_DEATH is matched against the child's error output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Pictures pictures;
    EXPECT_DEATH(pictures.Get(QStringLiteral("BDRAGON")), "BDRAGON");
    EXPECT_DEATH(pictures.Get(QStringLiteral("CARD15"), 2.0), "CARD15");
}

// The image is in device pixels, so at ratio 2 all coordinates double. It is returned by value and
// outlives the Pictures it came from.
QImage ImageOf(const QString& name, qreal ratio) {
    Pictures pictures;
    return pictures.Get(name, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every card on the table has one outline: the card is 64 x 96 in the middle of the 71 x 96
// picture, clear at the sides and the corners, and its face is not stretched over the margin.
TEST(Pictures, CardsShareOneOutlineInTheMiddleOfThePicture) {
    for (qreal ratio : {1.0, 2.0}) {
        const int k = static_cast<int>(ratio);
        const QImage empty = ImageOf(QStringLiteral("EMPTY"), ratio);
        for (const Expected& e : NamesTheProgramUses()) {
            if (e.size != kCard) continue;
            SCOPED_TRACE(e.name.toStdString() + " at " + std::to_string(k) + "x");
            const QImage image = ImageOf(e.name, ratio);
            // Top, middle and bottom row. The margins are (71 - 64) / 2 = 3.5 wide, so the card
            // spans 3.5 to 67.5 at 1x and 7 to 135 at 2x. The columns probed, 1 and 68, then 3 and
            // 136, lie just outside it.
            for (int y : {0, 48 * k, 96 * k - 1}) {
                EXPECT_EQ(qAlpha(image.pixel(2 * k - 1, y)), 0) << "left margin, row " << y;
                EXPECT_EQ(qAlpha(image.pixel(71 * k - 3 * k, y)), 0) << "right margin, row " << y;
            }
            // Column 4k is within the card's width, so only the rounding can make it clear in the
            // top row; the same column must be opaque at half height below.
            EXPECT_EQ(qAlpha(image.pixel(4 * k, 0)), 0) << "rounded corner";
            EXPECT_EQ(qAlpha(image.pixel(66 * k, 96 * k - 1)), 0) << "rounded corner";
            EXPECT_EQ(qAlpha(image.pixel(35 * k, 48 * k)), 255) << "opaque card";
            EXPECT_EQ(qAlpha(image.pixel(4 * k, 48 * k)), 255) << "card reaches its left edge";
            EXPECT_EQ(qAlpha(image.pixel(65 * k, 48 * k)), 255) << "card reaches its right edge";
            // Among the card-sized names only the backs begin with B. Their alpha must equal the
            // blank card's at every pixel, antialiased edges included.
            if (e.name.startsWith('B')) {
                int differing = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        differing += qAlpha(image.pixel(x, y)) != qAlpha(empty.pixel(x, y));
                EXPECT_EQ(differing, 0) << "a back's outline differs from the blank card's";
            }
        }
    }
}

// Averages over a picture's opaque pixels, each from 0 to 1.
struct Tone {
    double brightness = 0;
    double colourfulness = 0;
};

Tone ToneOf(const QImage& image) {
    Tone tone;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // The clear margins would count as black and the soft edges as darker than they are.
            // At least one opaque pixel is needed, or the averages below divide by zero.
            if (c.alpha() < 255) continue;
            tone.brightness += c.valueF();
            // Saturation times value is the gap between the strongest and the weakest channel:
            // (100, 50, 50) gives 0.5 × 0.39, about 0.2. Saturation alone would rate a nearly
            // black pixel as vivid.
            tone.colourfulness += c.hsvSaturationF() * c.valueF();
            ++count;
        }
    tone.brightness /= count;
    tone.colourfulness /= count;
    return tone;
}

TEST(Pictures, DimmedBacksAreClearlyDarkerAndGreyer) {
    for (const char* back : {"BROBOT", "BFISH", "BCASTLE", "BBUNT"}) {
        for (qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(back) + (ratio > 1 ? " at 2x" : " at 1x"));
            const Tone armed = ToneOf(ImageOf(QString::fromLatin1(back), ratio));
            const Tone dimmed = ToneOf(ImageOf(QString::fromLatin1(back) + '2', ratio));
            // Two bounds, since darkening alone lowers both figures alike: all channels scaled by
            // 0.7 would pass the first and fail the second, at 0.7 of the colourfulness.
            EXPECT_LT(dimmed.brightness, armed.brightness * 0.75);
            EXPECT_LT(dimmed.colourfulness, armed.colourfulness * 0.4);
        }
    }
}

TEST(Pictures, TheIconComesAtEveryUsualSize) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        // QIcon does not enlarge a pixmap beyond its source, so a missing size could come back
        // smaller than asked.
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size)) << size;
    }
}

}  // namespace
}  // namespace lumo

// QPixmap needs a running QGuiApplication, hence a main() of its own. The platform is read when
// the application is constructed, so it has to be set before; offscreen lets the tests run without
// a display, and a platform already chosen in the environment is kept.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
