// What each event does to a table, in one place. The rules make these changes as they note the
// events of a move (rules.cpp); a table that holds only what one seat sees (a guest's) replays the
// host's events onto itself with ApplyEvent, and so ends where the host's table stands.
#pragma once

#include <cstdint>

#include "model/cards.h"
#include "model/game_state.h"
#include "model/move.h"
#include "model/scoring.h"
#include "model/seen_by_seat.h"

namespace lumo {

// How much of the game a table holds.
enum class TableSight : uint8_t {
    Whole,  // every card, as the rules keep it
    Seat,   // what one seat sees: kHiddenCard in each taken slot of a hand face down to it
            // (CardsClosed), and of the stock only how many cards it holds
};

// Plays the event onto the table as it happened where it was noted. A card that comes into a
// hand face down to a seat's table lies there as kHiddenCard, whatever the event says of it.
// False, with the table untouched, for an event that does not fit the table: a card from a slot
// that holds another, a refill the pile cannot give, letters that the points do not give, a saved
// game taken up (which only the whole table it restored can tell).
bool ApplyEvent(GameState& table, const Event& event, TableSight sight = TableSight::Whole);

// The changes themselves, event by event, for the rules, whose events always fit.
namespace change {

// NewGame: scores, letters and history cleared, seat 1 to deal, nothing in play.
inline void ClearTable(GameState& s) {
    s.ScoreHistory.clear();
    s.Scores.fill(0);
    s.Letters.fill(0);
    s.CurrentPlayer = 1;
    s.Pile.fill(0);
    s.Stock.fill(0);
    for (Hand& hand : s.Hands)
        hand.fill(0);
    s.HandCount.fill(0);
    s.PileCount = s.StockPos = s.StockSize = 0;
    s.OrderedSuit = 0;
    s.phase = Phase::NoGame;
}

// NewRound: the cards gathered into a whole stock, the dealer to deal. Its order is the
// shuffle's, which no event tells.
inline void StartRound(GameState& s, int dealer) {
    s.OrderedSuit = 0;
    s.Pile.fill(0);
    s.PileCount = 0;
    s.Stock.fill(0);
    s.StockPos = 1;
    s.StockSize = kCardCount;
    for (Hand& hand : s.Hands)
        hand.fill(0);
    s.HandCount.fill(0);
    s.CurrentPlayer = dealer;
    s.phase = Phase::ToMove;
}

// A card into a free slot of a hand.
inline void TakeIntoHand(GameState& s, int seat, int slot, int card) {
    s.Hands[seat][slot] = card;
    ++s.HandCount[seat];
}

// CardDealt: the next card of the stock into the hand.
inline void DealCard(GameState& s, int seat, int slot, int card) {
    TakeIntoHand(s, seat, slot, card);
    ++s.StockPos;
}

// UpCardTurned: the next card of the stock onto the empty pile.
inline void TurnUpCard(GameState& s, int card) {
    s.Pile[s.PileCount++] = card;
    ++s.StockPos;
    s.phase = Phase::ToMove;
}

// UpJackTaken: the up-card jack into the dealer's hand, and any card goes on the empty pile.
inline void TakeUpJack(GameState& s, int seat, int slot, int card) {
    TakeIntoHand(s, seat, slot, card);
    s.Pile[0] = 0;
    s.PileCount = 0;
    s.phase = Phase::MustLay;
}

// CardDrawn, when a card came: the last one leaves nothing of the stock to draw, until it runs out
// or is refilled (the events that follow).
inline void DrawCard(GameState& s, int seat, int slot, int card) {
    TakeIntoHand(s, seat, slot, card);
    if (++s.StockPos > s.StockSize) s.Stock.fill(0);
}

// StockClosed: the seat drew for its turn.
inline void CloseStock(GameState& s) {
    s.phase = Phase::Drawn;
}

// StockRanOut.
inline void RunOutOfStock(GameState& s) {
    s.StockPos = 0;
}

// StockRefilled: the pile under its top turns into the stock, in the order it lay. A seat's table
// keeps only the count, as it does of every stock.
inline void RefillStock(GameState& s, TableSight sight) {
    const int top = s.TopCard();
    if (sight == TableSight::Whole)
        for (int i = 0; i + 1 < s.PileCount; ++i)
            s.Stock[i + 1] = s.Pile[i];
    s.StockPos = 1;
    s.StockSize = s.PileCount - 1;
    s.Pile.fill(0);
    s.PileCount = 1;
    s.Pile[0] = top;
}

// CardLaid: the card from its slot onto the pile, which ends an ordered suit. A jack waits for its
// suit unless it followed by itself; whatever else the card does comes as events of its own.
inline void LayCard(GameState& s, int seat, int slot, int card, bool automatic) {
    s.Pile[s.PileCount++] = card;
    s.Hands[seat][slot] = 0;
    --s.HandCount[seat];
    s.OrderedSuit = 0;
    s.phase = IsJack(card) && !automatic ? Phase::OrderSuit : Phase::ToMove;
}

// SuitOrdered.
inline void OrderSuit(GameState& s, int suit) {
    s.OrderedSuit = suit;
}

// MovesAgain: the stock is offered to the seat anew.
inline void MoveAgain(GameState& s, int seat) {
    s.CurrentPlayer = seat;
    s.phase = Phase::ToMove;
}

// TurnPassed: the seat moves, the stock offered to it; but the dealer who took the up-card jack
// keeps its turn to lay on the empty pile.
inline void PassTurnTo(GameState& s, int seat) {
    const bool stillMustLay = s.phase == Phase::MustLay && seat == s.CurrentPlayer;
    s.CurrentPlayer = seat;
    s.phase = stillMustLay ? Phase::MustLay : Phase::ToMove;
}

// RoundScored: the round's row, scores and letters; a fourth letter ends the game.
inline void ScoreRound(GameState& s, const RoundScore& score) {
    s.ScoreHistory.push_back(score.row);
    s.Scores = score.scores;
    s.Letters = score.letters;
    s.phase = score.gameOver ? Phase::GameOver : Phase::RoundOver;
}

// GameOver.
inline void EndGame(GameState& s) {
    s.phase = Phase::GameOver;
}

// GameAbandoned: nothing in play any more, the scores kept.
inline void AbandonGame(GameState& s) {
    s.OrderedSuit = 0;
    s.phase = Phase::NoGame;
}

}  // namespace change

}  // namespace lumo
