#include "resources/card_painting.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>

#include "model/cards.h"

namespace lumo {
namespace {

// The deck draws a card 359 x 539 units with a 3-unit border (362 x 542 over the border) and
// corners of 29.944 units. Our own cards copy that outline, so that every card on the table has
// one shape.
constexpr double kDeckWidth = 362.0;
constexpr double kDeckHeight = 542.0;
constexpr double kDeckBorder = 3.0;
constexpr double kDeckCorner = 29.944;
const QColor kDeckInk(0x2b, 0x2b, 0x2b);

QImage NewImage(QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

// The painter maps deck units onto the card body. The deck's 362 x 542 is within 0.2 % of 2 : 3;
// filling the body exactly keeps the card's edges on whole pixels.
void MapDeckUnits(QPainter& painter, const QRectF& body) {
    painter.translate(body.topLeft());
    painter.scale(body.width() / kDeckWidth, body.height() / kDeckHeight);
}

QRectF DeckOutline() {
    const double half = kDeckBorder / 2;
    return QRectF(half, half, kDeckWidth - kDeckBorder, kDeckHeight - kDeckBorder);
}

// A card of the deck as EncodeDeckCard writes it, every number little-endian:
//   "LDK2", width and height (float32), the number of shapes (uint32), then for each shape
//   its colour (uint32 ARGB), its fill rule (uint8: 0 odd-even, 1 winding), the number of
//   path elements (uint32), their kinds (uint8 each, as QPainterPath numbers them) and their
//   points (float32 x and y each).
// The layout is made for reading fast: a court card has tens of thousands of points.
constexpr quint32 kDeckCardMagic = 0x324b444c;  // "LDK2"

class ByteWriter {
  public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    template <typename T>
    void Put(T value) {
        const T little = qToLittleEndian(value);
        out_.append(reinterpret_cast<const char*>(&little), sizeof little);
    }
    void Put(float value) { Put(std::bit_cast<quint32>(value)); }

  private:
    QByteArray& out_;
};

class ByteReader {
  public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}
    bool Has(qsizetype count) const { return count >= 0 && bytes_.size() - at_ >= count; }
    template <typename T>
    bool Get(T* value) {
        if (!Has(sizeof(T))) return false;
        *value = qFromLittleEndian<T>(bytes_.data() + at_);
        at_ += sizeof(T);
        return true;
    }
    bool Get(float* value) {
        quint32 bits = 0;
        if (!Get(&bits)) return false;
        *value = std::bit_cast<float>(bits);
        return true;
    }
    // The next `count` bytes, which the caller has checked are there.
    const uchar* Take(qsizetype count) {
        const auto* start = reinterpret_cast<const uchar*>(bytes_.data() + at_);
        at_ += count;
        return start;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

float PointAt(const uchar* points, quint32 index) {
    return std::bit_cast<float>(qFromLittleEndian<quint32>(points + 4 * size_t{index}));
}

// Rebuilds a path from its element kinds and points into `path`, which keeps its memory from
// one shape to the next; false when they do not make a path.
bool ReadPath(const uchar* kinds, const uchar* points, quint32 count, QPainterPath& path) {
    path.clear();
    path.reserve(static_cast<int>(count));
    auto point = [&](quint32 i) {
        return QPointF(PointAt(points, 2 * i), PointAt(points, 2 * i + 1));
    };
    for (quint32 i = 0; i < count; ++i) {
        switch (kinds[i]) {
            case QPainterPath::MoveToElement:
                path.moveTo(point(i));
                break;
            case QPainterPath::LineToElement:
                if (i == 0) return false;
                path.lineTo(point(i));
                break;
            case QPainterPath::CurveToElement:
                if (i == 0 || count - i < 3 || kinds[i + 1] != QPainterPath::CurveToDataElement ||
                    kinds[i + 2] != QPainterPath::CurveToDataElement)
                    return false;
                path.cubicTo(point(i), point(i + 1), point(i + 2));
                i += 2;
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// Spare columns that cannot be split evenly leave the odd one on the right, so that at the
// design size the card's edges stay on whole pixels (3 left, 4 right).
QRectF CardBody(QSize pixels) {
    const double width = pixels.height() * 2.0 / 3.0;
    const double spare = pixels.width() - width;
    const double left = std::fmod(spare, 2.0) == 1.0 ? std::floor(spare / 2) : spare / 2;
    return QRectF(left, 0.0, width, pixels.height());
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

QString DeckElementOfCard(int id) {
    return DeckSuit(CardSuit(id)) + '_' + DeckRank(CardValue(id));
}

QByteArray EncodeDeckCard(const DeckCard& card) {
    QByteArray bytes;
    ByteWriter out(bytes);
    out.Put(kDeckCardMagic);
    out.Put(static_cast<float>(card.size.width()));
    out.Put(static_cast<float>(card.size.height()));
    out.Put(static_cast<quint32>(card.shapes.size()));
    for (const DeckShape& shape : card.shapes) {
        const QPainterPath& path = shape.outline;
        out.Put(static_cast<quint32>(shape.color));
        out.Put(static_cast<quint8>(path.fillRule() == Qt::WindingFill ? 1 : 0));
        out.Put(static_cast<quint32>(path.elementCount()));
        for (int i = 0; i < path.elementCount(); ++i)
            out.Put(static_cast<quint8>(path.elementAt(i).type));
        for (int i = 0; i < path.elementCount(); ++i) {
            out.Put(static_cast<float>(path.elementAt(i).x));
            out.Put(static_cast<float>(path.elementAt(i).y));
        }
    }
    return bytes;
}

// Each shape is read into the same path and filled at once, so that drawing a card takes and
// gives back little memory: a court card has tens of thousands of points.
std::optional<QImage> PaintFace(QByteArrayView card, QSize pixels) {
    ByteReader in(card);
    quint32 magic = 0;
    float width = 0;
    float height = 0;
    quint32 count = 0;
    if (!in.Get(&magic) || magic != kDeckCardMagic || !in.Get(&width) || !in.Get(&height) ||
        !in.Get(&count) || !(width > 0 && height > 0))
        return std::nullopt;

    QImage image = NewImage(pixels);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF body = CardBody(pixels);
    painter.translate(body.topLeft());
    painter.scale(body.width() / width, body.height() / height);
    QPainterPath path;
    for (quint32 shape = 0; shape < count; ++shape) {
        quint32 color = 0;
        quint8 rule = 0;
        quint32 elements = 0;
        if (!in.Get(&color) || !in.Get(&rule) || rule > 1 || !in.Get(&elements) ||
            !in.Has(qsizetype{elements} * 9))
            return std::nullopt;
        const uchar* kinds = in.Take(elements);
        const uchar* points = in.Take(qsizetype{elements} * 8);
        if (!ReadPath(kinds, points, elements, path)) return std::nullopt;
        path.setFillRule(rule == 1 ? Qt::WindingFill : Qt::OddEvenFill);
        painter.fillPath(path, QColor::fromRgba(color));
    }
    if (!in.AtEnd()) return std::nullopt;
    return image;
}

QImage PaintBlankCard(QSize pixels) {
    QImage image = NewImage(pixels);
    QPainter painter(&image);
    Prepare(painter);
    MapDeckUnits(painter, CardBody(pixels));
    painter.setPen(QPen(kDeckInk, kDeckBorder));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(DeckOutline(), kDeckCorner, kDeckCorner);
    return image;
}

// The back's design fills the card inside a narrow white margin. It is drawn on a layer of its
// own and cut to a rounded shape there, because a painter's clip would leave the corners jagged.
QImage PaintBack(QSvgRenderer& art, QSize pixels) {
    constexpr double kMargin = 17.0;  // deck units, about 3 pixels at the design size
    constexpr double kInnerCorner = 16.0;
    const QRectF inner(kMargin, kMargin, kDeckWidth - 2 * kMargin, kDeckHeight - 2 * kMargin);

    auto paintOnLayer = [&](const std::function<void(QPainter&)>& paint) {
        QImage layer = NewImage(pixels);
        QPainter painter(&layer);
        Prepare(painter);
        MapDeckUnits(painter, CardBody(pixels));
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
    QImage image = PaintBlankCard(pixels);
    QPainter painter(&image);
    painter.drawImage(0, 0, layer);
    return image;
}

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

}  // namespace lumo
