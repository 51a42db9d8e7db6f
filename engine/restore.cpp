// Taking up a saved game: only the stored fields are trusted; every picture, tag, button and
// label is built again from them.
#include "engine/engine.h"

namespace lumo {

void Engine::RestoreTable() {
    pendingDeal_ = false;  // a deal queued for the game that was on the table
    const int32_t orderedSuit = s_.OrderedSuit;
    view_.ClearAllPictures();
    s_.ClearTableFields();
    s_.OrderedSuit = orderedSuit;

    ShowSeatNames();

    // Picture k of a seat shows slot k, as every deal and draw pairs them; the end of a round
    // shows all hands.
    for (int i = 0; i < s_.PlayerCount; ++i) {
        const int seat = SeatInPlay(i);
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const int card = s_.Hands[seat][slot];
            if (card == 0) continue;
            const int image = HandImage(seat, slot);
            s_.SlotTag[image] = slot;
            ShowHandCard(seat, image, card);
        }
        view_.StackHand(seat);
    }

    if (s_.PileCount > 0) {
        ShowPicture(kPileImage, s_.TopCard());
        s_.PileVacant = kPileShown;
    } else {
        s_.PileVacant = kPileVacant;
    }
    if (s_.OrderedSuit > 0) view_.ShowPicture(kSuitImage, "ASK" + std::to_string(s_.OrderedSuit));

    view_.ScoreTableRestore(s_.PlayerCount, static_cast<int>(s_.ScoreHistory.size()));
    view_.ScoreTableSetColour(ScoreColour::Window);
    view_.ScoreTableRepaint();

    SetCurrentPlayer(s_.CurrentPlayer);
    run_.seat = 0;  // a restored game starts a fresh history of the seat to move

    if (s_.RoundOver) {
        DisarmStock();
        view_.SetPassButton(false, false);
        view_.SetDealButton(true);
        view_.FocusDealButton();
    } else {
        view_.SetDealButton(false);
        if (s_.PileCount == 0) {
            // The dealer took the up-card jack and must lay a card before anything else, as
            // right after that deal: no draw, and "Пас" shown but not yet allowed.
            DisarmStock();
            view_.SetPassButton(true, false);
        } else if (s_.MayDraw) {
            ArmStock();
        } else {
            DisarmStock();
        }
    }

    s_.GameOver = false;
    view_.ApplyMenuSet(MenuSet::InGame);
}

}  // namespace lumo
