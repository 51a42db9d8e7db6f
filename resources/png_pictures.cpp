#include "resources/png_pictures.h"

#include <QBuffer>
#include <QImage>
#include <memory>

#include "resources/card_painting.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo {

namespace {

// Wider than any screen shows a card: a width past it is no card picture's.
constexpr int kWidestPng = 1024;

}  // namespace

std::function<QByteArray(int, int)> CardPicturesAsPng() {
    auto renderer = std::make_shared<PictureRenderer>();
    return [renderer](int pictureId, int width) -> QByteArray {
        if (pictureId < 1 || pictureId > kPictureBackDimmed || width < 1 || width > kWidestPng)
            return {};
        // The game's card-sized pictures hold the card in their middle; the page wants the card
        // alone, two wide to three high.
        const int height = width * 3 / 2;
        const QSize pixels(height * kCardPictureSize.width() / kCardPictureSize.height(), height);
        const QString name = QString::fromStdString(PictureResourceName(pictureId, 1));
        const QImage card = renderer->Render(name, pixels).copy(CardBody(pixels).toAlignedRect());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!card.save(&buffer, "PNG")) return {};
        return png;
    };
}

}  // namespace lumo
