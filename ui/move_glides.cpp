/*
 * Pairs each card that leaves a picture with the next one that arrives; Leaving has to be called
 * while the picture still shows its card, or nothing is noted.
 */
#include "ui/move_glides.h"

#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/felt_pictures.h"

namespace lumo {

void MoveGlides::Reset() {
    motion_.Drop();
    leftHand_ = 0;
    pileTaken_ = false;
}

void MoveGlides::Leaving(int image) {
    if (!pictures_.ShowsCard(image)) return;
    if (IsHandImage(image)) leftHand_ = image;
    if (image == kPileImage) pileTaken_ = true;
}

void MoveGlides::Arrived(int image, bool wasEmpty, const QPixmap& before) {
    if (image == kPileImage) {
        // A card from a hand glides even onto a covered pile; without one, only an empty pile gets
        // a glide, from the stock.
        if (leftHand_ != 0) {
            motion_.Plan(pictures_.At(leftHand_), pictures_.At(kPileImage), before);
            leftHand_ = 0;
        } else if (wasEmpty) {
            motion_.Plan(pictures_.At(kStockImage), pictures_.At(kPileImage), before);
        }
    } else if (IsHandImage(image) && wasEmpty) {
        motion_.Plan(pictures_.At(pileTaken_ ? kPileImage : kStockImage), pictures_.At(image),
                     before);
        pileTaken_ = false;
    }
}

}  // namespace lumo
