// The card-sized pictures. Every one is 71 x 96 with the card itself 64 x 96 in the middle: the
// deck's cards are about 2 : 3, and drawing them any wider would distort the court figures.

#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "model/cards.h"
#include "resources/generator/generator.h"

namespace lumo::gen {
namespace {

constexpr QSize kCardSize(71, 96);

// The deck draws a card 359 x 539 units with a 3-unit border (362 x 542 over the border) and
// corners of 29.944 units. Our own cards copy that outline, so that every card on the table has
// one shape.
constexpr double kDeckWidth = 362.0;
constexpr double kDeckHeight = 542.0;
constexpr double kDeckBorder = 3.0;
constexpr double kDeckCorner = 29.944;
const QColor kDeckInk(0x2b, 0x2b, 0x2b);

// Where the card sits in its picture, in nominal pixels. Seven spare columns cannot be split
// evenly at the nominal size, so the card keeps whole pixels there (3 left, 4 right) and sits
// exactly in the middle at twice the size.
QRectF CardBody(int scale) {
    return QRectF(scale == 1 ? 3.0 : 3.5, 0.0, 64.0, 96.0);
}

// The painter maps deck units onto the card body. The deck's 362 x 542 is within 0.2 % of 2 : 3;
// filling 64 x 96 exactly keeps the card's edges on whole pixels, which matters more at this size.
void MapDeckUnits(QPainter& painter, const QRectF& body) {
    painter.translate(body.topLeft());
    painter.scale(body.width() / kDeckWidth, body.height() / kDeckHeight);
}

QRectF DeckOutline() {
    const double half = kDeckBorder / 2;
    return QRectF(half, half, kDeckWidth - kDeckBorder, kDeckHeight - kDeckBorder);
}

// A white card with the deck's border: EMPTY, and the paper under our backs.
void PaintBlankCard(QPainter& painter, int scale) {
    painter.save();
    MapDeckUnits(painter, CardBody(scale));
    painter.setPen(QPen(kDeckInk, kDeckBorder));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(DeckOutline(), kDeckCorner, kDeckCorner);
    painter.restore();
}

QString DeckSuit(int suit) {
    static const std::array<const char*, 4> kSuits = {"spade", "club", "diamond", "heart"};
    return QString::fromLatin1(kSuits[static_cast<size_t>(suit - 1)]);
}

QString DeckRank(int value) {
    switch (value) {
        case kJack:
            return QStringLiteral("jack");
        case kQueen:
            return QStringLiteral("queen");
        case kKing:
            return QStringLiteral("king");
        case kAce:
            return QStringLiteral("1");
        default:
            return QString::number(value);
    }
}

QImage RenderFace(QSvgRenderer& deck, const QString& element, int scale) {
    QImage image = NewImage(kCardSize, scale);
    QPainter painter(&image);
    PreparePainter(painter, scale);
    deck.render(&painter, element, CardBody(scale));
    return image;
}

QImage RenderBlank(int scale) {
    QImage image = NewImage(kCardSize, scale);
    QPainter painter(&image);
    PreparePainter(painter, scale);
    PaintBlankCard(painter, scale);
    return image;
}

// The back's design fills the card inside a narrow white margin. It is drawn on a layer of its
// own and cut to a rounded shape there, because a painter's clip would leave the corners jagged.
QImage RenderBack(QSvgRenderer& art, int scale) {
    constexpr double kMargin = 17.0;  // deck units, about 3 pixels
    constexpr double kInnerCorner = 16.0;
    const QRectF inner(kMargin, kMargin, kDeckWidth - 2 * kMargin, kDeckHeight - 2 * kMargin);

    auto paintOnLayer = [&](const std::function<void(QPainter&)>& paint) {
        QImage layer = NewImage(kCardSize, scale);
        QPainter painter(&layer);
        PreparePainter(painter, scale);
        MapDeckUnits(painter, CardBody(scale));
        paint(painter);
        return layer;
    };
    const QImage shape = paintOnLayer([&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(inner, kInnerCorner, kInnerCorner);
    });
    QImage layer = paintOnLayer([&](QPainter& painter) { art.render(&painter, inner); });
    {
        // The whole layer goes through the shape, so nothing the art spills outside survives.
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, shape);
    }
    QImage image = RenderBlank(scale);
    QPainter painter(&image);
    painter.drawImage(0, 0, layer);
    return image;
}

// A disarmed stock must be obvious at a glance: most of the colour goes and the rest darkens.
QImage Dimmed(const QImage& source) {
    constexpr double kGreyShare = 0.75;
    constexpr double kBrightness = 0.6;
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const double grey = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            auto channel = [&](int v) {
                const double mixed = v + (grey - v) * kGreyShare;
                return std::clamp(static_cast<int>(std::lround(mixed * kBrightness)), 0, 255);
            };
            line[x] = qRgba(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)), qAlpha(c));
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct BackDesign {
    const char* name;
    const char* file;
};
constexpr std::array<BackDesign, 4> kBacks = {{
    {"BROBOT", "back_robot.svg"},
    {"BFISH", "back_fish.svg"},
    {"BCASTLE", "back_castle.svg"},
    {"BBUNT", "back_bunting.svg"},
}};

}  // namespace

void RenderCards(QSvgRenderer& deck, const Sources& sources, std::vector<Picture>& out) {
    for (int id = 1; id <= kCardCount; ++id) {
        const QString element = DeckSuit(CardSuit(id)) + '_' + DeckRank(CardValue(id));
        if (!deck.elementExists(element))
            throw GeneratorError("the card deck " + sources.deck.toStdString() + " has no card \"" +
                                 element.toStdString() +
                                 "\"; is it the Atlas deck of "
                                 "gnome-cards-data?");
        out.push_back({QString::fromStdString(CardPictureName(id)), RenderFace(deck, element, 1),
                       RenderFace(deck, element, 2)});
    }
    out.push_back({QStringLiteral("EMPTY"), RenderBlank(1), RenderBlank(2)});
    for (const BackDesign& back : kBacks) {
        QSvgRenderer art;
        LoadSvg(art, sources.art + '/' + back.file, nullptr);
        Picture picture{QString::fromLatin1(back.name), RenderBack(art, 1), RenderBack(art, 2)};
        out.push_back({picture.name + '2', Dimmed(picture.normal), Dimmed(picture.doubled)});
        out.insert(out.end() - 1, std::move(picture));
    }
}

}  // namespace lumo::gen
