// The small pictures: the ordered suit, the suit order dialog's symbols, the turn marker, the
// score table's letters, the about box's title and the program icon.

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <functional>

#include "resources/generator/generator.h"
#include "resources/picture_names.h"

namespace lumo::gen {
namespace {

const QColor kInk(0x2b, 0x2b, 0x2b);  // the deck's black
const QColor kRed(0xe0, 0x41, 0x29);  // the deck's red

using Painting = std::function<void(QPainter&, int scale)>;

Picture Render(const QString& name, QSize nominal, const Painting& paint) {
    Picture picture{name, NewImage(nominal, 1), NewImage(nominal, 2),
                    NewImage(nominal, kMasterScale)};
    for (QImage* image : {&picture.normal, &picture.doubled, &picture.master}) {
        QPainter painter(image);
        const int scale = image->width() / nominal.width();
        PreparePainter(painter, scale);
        paint(painter, scale);
    }
    return picture;
}

// Letters are drawn as outlines placed by their own bounds, so they sit exactly where they are
// meant to at both scales instead of where hinting would nudge them.
QPainterPath Letters(const QFont& font, const QString& text) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QPainterPath CentredOn(const QPainterPath& path, QPointF centre) {
    return path.translated(centre - path.boundingRect().center());
}

QFont PixelFont(const QString& family, int pixels, QFont::Weight weight) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// The ordered suit lies on the felt next to the pile, so it gets a little white card of its own.
Picture AskPicture(QSvgRenderer& deck, int suit) {
    static const std::array<const char*, 4> kSymbols = {"spade_symbol", "club_symbol",
                                                        "diamond_symbol", "heart_symbol"};
    const QString element = QString::fromLatin1(kSymbols[static_cast<size_t>(suit - 1)]);
    if (!deck.elementExists(element))
        throw GeneratorError("the card deck has no \"" + element.toStdString() + "\"");
    return Render(QStringLiteral("ASK%1").arg(suit), QSize(33, 33), [&](QPainter& p, int) {
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, 32, 32), 4.5, 4.5);
        const QRectF bounds = deck.boundsOnElement(element);
        const double fit = 22.0 / std::max(bounds.width(), bounds.height());
        const QSizeF size = bounds.size() * fit;
        deck.render(&p, element,
                    QRectF(QPointF(16.5 - size.width() / 2, 16.5 - size.height() / 2), size));
    });
}

Picture SuitSymbol(const Sources& sources, int suit) {
    static const std::array<const char*, 4> kFiles = {"suit_spade.svg", "suit_club.svg",
                                                      "suit_diamond.svg", "suit_heart.svg"};
    QSvgRenderer art;
    LoadSvg(art, sources.art + '/' + kFiles[static_cast<size_t>(suit - 1)], nullptr);
    return Render(QStringLiteral("SUIT%1").arg(suit), QSize(20, 20),
                  [&](QPainter& p, int) { art.render(&p, QRectF(0, 0, 20, 20)); });
}

Picture YourMove(const Fonts& fonts) {
    return Render(QStringLiteral("YOURMOVE"), QSize(49, 49), [&](QPainter& p, int) {
        const QRectF tile(0.75, 0.75, 47.5, 47.5);
        QLinearGradient green(0, 0, 0, 49);
        green.setColorAt(0.0, QColor(0x5c, 0xc9, 0x5e));
        green.setColorAt(1.0, QColor(0x1f, 0x8a, 0x33));
        p.setPen(QPen(QColor(0x0d, 0x4a, 0x1a), 1.5));
        p.setBrush(green);
        p.drawRoundedRect(tile, 8, 8);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(2, 2, -2, -2), 6, 6);

        const QFont font = PixelFont(fonts.sans, 14, QFont::Bold);
        const QPainterPath lines[] = {CentredOn(Letters(font, QStringLiteral("ВАШ")), {24.5, 17}),
                                      CentredOn(Letters(font, QStringLiteral("ХОД")), {24.5, 32})};
        for (const QPainterPath& line : lines) {
            p.fillPath(line.translated(0.6, 0.8), QColor(0x0d, 0x4a, 0x1a, 170));
            p.fillPath(line, Qt::white);
        }
    });
}

// The letters of the title word grow from the same left edge, so a column of them reads as the
// word being spelt out. The ground stays clear: the score table shows through in its own colour,
// white in play and grey once the game is over.
std::array<Picture, 4> ScoreLetters(const Fonts& fonts) {
    const QString word = QStringLiteral("лумо");
    const QSizeF size(45, 20);
    constexpr double kRoom = 37.0;  // leaves the word a margin inside the score table's cell
    QFont font = PixelFont(fonts.sans, 15, QFont::Bold);
    while (font.pixelSize() > 8 && Letters(font, word).boundingRect().width() > kRoom)
        font.setPixelSize(font.pixelSize() - 1);
    const QFontMetricsF metrics(font);
    const double width = Letters(font, word).boundingRect().width();
    const double left = (size.width() - width) / 2 - Letters(font, word).boundingRect().left();
    const double baseline = size.height() / 2 + metrics.xHeight() / 2;
    std::array<Picture, 4> pictures;
    for (int n = 1; n <= 4; ++n) {
        const QPainterPath path = Letters(font, word.left(n)).translated(left, baseline);
        pictures[static_cast<size_t>(n - 1)] =
            Render(QStringLiteral("LET%1").arg(n), size.toSize(),
                   [&](QPainter& p, int) { p.fillPath(path, kRed); });
    }
    return pictures;
}

// White on a transparent ground; a faint shadow keeps the letters readable on a light ground too.
Picture AboutTitle(const Fonts& fonts) {
    return Render(QStringLiteral("ABOUT"), QSize(164, 44), [&](QPainter& p, int) {
        const QPainterPath small = CentredOn(
            Letters(PixelFont(fonts.sans, 12, QFont::Normal), QStringLiteral("карточная игра")),
            {82, 7.5});
        QFont big = PixelFont(fonts.serif, 27, QFont::Bold);
        big.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        const QPainterPath title = CentredOn(Letters(big, QStringLiteral("ЛУМО")), {82, 29.5});
        for (const QPainterPath& path : {small, title}) {
            p.fillPath(path.translated(0.8, 1.0), QColor(0, 0, 0, 110));
            p.fillPath(path, Qt::white);
        }
    });
}

QImage IconAt(QSvgRenderer& art, int pixels) {
    QImage image = NewImage(QSize(pixels, pixels), 1);
    QPainter painter(&image);
    PreparePainter(painter, 1);
    art.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

}  // namespace

void RenderSmallPictures(QSvgRenderer& deck, const Sources& sources, const Fonts& fonts,
                         std::vector<Picture>& out) {
    for (int suit = 1; suit <= 4; ++suit)
        out.push_back(AskPicture(deck, suit));
    for (int suit = 1; suit <= 4; ++suit)
        out.push_back(SuitSymbol(sources, suit));
    out.push_back(YourMove(fonts));
    for (Picture& letter : ScoreLetters(fonts))
        out.push_back(std::move(letter));
    out.push_back(AboutTitle(fonts));
    QSvgRenderer icon;
    LoadSvg(icon, sources.art + QStringLiteral("/icon.svg"), nullptr);
    out.push_back({QStringLiteral("ICON"), IconAt(icon, 32), IconAt(icon, 64), QImage()});
}

std::vector<IconImage> RenderIcons(const Sources& sources) {
    QSvgRenderer icon;
    LoadSvg(icon, sources.art + QStringLiteral("/icon.svg"), nullptr);
    std::vector<IconImage> icons;
    for (int size : kIconSizes)
        icons.push_back({size, IconAt(icon, size)});
    return icons;
}

}  // namespace lumo::gen
