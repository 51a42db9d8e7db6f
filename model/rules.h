// How a move changes the game: the one step every front end, the engine and the computer players'
// look-ahead share. No view, no timing; chance only from the source given to a deal. What each
// of a move's events changes is apply_event.h's, which a table that replays events shares.
#pragma once

#include <vector>

#include "model/game_state.h"
#include "model/move.h"
#include "model/random_source.h"

namespace lumo {

using Events = std::vector<Event>;

// Applies a move of the seat to move and appends what happened to `events`. A move the rules do
// not allow now is refused: false, and neither the state nor `events` change. A deal is allowed
// once a round is scored or no game runs (it then starts a new one); laying, drawing and passing
// follow LegalMoves; a suit is ordered right after its jack.
bool Apply(GameState& state, const Move& move, RandomSource& random, Events& events);

// The same without a word of what happened: for the look-ahead, which wants only the outcome.
bool ApplySilently(GameState& state, const Move& move, RandomSource& random);

// The same, for those who want the events alone: empty when the move is refused.
Events Apply(GameState& state, const Move& move, RandomSource& random);

// The turn goes on to the next seat, which is offered the stock, whatever the seat to move has
// done. For a computer seat that meets the very same table again in one run of its own moves
// and so gives up its turn (RepeatGuard, ai/computer_player.h); never a person's move.
void GiveUpTurn(GameState& state, Events& events);
void GiveUpTurn(GameState& state);

// A new game on the table without a deal: scores, letters and the history cleared, seat 1 to
// deal, nothing in play.
void ClearForNewGame(GameState& state, Events& events);

// The game given up: nothing in play any more, the scores kept.
void AbandonGame(GameState& state, Events& events);

}  // namespace lumo
