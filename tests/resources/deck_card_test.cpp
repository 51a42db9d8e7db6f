// The deck's cards as the game draws them: from the shapes the build brought them down to.

#include <gtest/gtest.h>

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "model/cards.h"
#include "resources/card_painting.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo {
namespace {

// The deck's own drawing of a card at `pixels`, placed as every card-sized picture places it.
QImage DrawnByTheDeck(QSvgRenderer& deck, const QString& element, QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    deck.render(&painter, element, CardBody(pixels));
    return image;
}

int ChannelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

TEST(DeckCards, FacesLookAsTheDeckDrawsThem) {
    QSvgRenderer deck(QString::fromUtf8(LUMO_CARD_DECK));
    ASSERT_TRUE(deck.isValid());
    PictureRenderer renderer;
    // The design size is ready made; the others are drawn, the last one reading every face again
    // after the renderer let go of its pages.
    for (QSize pixels : {QSize(71, 96), QSize(107, 145), QSize(284, 384)}) {
        for (int id = 1; id <= kCardCount; ++id) {
            const QString element = DeckElementOfCard(id);
            SCOPED_TRACE(element.toStdString() + " at " + std::to_string(pixels.width()));
            const QImage expected = DrawnByTheDeck(deck, element, pixels);
            const QImage drawn =
                renderer.Render(QString::fromStdString(CardPictureName(id)), pixels);
            ASSERT_EQ(drawn.size(), pixels);
            ASSERT_EQ(drawn.format(), expected.format());
            long long gaps = 0;
            int clearlyOff = 0;
            for (int y = 0; y < pixels.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                for (int x = 0; x < pixels.width(); ++x) {
                    const int gap = ChannelGap(a[x], b[x]);
                    gaps += gap;
                    if (gap > 32) ++clearlyOff;
                }
            }
            const int area = pixels.width() * pixels.height();
            // Antialiased edges may differ by a shade where a stroke's outline was worked out
            // ahead; a missing shape, colour or transform shows up far above these bounds.
            EXPECT_LT(static_cast<double>(gaps) / area, 0.5);
            EXPECT_LE(clearlyOff, area / 500);
        }
    }
}

// At the two sizes the build drew them, the card-sized pictures come ready made; they must be what
// drawing them would give, to a shade of rounding.
TEST(DeckCards, ReadyMadePicturesAreTheDrawnOnes) {
    PictureRenderer renderer;
    QSvgRenderer robot(QStringLiteral(":/drawings/back_robot.svg"));
    ASSERT_TRUE(robot.isValid());
    for (QSize pixels : {kCardPictureSize, kCardPictureSize * 2}) {
        std::vector<std::pair<QString, QImage>> cases = {
            {QStringLiteral("EMPTY"), PaintBlankCard(pixels)},
            {QStringLiteral("BROBOT"), PaintBack(robot, pixels)},
            {QStringLiteral("BROBOT2"), Dimmed(PaintBack(robot, pixels))},
        };
        for (int id = 1; id <= kCardCount; ++id) {
            const QResource bytes(QStringLiteral(":/deck/") + DeckElementOfCard(id));
            ASSERT_TRUE(bytes.isValid());
            const QByteArrayView recorded(reinterpret_cast<const char*>(bytes.data()),
                                          bytes.size());
            cases.emplace_back(QString::fromStdString(CardPictureName(id)),
                               *PaintFace(recorded, pixels));
        }
        for (const auto& [name, drawn] : cases) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(pixels.width()));
            const QImage ready = renderer.Render(name, pixels);
            ASSERT_EQ(ready.size(), pixels);
            ASSERT_EQ(ready.format(), drawn.format());
            int widestGap = 0;
            for (int y = 0; y < pixels.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(ready.constScanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    widestGap = std::max(widestGap, ChannelGap(a[x], b[x]));
            }
            EXPECT_LE(widestGap, 1);
        }
    }
}

// A small card of two shapes: a filled triangle and a curved band.
QByteArray SmallCard() {
    DeckCard card;
    card.size = QSizeF(36, 54);
    QPainterPath triangle;
    triangle.moveTo(2, 2);
    triangle.lineTo(30, 2);
    triangle.lineTo(16, 40);
    triangle.closeSubpath();
    QPainterPath band;
    band.moveTo(4, 50);
    band.cubicTo(10, 30, 26, 30, 32, 50);
    band.setFillRule(Qt::WindingFill);
    card.shapes = {{qRgb(200, 0, 0), triangle}, {qRgba(0, 0, 200, 128), band}};
    return EncodeDeckCard(card);
}

TEST(DeckCards, AWholeCardIsDrawnAndADamagedOneRefused) {
    const QByteArray whole = SmallCard();
    const std::optional<QImage> face = PaintFace(whole, QSize(71, 96));
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->pixel(32, 20), qRgb(200, 0, 0));  // inside the triangle

    // The first shape's header starts at 16, its four kinds at 25, its points at 29.
    struct Damage {
        const char* what;
        QByteArray bytes;
    };
    auto with = [&](int at, char value) {
        QByteArray bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    const Damage damages[] = {
        {"nothing", QByteArray()},
        {"another kind of file", with(0, 'X')},
        {"no width", with(7, char(0x80)) /* a negative width */},
        {"cut in the header", whole.left(10)},
        {"cut in a shape", whole.left(40)},
        {"cut by one byte", whole.chopped(1)},
        {"a byte too many", whole + 'x'},
        {"an unknown fill rule", with(20, 2)},
        {"an unknown element kind", with(26, 9)},
        {"a path that starts with a line", with(25, QPainterPath::LineToElement)},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        EXPECT_FALSE(PaintFace(damage.bytes, QSize(71, 96)).has_value());
    }
}

}  // namespace
}  // namespace lumo
