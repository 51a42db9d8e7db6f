#include "engine/engine.h"

#include <algorithm>
#include <string>

#include "ai/suit_choice.h"
#include "model/legality.h"
#include "model/scoring.h"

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

// A stock that refuses clicks keeps its dimmed look, so the new back does not promise a draw that
// is not there. Once the round is over the hands show their faces.
void Engine::ShowBackDesign() {
    ShowPicture(kStockImage, s_.StockArmed == kStockDisarmed ? kPictureBackDimmed : kPictureBack);
    if (s_.RoundOver) return;
    for (int i = 0; i < s_.PlayerCount; ++i) {
        const int seat = SeatInPlay(i);
        if (s_.CardsClosed[seat] != 1) continue;
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (s_.SlotTag[HandImage(seat, slot)] > 0)
                ShowPicture(HandImage(seat, slot), kPictureBack);
    }
}

// ---------------------------------------------------------------------------------------------
// Seats and turns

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
        view_.Pause(DealStepMs(s_.AnimDelay));
    }

    s_.PileCount = 1;
    s_.Pile[0] = s_.Stock[dealt + 1];
    s_.StockPos = dealt + 2;
    s_.StockSize = kCardCount;
    ShowPicture(kPileImage, s_.Pile[0]);
    s_.PileVacant = kPileShown;
    view_.Pause(s_.AnimDelay);

    // The up-card acts as if the dealer had laid it, but a jack goes to the dealer's hand and
    // leaves the pile vacant for any card.
    const CardEffect effect = EffectOf(s_.Pile[0], s_.PlayerCount);
    if (effect.ordersSuit) {
        TakeUpCard(s_.CurrentPlayer);
        DisarmStock();
        view_.SetPassButton(true, false);
    } else {
        ForcedDraws(effect.draws);
        if (!effect.movesAgain) s_.CurrentPlayer = SeatAfter(effect.advance);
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

    const CardEffect effect = EffectOf(card, s_.PlayerCount);
    if (effect.movesAgain) {
        ForcedDraws(effect.draws);
        ArmStock();
    } else if (s_.HandCount[seat] == 0 && effect.EndsRoundWhenLast()) {
        EndRound(0);
        return;
    } else if (effect.ordersSuit && s_.HandCount[seat] > 0 &&
               std::count_if(s_.Hands[seat].begin() + 1, s_.Hands[seat].end(),
                             [](int c) { return IsJack(c); }) == s_.HandCount[seat]) {
        // Nothing but jacks left: they follow by themselves and end the round.
        const int jacks = s_.HandCount[seat];
        for (int j = 1; j <= kHandSlots; ++j) {
            if (!IsJack(s_.Hands[seat][j])) continue;
            view_.Pause(s_.AnimDelay);
            AutoPlayJack(seat, j);
        }
        EndRound(jacks + 1);
        return;
    } else {
        if (effect.ordersSuit) OrderSuit();
        PassTurn(effect.advance);
    }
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
    if (PlaysStrong(s_.CurrentPlayer)) {
        const GameState table = s_;
        const uint64_t seed = SearchSeed();
        view_.RunLongWork(
            [&] { suit = ChooseStrongSuit(table, table.CurrentPlayer, seed, strongSize_); });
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

// Hand picture k of a seat always shows slot k: every deal, draw and restore pairs them so.
void Engine::AutoPlayJack(int seat, int slot) {
    const int card = s_.Hands[seat][slot];
    MoveToPile(HandImage(seat, slot), seat);
    ShowPicture(kPileImage, card);
}

// ---------------------------------------------------------------------------------------------
// Drawing and passing

int Engine::FirstFreeSlot(int seat) const {
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (s_.Hands[seat][slot] == 0) return slot;
    return 0;
}

void Engine::DrawCard(int seat) {
    if (s_.StockPos == 0 || s_.HandCount[seat] >= kHandSlots) return;
    const int slot = FirstFreeSlot(seat);
    const int card = s_.Stock[s_.StockPos];
    s_.Hands[seat][slot] = card;
    ++s_.HandCount[seat];
    const int image = HandImage(seat, slot);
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
    const int image = HandImage(seat, slot);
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

void Engine::PassTurn(int advance) {
    SetCurrentPlayer(SeatAfter(advance));
    ArmStock();
}

void Engine::StockClicked() {
    if (!s_.IsStockArmed()) return;
    DrawCard(s_.CurrentPlayer);
    DisarmStock();
    if (LegalMoves(s_, s_.CurrentPlayer).AnyCard()) return;
    if (!view_.CurrentOptions().autoMove) return;
    view_.Pause(s_.AnimDelay);
    PassTurn();
    RunComputerSeats();
}

void Engine::PassClicked() {
    PassTurn();
    RunComputerSeats();
}

// ---------------------------------------------------------------------------------------------
// Scoring

void Engine::ScoreRound(int jackRunLength) {
    const RoundScore result = ScoreOfRound(s_, jackRunLength);

    const bool firstRow = s_.ScoreHistory.empty();
    s_.ScoreHistory.push_back(result.row);
    if (firstRow) {
        view_.ScoreTableFillFirstRow();
    } else {
        if (s_.ScoreHistory.size() == kScoreRowsBeforeNarrowing) view_.ScoreTableNarrow();
        view_.ScoreTableAddRow();
    }
    s_.Scores = result.scores;
    s_.Losses = result.losses;
    if (result.gameOver) s_.GameOver = true;

    for (int column = 0; column < s_.PlayerCount; ++column) {
        const int seat = SeatInPlay(column);
        if (s_.CardsClosed[seat] == 1) {
            for (int slot = 1; slot <= kHandSlots; ++slot)
                if (const int card = s_.Hands[seat][slot]; card != 0)
                    ShowPicture(HandImage(seat, slot), card);
        }
        view_.SetPointsLabel(seat, std::to_string(result.points[seat]));
        if (result.fourthLetter[seat]) view_.ApplyMenuSet(MenuSet::FourthLetter);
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
    if (allComputers && view_.CurrentOptions().autoDeal) {
        if (chainRunning_) {
            pendingDeal_ = true;  // dealt by the loop of computer moves, after this move ends
        } else {
            view_.Pause(s_.AnimDelay);
            DealRound();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The computer's turn

int Engine::PictureOfCard(int seat, int card) const {
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (s_.Hands[seat][slot] == card && card != 0) return HandImage(seat, slot);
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
                  shot.stockToDraw.begin());
    shot.pileCount = s_.PileCount;
    shot.stockLeft = s_.StockLeft();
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

// The classic player draws or passes only when no card fits, and then lays the first card of its
// heaviest chain; a strong seat weighs every choice it has by looking ahead.
ComputerMove Engine::ChooseComputerMove(int seat, const MoveList& moves) {
    if (!moves.AnyCard()) return {moves.draw ? ComputerMove::Kind::Draw : ComputerMove::Kind::Pass};
    if (PlaysStrong(seat)) {
        const GameState table = s_;
        const uint64_t seed = SearchSeed();
        ComputerMove move;
        view_.RunLongWork([&] { move = ChooseStrongMove(table, seat, seed, strongSize_); });
        return move;
    }
    return {
        ComputerMove::Kind::Lay,
        search_.FindBestChain(HandOf(seat), TopForPlay(), s_.OrderedSuit, s_.PlayerCount, random_)
            .First()};
}

uint64_t Engine::SearchSeed() {
    uint64_t seed = 0;
    for (int i = 0; i < 13; ++i)
        seed = seed * kCardCount + static_cast<uint64_t>(random_.StartPosition() - 1);
    return seed;
}

void Engine::ComputerTurn(int seat) {
    if (RepeatsOwnRun(seat)) {
        view_.Pause(s_.AnimDelay);
        PassTurn();
        return;
    }
    for (;;) {
        const ComputerMove move = ChooseComputerMove(seat, LegalMoves(s_, seat));
        if (move.kind != ComputerMove::Kind::Lay) {
            view_.Pause(s_.AnimDelay);
            if (move.kind == ComputerMove::Kind::Draw) {
                DrawCard(seat);
                s_.MayDraw = false;
                continue;
            }
            // A pass leaves the stock armed for the next seat, whoever moved before.
            PassTurn();
            return;
        }
        const int image = PictureOfCard(seat, move.card);
        if (image == 0) return;  // the picture pairing is broken; never lay a card blindly
        view_.Pause(s_.AnimDelay);
        if (s_.CardsClosed[seat] == 1) ShowPicture(image, move.card);
        view_.Pause(s_.AnimDelay);
        PlayCard(image, seat);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Input from the table

void Engine::HandCardClicked(int image) {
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
