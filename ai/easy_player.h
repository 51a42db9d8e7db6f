// The easy computer player: a beginner who knows the rules but not the game. It lays only cards
// that fit, yet now and then lays any of them without thought, spends a jack as soon as it may,
// and orders a suit at random; otherwise it plays as the classic player does. Every chance it
// takes comes from the table's random source, so a seed replays its games.
#pragma once

#include "ai/chain_search.h"
#include "model/game_state.h"
#include "model/legality.h"
#include "model/move.h"
#include "model/random_source.h"

namespace lumo {

// How often the beginner slips, in 36ths (one draw of a shuffle position decides each).
struct EasyHabits {
    int randomCard = 4;  // lays a card that fits, chosen blindly
    int jackAtOnce = 6;  // lays a jack it holds while another card would do
    int randomSuit = 9;  // orders any suit after its jack, not its longest
};

// The move for `seat` to move in `s`, one of `moves`.
Move ChooseEasyMove(ChainSearch& search, const GameState& s, int seat, const MoveList& moves,
                    RandomSource& chance, const EasyHabits& habits = {});

// The suit ordered after a jack, `usual` being the one the classic player would order.
int ChooseEasySuit(int usual, RandomSource& chance, const EasyHabits& habits = {});

// A number 0..n-1 (n from 1 to 36), evenly, from the shuffle positions of `chance`.
int ChanceBelow(RandomSource& chance, int n);

}  // namespace lumo
