// What a seat does (a Move) and what happens on the table as a result (an Event). Every change of
// a game in play goes through Apply (rules.h), which turns one move into its events.
#pragma once

#include <array>
#include <cstdint>

#include "model/game_state.h"

namespace lumo {

struct Move {
    enum class Kind : uint8_t {
        Lay,        // lay `card` from the hand on the pile
        Draw,       // take the next card of the stock
        Pass,       // give the turn on after drawing
        OrderSuit,  // after laying a jack: order `suit` (1..4)
        Deal,       // deal the next round, or the first of a new game
    };
    Kind kind = Kind::Pass;
    int card = 0;
    int suit = 0;

    static constexpr Move Lay(int card) { return {Kind::Lay, card, 0}; }
    static constexpr Move Draw() { return {Kind::Draw, 0, 0}; }
    static constexpr Move Pass() { return {Kind::Pass, 0, 0}; }
    static constexpr Move OrderSuit(int suit) { return {Kind::OrderSuit, 0, suit}; }
    static constexpr Move Deal() { return {Kind::Deal, 0, 0}; }
    bool operator==(const Move&) const = default;
};

struct Event {
    enum class Kind : uint8_t {
        NewGame,        // scores, letters and the score history cleared; seat 1 deals first
        NewRound,       // the table cleared for a deal by `seat`
        CardDealt,      // `card` dealt to `seat`, into `slot`
        UpCardTurned,   // `card` turned up from the stock onto the pile
        UpJackTaken,    // the up-card jack `card` went to the dealer `seat` (`slot`): the pile is
                        // empty, and the dealer lays any card on it
        CardDrawn,      // `seat` drew `card` into `slot` (card 0: the stock had nothing to give,
                        // or the hand is full); `forced`: a seven or the king of hearts made it
        StockClosed,    // `seat` drew for its turn: it lays a card or passes now
        StockRanOut,    // the stock is spent and the pile holds only its top card
        StockRefilled,  // the pile under its top card became the stock, `count` cards
        CardLaid,       // `seat` laid `card` from `slot`; `onEmptyPile`: on the pile the dealer
                        // emptied; `answersOrder`: it followed an ordered suit, whose order ends;
                        // `automatic`: a jack that followed by itself to end the round
        CardShown,      // a computer `seat` turns up the `card` (`slot`) of its closed hand that
                        // it is about to lay (the engine's, not the rules')
        SuitOrdered,    // `seat` ordered `suit`
        MovesAgain,     // `seat` moves again, the stock offered to it anew
        TurnPassed,     // the turn went to `seat`, passing over `count` seats
        RoundScored,    // `seat` went out; `points` what the round cost each seat, `letters`
                        // the letters each seat holds after it
        GameOver,       // the game ended at a fourth letter: `lost` by seat, `seat` the winner
        GameAbandoned,  // the game was given up
        TableRestored,  // a saved game was taken up: the table is as the state holds it
    };
    Kind kind = Kind::NewGame;
    int8_t seat = 0;
    int8_t slot = 0;
    int8_t card = 0;
    int8_t suit = 0;
    int8_t count = 0;
    bool forced = false;
    bool onEmptyPile = false;
    bool answersOrder = false;
    bool automatic = false;
    std::array<int32_t, kSeats + 1> points{};
    std::array<int8_t, kSeats + 1> letters{};
    std::array<bool, kSeats + 1> lost{};

    static Event Of(Kind kind, int seat = 0, int slot = 0, int card = 0) {
        Event e;
        e.kind = kind;
        e.seat = static_cast<int8_t>(seat);
        e.slot = static_cast<int8_t>(slot);
        e.card = static_cast<int8_t>(card);
        return e;
    }

    bool operator==(const Event&) const = default;
};

}  // namespace lumo
