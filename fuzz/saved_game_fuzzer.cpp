// Any bytes at all as a saved game: refused with nothing changed, or taken whole, restored onto
// a table that holds every invariant, saved to the same bytes again, and played on for a while;
// the game played on, saved at every move boundary, loads again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "storage/saved_game.h"

namespace {

void Check(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "saved game reader: %s\n", what.c_str());
    std::abort();
}

// What the program writes, it reads: a game in progress saved now loads again.
void CheckSavesAndLoads(const lumo::GameState& s, const lumo::Options& options, const char* when) {
    if (s.phase == lumo::Phase::GameOver) return;  // a finished game is never saved
    lumo::GameState back;
    lumo::Options backOptions;
    const std::string problem =
        lumo::DecodeSavedGame(lumo::EncodeSavedGame(s, options), back, backOptions);
    Check(problem.empty(), std::string(when) + ": own file refused: " + problem);
}

// A table that lets a bounded number of computer moves happen, saving at each boundary.
class BoundedView : public lumo::HeadlessView {
  public:
    BoundedView(const lumo::GameState& s, const lumo::Options& stored) : s_(s), stored_(stored) {}
    int movesLeft = 200;
    bool StopRequested() {
        CheckSavesAndLoads(s_, stored_, "between moves");
        return --movesLeft < 0;
    }

  private:
    const lumo::GameState& s_;
    const lumo::Options& stored_;
};

void CheckTable(const lumo::GameState& s, const char* when) {
    const std::string problem = lumo::CheckRoundInvariants(s);
    Check(problem.empty(), std::string(when) + ": " + problem);
}

// A move of the seat to move, as a person would make it at the table; a move the rules refuse
// changes nothing.
void Play(lumo::Engine& engine, const lumo::Move& move, const lumo::Options& options,
          const char* what) {
    const auto before = lumo::EncodeSavedGame(engine.State(), options);
    const lumo::Phase phase = engine.State().phase;
    if (!engine.Play(move))
        Check(lumo::EncodeSavedGame(engine.State(), options) == before &&
                  engine.State().phase == phase,
              std::string(what) + ": a refused move changed the state");
    CheckTable(engine.State(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    lumo::GameState s;
    lumo::Options options;
    const auto untouched = lumo::EncodeSavedGame(s, options);
    if (!lumo::DecodeSavedGame(bytes, s, options).empty()) {
        Check(lumo::EncodeSavedGame(s, options) == untouched, "a refused file changed the state");
        return 0;
    }

    BoundedView view(s, options);
    lumo::FixedCoinSource random(static_cast<int>(size & 1), size);
    lumo::Engine engine(s, view, random);
    engine.SetOptions(options);
    engine.RestoreTable();
    CheckTable(s, "after the restore");

    const auto saved = lumo::EncodeSavedGame(s, options);
    lumo::GameState again;
    lumo::Options againOptions;
    Check(lumo::DecodeSavedGame(saved, again, againOptions).empty(), "own file refused");
    lumo::HeadlessView againView;
    lumo::Engine againEngine(again, againView, random);
    againEngine.RestoreTable();
    Check(lumo::EncodeSavedGame(again, againOptions) == saved, "saved game round trip");

    // The seat to move as a person would: the stock, a card the rules refuse and one they take,
    // a pass; then the computers.
    if (s.RoundRunning()) {
        Play(engine, lumo::Move::Draw(), options, "after the draw");
        const int seat = s.CurrentPlayer;
        const lumo::MoveList moves = lumo::LegalMoves(s, seat);
        for (int slot = 0; slot < lumo::kHandSlots; ++slot) {
            if (s.Hands[seat][slot] != 0 && !moves.MayLay(slot)) {
                Play(engine, lumo::Move::Lay(s.Hands[seat][slot]), options, "after a refused card");
                break;
            }
        }
        if (const int slot = moves.FirstSlot(); slot >= 0)
            Play(engine, lumo::Move::Lay(s.Hands[seat][slot]), options, "after a card");
        Play(engine, lumo::Move::Pass(), options, "after the pass");
    }
    for (int seat = 1; seat <= lumo::kSeats; ++seat)
        s.PlayerKind[seat] = 1;
    if (s.phase == lumo::Phase::RoundOver)
        Play(engine, lumo::Move::Deal(), options, "after the deal");
    lumo::PlayOn(engine,
                 {.stop = [&view] { return view.StopRequested(); }, .pause = {}, .decide = {}});
    CheckTable(s, "after the computer moves");
    CheckSavesAndLoads(s, options, "after the computer moves");
    return 0;
}
