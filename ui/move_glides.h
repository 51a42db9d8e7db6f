// Which card glides where, read from the felt's pictures as the events of a chain of moves
// change them: a card that left a hand for the pile, the turned-up card from the stock, a dealt
// or drawn card from the stock to a hand (from the pile when a turned-up jack was taken).
// Anything shown outside a chain of moves (a restored game) just appears.
#pragma once

#include <QPixmap>

namespace lumo {

class CardMotion;
class FeltPictures;

class MoveGlides {
  public:
    MoveGlides(FeltPictures& pictures, CardMotion& motion) : pictures_(pictures), motion_(motion) {}

    // A new chain of moves, or the whole table cleared: nothing is under way.
    void Reset();
    // The picture is about to be cleared during a chain.
    void Leaving(int image);
    // The picture shows a card now; `before` is what it showed (null when empty).
    void Arrived(int image, bool wasEmpty, const QPixmap& before);

  private:
    FeltPictures& pictures_;
    CardMotion& motion_;
    int leftHand_ = 0;        // the hand picture a card just left for the pile
    bool pileTaken_ = false;  // the pile's card just went to a hand
};

}  // namespace lumo
