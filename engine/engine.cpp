#include "engine/engine.h"

#include <algorithm>
#include <string>

#include "ai/suit_choice.h"
#include "model/legality.h"

namespace lumo {

namespace {

// Clears a flag for the lifetime of a scope, whichever way the scope is left.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

Engine::Engine(GameState& state, TableView& view, RandomSource& random)
    : s_(state), view_(view), random_(random) {}

void Engine::ShowPicture(int image, int pictureId) {
    view_.ShowPicture(image, PictureResourceName(pictureId, s_.BackDesign));
}

// ---------------------------------------------------------------------------------------------
// Seats and turns

int Engine::SeatAfter(int k) const {
    const int current = s_.CurrentPlayer;
    if (k == 0) return current;
    if (s_.PlayerCount == 2) {
        if (k != 1) return current;
        return current == 1 ? 3 : 1;
    }
    const int seat = current + k;
    return seat > s_.PlayerCount ? seat % s_.PlayerCount : seat;
}

void Engine::SetCurrentPlayer(int seat) {
    s_.CurrentPlayer = seat == 0 ? SeatAfter(1) : seat;
    if (s_.CurrentPlayer != run_.seat) run_.seat = 0;
    for (int marker = 1; marker <= kSeats; ++marker) {
        if (marker == s_.CurrentPlayer)
            view_.ShowPicture(MoveImage(marker), "YOURMOVE");
        else
            view_.ClearPicture(MoveImage(marker));
    }
}

// The computer seats move one after another in this loop, never by nesting: a card laid by a
// computer ends in this call again, which then returns at once and lets the loop go on. A deal
// that a computer-only table makes by itself is queued here too, so a whole game runs at a
// constant call depth.
void Engine::RunComputerSeats() {
    if (chainRunning_) return;
    FlagScope running(chainRunning_);
    // A stop keeps a queued deal: the game may go on after it (the user said no to ending it).
    for (;;) {
        while (!s_.RoundOver && s_.PlayerKind[s_.CurrentPlayer] == 1) {
            if (view_.StopRequested()) return;
            s_.MayDraw = true;
            ComputerTurn(s_.CurrentPlayer);
        }
        if (!pendingDeal_ || view_.StopRequested()) return;
        view_.Pause(s_.AnimDelay);
        if (view_.StopRequested()) return;
        DealRound();
    }
}

// ---------------------------------------------------------------------------------------------
// Dealing

int Engine::FreeStockSlot(int start) const {
    for (int p = std::max(start, 1); p <= kCardCount; ++p)
        if (s_.Stock[p] == 0) return p;
    for (int p = 1; p <= kCardCount; ++p)
        if (s_.Stock[p] == 0) return p;
    return 0;
}

// Empty points labels, and the names of the seats in play beside them.
void Engine::ShowSeatNames() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        view_.SetPointsLabel(seat, "");
        view_.SetNameLabel(seat, "");
    }
    for (int i = 0; i < s_.PlayerCount; ++i)
        view_.SetNameLabel(SeatInPlay(i), view_.SeatName(SeatInPlay(i)));
}

void Engine::ResetTable() {
    s_.ScoreHistory.clear();
    view_.ScoreTableReset(s_.PlayerCount);
    view_.ClearAllPictures();
    s_.ClearTableFields();
    ShowPicture(kStockImage, kPictureBack);
    ShowSeatNames();
    view_.SetPassButton(false, false);
    s_.Scores.fill(0);
    s_.Losses.fill(0);
    s_.CurrentPlayer = 1;
    run_.seat = 0;
}

void Engine::DealRound() {
    pendingDeal_ = false;  // whoever deals, the queued deal is this one
    if (s_.GameOver) {
        view_.ScoreTableSetColour(ScoreColour::Window);
        ResetTable();
    }
    s_.GameOver = false;
    view_.ApplyMenuSet(MenuSet::InGame);
    s_.RoundOver = false;
    view_.SetDealButton(false);
    view_.ClearAllPictures();
    s_.ClearTableFields();
    for (int seat = 1; seat <= kSeats; ++seat)
        view_.SetPointsLabel(seat, "");
    s_.Pile.fill(0);
    s_.Stock.fill(0);
    run_.seat = 0;
    SetCurrentPlayer(s_.CurrentPlayer);

    for (int card = 1; card <= kCardCount; ++card)
        s_.Stock[FreeStockSlot(random_.StartPosition())] = card;
    ShowPicture(kStockImage, kPictureBack);
    s_.StockArmed = kStockArmed;

    s_.HandCount.fill(0);
    for (auto& hand : s_.Hands)
        hand.fill(0);
    const int dealt = 4 * s_.PlayerCount;
    for (int i = 1; i <= dealt; ++i) {
        const int seat = SeatAfter(i % s_.PlayerCount);
        const int slot = ++s_.HandCount[seat];
        s_.Hands[seat][slot] = s_.Stock[i];
        const int image = HandImage(seat, slot);
        ShowHandCard(seat, image, s_.Stock[i]);
        s_.SlotTag[image] = slot;
        view_.BringFront(image, seat);
        view_.Pause(s_.AnimDelay / 3);
    }

    s_.PileCount = 1;
    s_.Pile[0] = s_.Stock[dealt + 1];
    s_.StockPos = dealt + 2;
    s_.StockSize = kCardCount;
    ShowPicture(kPileImage, s_.Pile[0]);
    s_.PileVacant = kPileShown;
    view_.Pause(s_.AnimDelay);

    const int upCard = s_.Pile[0];
    const int v = CardValue(upCard);
    if (CardObligesAnotherMove(upCard, s_.PlayerCount) || v == kJack) {
        if (v == 7) ForcedDraws(2);
        if (IsKingOfHearts(upCard)) ForcedDraws(4);
        if (v == kJack) {
            TakeUpCard(s_.CurrentPlayer);
            DisarmStock();
            view_.SetPassButton(true, false);
        }
    } else if (v == 6) {
        s_.CurrentPlayer = SeatAfter(2);
    } else if (v == 8 && s_.PlayerCount == 4) {
        s_.CurrentPlayer = SeatAfter(3);
    } else {
        s_.CurrentPlayer = SeatAfter(1);
    }
    SetCurrentPlayer(s_.CurrentPlayer);
    RunComputerSeats();
}

// The seat after the one that laid (or turned up) a seven or the king of hearts draws, with a
// pause before the first card and between the cards.
void Engine::ForcedDraws(int count) {
    const int victim = SeatAfter(1);
    for (int i = 0; i < count; ++i) {
        view_.Pause(s_.AnimDelay);
        DrawCard(victim);
    }
}

// A closed hand shows backs while the round runs; after it every hand lies face up.
void Engine::ShowHandCard(int seat, int image, int card) {
    ShowPicture(image, s_.CardsClosed[seat] == 1 && !s_.RoundOver ? kPictureBack : card);
}

// ---------------------------------------------------------------------------------------------
// Playing a card

void Engine::MoveToPile(int image, int seat) {
    const int slot = s_.SlotTag[image];
    s_.Pile[s_.PileCount++] = s_.Hands[seat][slot];
    s_.Hands[seat][slot] = 0;
    --s_.HandCount[seat];
    s_.SlotTag[image] = 0;
    view_.ClearPicture(image);
}

void Engine::PlayCard(int image, int seat) {
    const int slot = s_.SlotTag[image];
    if (slot == 0 || s_.Hands[seat][slot] == 0) return;
    const int card = s_.Hands[seat][slot];

    if (s_.IsPileVacant()) {
        MoveToPile(image, seat);
        ShowPicture(kPileImage, card);
        s_.PileVacant = kPileShown;
    } else if (!CanCover(card, s_.TopCard(), s_.OrderedSuit)) {
        ShowPicture(image, kPictureEmpty);
        view_.Pause(kFlashMs);
        ShowHandCard(seat, image, card);
        return;
    } else {
        MoveToPile(image, seat);
        view_.SendBack(image, seat);
        ShowPicture(kPileImage, card);
        s_.PileVacant = kPileShown;
        if (s_.OrderedSuit > 0) {
            s_.OrderedSuit = 0;
            view_.ClearPicture(kSuitImage);
        }
        if (s_.StockPos == 0) RefillStock();
    }

    const int v = CardValue(card);
    if (CardObligesAnotherMove(card, s_.PlayerCount)) {
        if (v == 7) ForcedDraws(2);
        if (IsKingOfHearts(card)) ForcedDraws(4);
    } else if (s_.HandCount[seat] == 0 && !(v == 6 || (v == 8 && s_.PlayerCount == 4))) {
        EndRound(0);
        return;
    } else if (v == kJack && s_.HandCount[seat] > 0 &&
               std::count_if(s_.Hands[seat].begin() + 1, s_.Hands[seat].end(),
                             [](int c) { return IsJack(c); }) == s_.HandCount[seat]) {
        const int jacks = s_.HandCount[seat];
        for (int j = 1; j <= kHandSlots; ++j) {
            if (!IsJack(s_.Hands[seat][j])) continue;
            view_.Pause(s_.AnimDelay);
            AutoPlayJack(seat, j);
        }
        EndRound(jacks + 1);
        return;
    } else if (v == 6) {
        SetCurrentPlayer(SeatAfter(2));
    } else if (v == 8 && s_.PlayerCount == 4) {
        SetCurrentPlayer(SeatAfter(3));
    } else {
        if (v == kJack) OrderSuit();
        SetCurrentPlayer(SeatAfter(1));
    }
    ArmStock();
    RunComputerSeats();
}

void Engine::OrderSuit() {
    const int suggestion = ChooseSuit(HandOf(s_.CurrentPlayer), random_);
    int suit = suggestion;
    if (s_.PlayerKind[s_.CurrentPlayer] != 1) {
        suit = view_.AskSuit(suggestion);
        if (suit < 1 || suit > 4) suit = suggestion;
        view_.RepaintTable();
    }
    s_.OrderedSuit = suit;
    view_.ShowPicture(kSuitImage, "ASK" + std::to_string(suit));
}

void Engine::EndRound(int jackRunLength) {
    DisarmStock();
    view_.SetPassButton(false, false);
    s_.RoundOver = true;
    ScoreRound(jackRunLength);
}

void Engine::AutoPlayJack(int seat, int slot) {
    for (int k = 1; k <= kHandSlots; ++k) {
        const int image = HandImage(seat, k);
        if (s_.SlotTag[image] != slot) continue;
        const int card = s_.Hands[seat][slot];
        MoveToPile(image, seat);
        ShowPicture(kPileImage, card);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing and passing

int Engine::FirstFreeSlot(int seat) const {
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (s_.Hands[seat][slot] == 0) return slot;
    return 0;
}

int Engine::FirstFreePicture(int seat) const {
    for (int k = 1; k <= kHandSlots; ++k)
        if (s_.SlotTag[HandImage(seat, k)] == 0) return HandImage(seat, k);
    return 0;
}

void Engine::DrawCard(int seat) {
    if (s_.StockPos == 0 || s_.HandCount[seat] >= kHandSlots) return;
    const int slot = FirstFreeSlot(seat);
    const int card = s_.Stock[s_.StockPos];
    s_.Hands[seat][slot] = card;
    ++s_.HandCount[seat];
    const int image = FirstFreePicture(seat);
    ShowHandCard(seat, image, card);
    s_.SlotTag[image] = slot;
    view_.BringFront(image, seat);

    if (++s_.StockPos <= s_.StockSize) return;
    s_.Stock.fill(0);
    if (s_.PileCount == 1) {
        s_.StockPos = 0;
        view_.ClearPicture(kStockImage);
        return;
    }
    RefillStock();
}

void Engine::RefillStock() {
    const int top = s_.TopCard();
    for (int i = 0; i + 1 < s_.PileCount; ++i)
        s_.Stock[i + 1] = s_.Pile[i];
    s_.StockPos = 1;
    s_.StockSize = s_.PileCount - 1;
    s_.Pile.fill(0);
    s_.PileCount = 1;
    s_.Pile[0] = top;
    ShowPicture(kStockImage, kPictureBack);
}

void Engine::TakeUpCard(int seat) {
    const int slot = FirstFreeSlot(seat);
    const int card = s_.TopCard();
    s_.Hands[seat][slot] = card;
    ++s_.HandCount[seat];
    s_.Pile[s_.PileCount - 1] = 0;
    s_.PileCount = 0;
    view_.ClearPicture(kPileImage);
    s_.PileVacant = kPileVacant;
    const int image = FirstFreePicture(seat);
    ShowHandCard(seat, image, card);
    s_.SlotTag[image] = slot;
    view_.BringFront(image, seat);
}

void Engine::ArmStock() {
    view_.SetPassButton(false, false);
    ShowPicture(kStockImage, kPictureBack);
    s_.StockArmed = kStockArmed;
}

void Engine::DisarmStock() {
    view_.SetPassButton(true, true);
    ShowPicture(kStockImage, kPictureBackDimmed);
    s_.StockArmed = kStockDisarmed;
}

void Engine::Image65Click() {
    if (!s_.IsStockArmed()) return;
    DrawCard(s_.CurrentPlayer);
    DisarmStock();
    if (HasPlayableCard(s_.CurrentPlayer)) return;
    if (!view_.OptionChecked(Option::AutoMove)) return;
    view_.Pause(s_.AnimDelay);
    SetCurrentPlayer(SeatAfter(1));
    ArmStock();
    RunComputerSeats();
}

void Engine::Button5Click() {
    SetCurrentPlayer(0);
    ArmStock();
    RunComputerSeats();
}

// ---------------------------------------------------------------------------------------------
// Scoring

void Engine::ScoreRound(int jackRunLength) {
    int multiplier = 1;
    int queenBonus = 0;
    if (jackRunLength > 0) {
        multiplier = 2 * jackRunLength;
    } else {
        const int top = s_.TopCard();
        if (IsJack(top)) multiplier = 2;
        if (CardValue(top) == kQueen) queenBonus = CardSuit(top) == kSpades ? -20 : -10;
    }

    const bool firstRow = s_.ScoreHistory.empty();
    s_.ScoreHistory.push_back(ScoreRow{});
    if (firstRow) {
        view_.ScoreTableFillFirstRow();
    } else {
        if (s_.ScoreHistory.size() == 25) view_.ScoreTableNarrow();
        view_.ScoreTableAddRow();
    }

    for (int p = 0; p < s_.PlayerCount; ++p) {
        const int seat = SeatInPlay(p);
        int handValue = 0;
        int held = 0;
        int jacks = 0;
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const int card = s_.Hands[seat][slot];
            if (card == 0) continue;
            if (s_.CardsClosed[seat] == 1) {
                for (int k = 1; k <= kHandSlots; ++k)
                    if (s_.SlotTag[HandImage(seat, k)] == slot)
                        ShowPicture(HandImage(seat, k), card);
            }
            handValue += CardPoints(card);
            ++held;
            if (IsJack(card)) ++jacks;
        }
        if (held >= 1 && jacks == held) handValue += 18 * held;
        const int points =
            seat == s_.CurrentPlayer ? handValue + queenBonus : handValue * multiplier;
        view_.SetPointsLabel(seat, std::to_string(points));

        int32_t& entry = s_.ScoreHistory.back()[p];
        if (points == 0) {
            entry = s_.Scores[seat];
        } else {
            s_.Scores[seat] += points;
            if (s_.Scores[seat] > 100) {
                ++s_.Losses[seat];
                entry = -1000 * s_.Losses[seat];
                s_.Scores[seat] = 0;
                if (s_.Losses[seat] >= 4) {
                    s_.GameOver = true;
                    view_.ApplyMenuSet(MenuSet::FourthLetter);
                }
            } else {
                if (s_.Scores[seat] == 100) s_.Scores[seat] = 0;
                entry = s_.Scores[seat];
            }
        }
        view_.ScoreTableRepaint();
    }

    if (s_.GameOver) {
        view_.ShowGameOver();
        view_.RepaintTable();
        view_.ApplyMenuSet(MenuSet::NoGame);
        return;
    }
    view_.SetDealButton(true);
    view_.FocusDealButton();
    bool allComputers = true;
    for (int p = 0; p < s_.PlayerCount; ++p)
        allComputers = allComputers && s_.PlayerKind[SeatInPlay(p)] == 1;
    if (allComputers && view_.OptionChecked(Option::AutoDeal)) {
        if (chainRunning_) {
            pendingDeal_ = true;  // dealt by the loop of computer moves, after this move ends
        } else {
            view_.Pause(s_.AnimDelay);
            DealRound();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Legality

bool Engine::HasPlayableCard(int seat) const {
    const int top = s_.TopCard();
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        const int card = s_.Hands[seat][slot];
        if (card != 0 && CanCover(card, top, s_.OrderedSuit)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The computer's turn

int Engine::PictureOfCard(int seat, int card) const {
    for (int k = 1; k <= kHandSlots; ++k) {
        const int image = HandImage(seat, k);
        const int slot = s_.SlotTag[image];
        if (slot != 0 && s_.Hands[seat][slot] == card) return image;
    }
    return 0;
}

Hand Engine::HandOf(int seat) const {
    Hand hand{};
    std::copy(s_.Hands[seat].begin() + 1, s_.Hands[seat].end(), hand.begin());
    return hand;
}

Engine::Snapshot Engine::Take() const {
    Snapshot shot{};
    shot.hands = s_.Hands;
    shot.pile = s_.Pile;
    if (s_.StockPos != 0)
        std::copy(s_.Stock.begin() + s_.StockPos, s_.Stock.begin() + s_.StockSize + 1,
                  shot.stock.begin());
    shot.pileCount = s_.PileCount;
    shot.stockPos = s_.StockPos == 0 ? 0 : s_.StockSize - s_.StockPos + 1;
    shot.stockSize = 0;
    shot.orderedSuit = s_.OrderedSuit;
    shot.pileVacant = s_.PileVacant;
    return shot;
}

// Cards that cover each other and oblige another move without making anybody draw (aces; sixes
// with two players, eights with three) can let a seat lay, draw back from the refilled stock and
// lay again for ever. A seat that meets the very table it had before in its own run passes.
bool Engine::RepeatsOwnRun(int seat) {
    if (run_.seat != seat) {
        run_.seat = seat;
        run_.seen.clear();
    }
    Snapshot now = Take();
    if (std::find(run_.seen.begin(), run_.seen.end(), now) != run_.seen.end()) return true;
    run_.seen.push_back(now);
    return false;
}

void Engine::ComputerTurn(int seat) {
    if (RepeatsOwnRun(seat)) {
        view_.Pause(s_.AnimDelay);
        SetCurrentPlayer(SeatAfter(1));
        ArmStock();
        return;
    }
    for (;;) {
        const Hand hand = HandOf(seat);
        const int top = TopForPlay();
        const bool canPlay =
            top == kVacantPile ? s_.HandCount[seat] != 0 : HandCanCover(hand, top, s_.OrderedSuit);
        if (!canPlay) {
            view_.Pause(s_.AnimDelay);
            if (s_.MayDraw) {
                DrawCard(seat);
                s_.MayDraw = false;
                continue;
            }
            // A pass leaves the stock armed for the next seat, whoever moved before.
            SetCurrentPlayer(SeatAfter(1));
            ArmStock();
            return;
        }
        const int card =
            search_.FindBestChain(hand, top, s_.OrderedSuit, s_.PlayerCount, random_).First();
        const int image = PictureOfCard(seat, card);
        if (image == 0) return;  // the picture pairing is broken; never lay a card blindly
        view_.Pause(s_.AnimDelay);
        if (s_.CardsClosed[seat] == 1) ShowPicture(image, card);
        view_.Pause(s_.AnimDelay);
        PlayCard(image, seat);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Input from the table

void Engine::Image1Click(int image) {
    if (image < 1 || image > kHandSlots * kSeats) return;
    const int slot = s_.SlotTag[image];
    if (slot == 0) return;
    const int seat = SeatOfImage(image);
    if (seat == s_.CurrentPlayer) {
        PlayCard(image, seat);
        return;
    }
    const int card = s_.Hands[seat][slot];
    ShowPicture(image, kPictureEmpty);
    view_.Pause(kFlashMs);
    ShowHandCard(seat, image, card);
}

void Engine::Peek(int image) {
    if (!s_.PeekMode) return;
    int card = 0;
    if (image == kStockImage) {
        if (s_.StockPos != 0) card = s_.Stock[s_.StockPos];
    } else if (image >= 1 && image <= kHandSlots * kSeats) {
        const int seat = SeatOfImage(image);
        const int slot = s_.SlotTag[image];
        if (s_.CardsClosed[seat] == 1 && slot >= 1 && !s_.RoundOver) card = s_.Hands[seat][slot];
    }
    if (card == 0) return;
    ShowPicture(image, card);
    view_.Pause(kPeekMs);
    ShowPicture(image,
                image == kStockImage && !s_.IsStockArmed() ? kPictureBackDimmed : kPictureBack);
}

void Engine::AbandonGame() {
    pendingDeal_ = false;
    s_.GameOver = true;
    view_.ApplyMenuSet(MenuSet::NoGame);
    DisarmStock();
    view_.SetPassButton(false, false);
    s_.RoundOver = true;
    view_.ScoreTableSetColour(ScoreColour::Menu);
    view_.ClearAllPictures();
    s_.ClearTableFields();
    ShowPicture(kStockImage, kPictureBackDimmed);
    run_.seat = 0;
    view_.RepaintTable();
}

}  // namespace lumo
