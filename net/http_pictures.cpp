#include "net/http_pictures.h"

#include <QBuffer>
#include <QImage>
#include <memory>

#include "resources/card_painting.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo::net {

PictureSource DeckPictures() {
    auto renderer = std::make_shared<PictureRenderer>();
    return [renderer](int pictureId, int width) -> QByteArray {
        if (pictureId < 1 || pictureId > kMostPictureId || width < 1 || width > kMaxPictureWidth)
            return {};
        // The game's card-sized pictures hold the card in their middle; the page wants the card
        // alone, two wide to three high.
        const int height = width * 3 / 2;
        const QSize pixels(height * kCardPictureSize.width() / kCardPictureSize.height(), height);
        const QString name = QString::fromStdString(PictureResourceName(pictureId, 1));
        const QImage picture = renderer->Render(name, pixels);
        const QImage card = picture.copy(CardBody(pixels).toAlignedRect());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!card.save(&buffer, "PNG")) return {};
        return png;
    };
}

}  // namespace lumo::net
