#include <gtest/gtest.h>

#include <array>

#include "ai/expert_player.h"
#include "ai/search_pool.h"
#include "ai/seat_memory.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "model/legality.h"
#include "model/seen_by_seat.h"
#include "recording_view.h"

namespace lumo {
namespace {

constexpr StrongSearchSize kSmall{60, 6, 12};

// Whether `move` is one of the moves `seat` has.
bool IsLegal(const GameState& s, int seat, const Move& move) {
    const MoveList legal = LegalMoves(s, seat);
    switch (move.kind) {
        case Move::Kind::Lay:
            return legal.MayLay(s.SlotOf(seat, move.card));
        case Move::Kind::Draw:
            return legal.draw;
        case Move::Kind::Pass:
            return legal.pass;
        default:
            return false;
    }
}

// Feeds every event to a memory for each seat, as the seat sees it, and at every move boundary
// holds what each remembers against the cards as they really lie.
class RememberingView : public HeadlessView {
  public:
    explicit RememberingView(const GameState& s) : s_(s) {
        for (int seat = 1; seat <= kSeats; ++seat)
            memories[seat] = SeatMemory(seat);
    }
    void Show(const Event& event) override {
        HeadlessView::Show(event);
        for (int seat = 1; seat <= kSeats; ++seat) {
            const Event seen = AsSeenBy(event, seat, s_);
            const bool hidden =
                (event.kind == Event::Kind::CardDealt || event.kind == Event::Kind::CardDrawn) &&
                event.seat != seat && event.card != 0;
            if (hidden) {
                EXPECT_EQ(seen.card, kHiddenCard);
            }
            memories[seat].Observe(event, s_);
        }
    }
    bool StopRequested() {
        if (s_.RoundRunning()) Check();
        if (onBoundary) onBoundary();
        return false;
    }

    void Check() {
        for (int me = 1; me <= kSeats; ++me) {
            if (!IsSeatInPlay(s_.PlayerCount, me)) continue;
            const SeatMemory::Knowledge known = memories[me].KnownOf(s_);
            if (known.stockKnown) {
                ++stockKnown;
                ASSERT_EQ(static_cast<int>(known.stock.size()), s_.StockLeft());
                for (size_t i = 0; i < known.stock.size(); ++i)
                    ASSERT_EQ(known.stock[i], s_.Stock[s_.StockPos + static_cast<int>(i)]);
            }
            for (int card = 1; card <= kCardCount; ++card) {
                if (known.holder[card] == 0) continue;
                ++cardsPlaced;
                ASSERT_EQ(s_.Hands[known.holder[card]][known.slot[card]], card)
                    << "seat " << me << " card " << CardLabel(card);
            }
            // The classic player passes only when nothing fits; the others may keep a card back.
            for (int other = 1; other <= kSeats && classicOnly; ++other) {
                if (known.notHeld[other] != 0) ++handsNarrowed;
                for (int card : s_.Hands[other])
                    ASSERT_FALSE(card != 0 && (known.notHeld[other] >> card & 1u))
                        << "seat " << me << " thinks " << other << " lacks " << CardLabel(card);
            }
        }
    }

    const GameState& s_;
    std::array<SeatMemory, kSeats + 1> memories;
    std::function<void()> onBoundary;
    bool classicOnly = true;
    int stockKnown = 0, cardsPlaced = 0, handsNarrowed = 0;
};

struct Game {
    GameState state;
    RememberingView view{state};
    GeneratorSource random;
    Engine engine{state, view, random};
    Game(int players, uint64_t seed) : random(seed) {
        state.PlayerCount = players;
        state.PlayerKind = {0, 1, 1, 1, 1};
        state.CardsClosed = {0, 1, 1, 1, 1};
        state.MovePause = 0;
    }
};

// Whole games of classic seats: what each seat remembers is always true, and it does come to
// know the stock, cards in other hands and cards a hand lacks.
TEST(SeatMemory, RemembersOnlyWhatIsTrue) {
    for (int players = 2; players <= 4; ++players) {
        int stockKnown = 0, cardsPlaced = 0, handsNarrowed = 0;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            Game g(players, seed * 31 + players);
            g.engine.Play(Move::Deal());
            testing::RunOnWith(g.engine, g.view);
            ASSERT_EQ(g.state.phase, Phase::GameOver);
            stockKnown += g.view.stockKnown;
            cardsPlaced += g.view.cardsPlaced;
            handsNarrowed += g.view.handsNarrowed;
        }
        EXPECT_GT(stockKnown, 0) << players;
        EXPECT_GT(cardsPlaced, 0) << players;
        EXPECT_GT(handsNarrowed, 0) << players;
    }
}

// A memory that has forgotten (a game taken up from a file) knows only the table, and learns the
// stock again when the pile is next turned over.
TEST(SeatMemory, AfterForgettingKnowsOnlyTheTable) {
    Game g(3, 9);
    bool checked = false;
    g.view.onBoundary = [&] {
        if (checked || !g.state.RoundRunning()) return;
        SeatMemory& memory = g.view.memories[2];
        if (!memory.KnownOf(g.state).stockKnown || g.state.StockPos == 0) return;
        memory.Forget(g.state);
        const SeatMemory::Knowledge known = memory.KnownOf(g.state);
        EXPECT_FALSE(known.stockKnown);
        for (int card = 1; card <= kCardCount; ++card)
            EXPECT_EQ(known.holder[card], 0);
        checked = true;
    };
    g.engine.Play(Move::Deal());
    testing::RunOnWith(g.engine, g.view);
    EXPECT_TRUE(checked);
}

// The expert's guesses keep what it knows where it is, and the cards as the rules allow; its
// choice stays the same whichever way the cards it cannot know lie.
TEST(ExpertPlayer, SeesOnlyWhatItsSeatKnows) {
    int compared = 0;
    for (uint64_t seed = 1; seed <= 4 && compared < 6; ++seed) {
        Game g(3, seed);
        g.view.onBoundary = [&] {
            const GameState& s = g.state;
            const int seat = s.CurrentPlayer;
            if (compared >= 6 || s.phase != Phase::ToMove || !LegalMoves(s, seat).AnyCard()) return;
            const SeatMemory& memory = g.view.memories[seat];
            const SeatMemory::Knowledge known = memory.KnownOf(s);
            if (!known.stockKnown && known.holder == decltype(known.holder){}) return;
            // The same table as the seat knows it, the cards it cannot know dealt otherwise.
            const GameState other = DealKnownCards(s, seat, known, 1000 + compared);
            ASSERT_EQ(CheckRoundInvariants(other), "");
            EXPECT_EQ(other.HandCount, s.HandCount);
            EXPECT_EQ(other.Hands[seat], s.Hands[seat]);
            for (int card = 1; card <= kCardCount; ++card) {
                if (known.holder[card] != 0) {
                    EXPECT_EQ(other.Hands[known.holder[card]][known.slot[card]], card);
                }
            }
            if (known.stockKnown) {
                for (int p = s.StockPos; p >= 1 && p <= s.StockSize; ++p)
                    EXPECT_EQ(other.Stock[p], s.Stock[p]);
            }

            const Move chosen = ChooseExpertMove(s, memory, 7, kSmall);
            EXPECT_TRUE(IsLegal(s, seat, chosen));
            EXPECT_EQ(chosen, ChooseExpertMove(other, memory, 7, kSmall));
            ++compared;
        };
        g.engine.Play(Move::Deal());
        testing::RunOnWith(g.engine, g.view);
    }
    EXPECT_EQ(compared, 6);
}

// Whole games with an expert seat keep the rules and replay from the seed.
TEST(ExpertPlayer, WholeGamesRepeatWithTheSeed) {
    auto play = [](uint64_t seed) {
        Game g(3, seed);
        SeatLevels levels = kClassicSeats;
        levels[2] = ComputerLevel::Expert;
        levels[3] = ComputerLevel::Strong;
        g.engine.SetSeatLevels(levels);
        g.engine.SetExpertSearchSize(kSmall);
        g.view.classicOnly = false;
        g.engine.Play(Move::Deal());
        testing::RunOnWith(g.engine, g.view);
        EXPECT_EQ(g.state.phase, Phase::GameOver);
        return g.state.ScoreHistory;
    };
    EXPECT_EQ(play(12), play(12));
}

// The deals of each decision shared over four threads give the very moves of one thread, over
// whole games of two experts.
TEST(ExpertPlayer, PlaysTheSameMovesOnAnyNumberOfThreads) {
    struct Log : HeadlessView {
        std::vector<std::string> events;
        void Show(const Event& event) override {
            HeadlessView::Show(event);
            events.push_back(EventText(event));
        }
    };
    auto play = [](SearchPool& pool, uint64_t seed) {
        GameState state;
        state.PlayerCount = 3;
        state.PlayerKind = {0, 1, 1, 1, 1};
        state.MovePause = 0;
        Log log;
        GeneratorSource random(seed);
        Engine engine(state, log, random);
        SeatLevels levels = kClassicSeats;
        levels[1] = levels[3] = ComputerLevel::Expert;
        engine.SetSeatLevels(levels);
        engine.SetExpertSearchSize({.playouts = 200, .minDeals = 8, .maxDeals = 50});
        engine.SetSearchPool(pool);
        engine.Play(Move::Deal());
        PlayOn(engine);
        EXPECT_EQ(state.phase, Phase::GameOver);
        return log.events;
    };
    SearchPool one(1), four(4);
    for (uint64_t seed : {3u, 8u}) {
        const std::vector<std::string> alone = play(one, seed);
        EXPECT_EQ(play(four, seed), alone) << seed;
        EXPECT_GT(alone.size(), 100u);
    }
}

}  // namespace
}  // namespace lumo
