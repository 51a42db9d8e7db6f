// The strong computer player: it looks ahead by playing the rest of the round out.
//
// At each of its choices (which card to lay, whether to draw or pass instead, which suit to order
// after a jack) it deals the cards it cannot see — the closed hands of the others and the stock —
// at random in a way that agrees with everything its seat can see: its own hand, the pile, the
// hands lying face up, how many cards every closed hand and the stock hold. On each such deal it
// tries every choice and lets the classic player play the round out for every seat, through the
// rules' own step on a copy of the table, so the look-ahead keeps exactly the table's rules. It
// takes the choice with the best mean outcome: the least progress of its own towards the fourth
// letter, against the progress of the others.
//
// Nothing here reads or changes the table it was given a copy of; a search may run on any thread.
#pragma once

#include <cstdint>
#include <functional>

#include "ai/seat_memory.h"
#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

class SearchPool;

struct StrongSearchSize {
    // Round play-outs for one decision, shared out over its choices. Every choice is tried on the
    // same deals, so that the choices are compared on equal terms.
    int playouts = 120;
    // Deals per choice, at least and at most.
    int minDeals = 8;
    int maxDeals = 32;
    // A hand with more cards than this that oblige another move makes every chain search of the
    // play-outs costly (it doubles with each such card): the play-outs are halved for each one
    // more, down to minDeals.
    int cheapObligingCards = 8;
};

// The move for `seat`, which is to move in `table` and has at least one card it may lay. The
// search draws its chances from `seed` only; cards the seat cannot see are never read.
Move ChooseStrongMove(const GameState& table, int seat, uint64_t seed,
                      const StrongSearchSize& size = {});

// The suit `seat` orders after the jack it just laid (the state waits for the order).
int ChooseStrongSuit(const GameState& table, int seat, uint64_t seed,
                     const StrongSearchSize& size = {});

// The look-ahead itself, on deals of the hidden cards that `deal` makes from the table's copy and
// a seed: the strong player deals every card it cannot see at random, the expert what it
// remembers as it was and only the rest at random. With a pool the deals are shared over its
// threads, `deal` called on any of them; the choice is the same as on one thread.
using UnseenDeal = std::function<GameState(const GameState& table, uint64_t seed)>;
Move ChooseLookAheadMove(const GameState& table, int seat, uint64_t seed,
                         const StrongSearchSize& size, const UnseenDeal& deal,
                         SearchPool* pool = nullptr);
int ChooseLookAheadSuit(const GameState& table, int seat, uint64_t seed,
                        const StrongSearchSize& size, const UnseenDeal& deal,
                        SearchPool* pool = nullptr);

// The hidden part of the table as `seat` cannot tell it apart: the cards it cannot see dealt
// afresh into the closed hands (same slots) and into the stock still to draw, drawn from `seed`.
// Exposed for the tests.
GameState DealUnseenCards(const GameState& table, int seat, uint64_t seed);

// The same with what the seat knows besides (`known`): the cards it knows where they are stay
// there, the rest are dealt over the places left, a closed hand taking none that it is known not
// to hold where the rest allow. With nothing known it is DealUnseenCards.
GameState DealKnownCards(const GameState& table, int seat, const SeatMemory::Knowledge& known,
                         uint64_t seed);

}  // namespace lumo
