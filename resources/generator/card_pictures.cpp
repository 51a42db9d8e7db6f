// The card-sized pictures. Every one is 71 x 96 with the card itself 64 x 96 in the middle: the
// deck's cards are about 2 : 3, and drawing them any wider would distort the court figures. The
// drawing itself is shared with the running game (resources/card_painting.h).

#include <QSvgRenderer>
#include <optional>

#include "model/cards.h"
#include "resources/card_painting.h"
#include "resources/generator/generator.h"
#include "resources/picture_names.h"

namespace lumo::gen {

void RenderCards(QSvgRenderer& deck, const Sources& sources, std::vector<Picture>& out,
                 std::vector<DeckCardFile>& deckCards) {
    const QSize normal = kCardPictureSize;
    const QSize doubled = kCardPictureSize * 2;
    for (int id = 1; id <= kCardCount; ++id) {
        const QString element = DeckElementOfCard(id);
        if (!deck.elementExists(element))
            throw GeneratorError("the card deck " + sources.deck.toStdString() + " has no card \"" +
                                 element.toStdString() +
                                 "\"; is it the Atlas deck of "
                                 "gnome-cards-data?");
        // Drawn from the bytes the game will read, so that both draw exactly the same card.
        const QByteArray bytes = EncodeDeckCard(RecordDeckCard(deck, element));
        const std::optional<QImage> face = PaintFace(bytes, normal);
        const std::optional<QImage> doubledFace = PaintFace(bytes, doubled);
        if (!face || !doubledFace)
            throw GeneratorError("the card \"" + element.toStdString() + "\" does not read back");
        deckCards.push_back({element, bytes});
        out.push_back({QString::fromStdString(CardPictureName(id)), *face, *doubledFace, QImage()});
    }
    out.push_back(
        {QStringLiteral("EMPTY"), PaintBlankCard(normal), PaintBlankCard(doubled), QImage()});
    for (const BackDrawing& back : kBackDrawings) {
        QSvgRenderer art;
        LoadSvg(art, sources.art + '/' + back.file, nullptr);
        Picture picture{QString::fromLatin1(back.name), PaintBack(art, normal),
                        PaintBack(art, doubled), QImage()};
        out.push_back(
            {picture.name + '2', Dimmed(picture.normal), Dimmed(picture.doubled), QImage()});
        out.insert(out.end() - 1, std::move(picture));
    }
}

}  // namespace lumo::gen
