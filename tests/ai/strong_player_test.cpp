#include <gtest/gtest.h>

#include <algorithm>

#include "ai/strong_player.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;

// Small searches keep the tests quick; the choices are made the same way as with the full size.
constexpr StrongSearchSize kSmall{40, 4, 8};

// Seat 1 (a computer, to move) holds five cards on the six of spades; seat 2 holds three cards
// face down, seat 3 three face up; the rest lies in the stock.
Table MidRound() {
    Table t(3, 1);
    t.Computers({1, 2, 3});
    t.Pile({C(kClubs, 10), C(kSpades, 6)});
    t.Hand(1,
           {C(kSpades, 10), C(kSpades, kQueen), C(kClubs, 6), C(kDiamonds, kJack), C(kHearts, 7)});
    t.Hand(2, {C(kClubs, kKing), C(kHearts, 6), C(kDiamonds, kAce)});
    t.Hand(3, {C(kDiamonds, 10), C(kHearts, kAce), C(kSpades, 8)});
    t.StockRest();
    t.state.CardsClosed = {0, 1, 1, 0, 0};
    t.state.ComputerMayDraw = true;
    t.state.Scores = {0, 40, 75, 12, 0};
    t.state.Letters = {0, 1, 2, 0, 0};
    return t;
}

// The same table with the hidden cards elsewhere: seat 2's closed hand swapped with the first
// cards of the stock, and the stock turned round.
GameState HiddenCardsMoved(const GameState& original) {
    GameState s = original;
    for (int slot = 0; slot < 3; ++slot)
        std::swap(s.Hands[2][slot], s.Stock[s.StockPos + slot]);
    std::reverse(s.Stock.begin() + s.StockPos, s.Stock.begin() + s.StockSize + 1);
    return s;
}

TEST(StrongPlayer, SeesOnlyWhatItsSeatSees) {
    const Table t = MidRound();
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    const GameState moved = HiddenCardsMoved(t.state);
    ASSERT_EQ(CheckRoundInvariants(moved), "");
    ASSERT_NE(moved.Hands[2], t.state.Hands[2]);

    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const GameState a = DealUnseenCards(t.state, 1, seed);
        const GameState b = DealUnseenCards(moved, 1, seed);
        EXPECT_EQ(a.Hands, b.Hands) << seed;
        EXPECT_EQ(a.Stock, b.Stock) << seed;
        // What the seat sees stays where it is, and the cards still lie as the rules allow.
        EXPECT_EQ(CheckRoundInvariants(a), "") << seed;
        EXPECT_EQ(a.Hands[1], t.state.Hands[1]);
        EXPECT_EQ(a.Hands[3], t.state.Hands[3]);
        EXPECT_EQ(a.Pile, t.state.Pile);
        EXPECT_EQ(a.HandCount, t.state.HandCount);
        EXPECT_EQ(a.StockLeft(), t.state.StockLeft());

        EXPECT_EQ(ChooseStrongMove(t.state, 1, seed, kSmall),
                  ChooseStrongMove(moved, 1, seed, kSmall))
            << seed;
    }
    // Some seed deals seat 2 another hand than the true one: the deals do change the hidden cards.
    bool dealtOtherwise = false;
    for (uint64_t seed = 1; seed <= 6; ++seed)
        dealtOtherwise |= DealUnseenCards(t.state, 1, seed).Hands[2] != t.state.Hands[2];
    EXPECT_TRUE(dealtOtherwise);
}

TEST(StrongPlayer, SuitChoiceSeesOnlyWhatItsSeatSees) {
    Table t = MidRound();
    // Seat 1 laid the jack of diamonds and orders the suit.
    t.state.Hands[1][3] = 0;
    t.state.HandCount[1] = 4;
    t.state.Pile[t.state.PileCount++] = C(kDiamonds, kJack);
    t.state.phase = Phase::OrderSuit;
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    const GameState moved = HiddenCardsMoved(t.state);
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        const int suit = ChooseStrongSuit(t.state, 1, seed, kSmall);
        EXPECT_GE(suit, 1);
        EXPECT_LE(suit, 4);
        EXPECT_EQ(suit, ChooseStrongSuit(moved, 1, seed, kSmall)) << seed;
    }
}

// The moves it makes are among the legal ones, for every seed.
// A table no game could come to (a guest builds its table from what a host sends): the deal
// stays within its arrays and never puts a card in two places, however many places there are.
TEST(StrongPlayer, DealsAnImpossibleTableWithoutWritingPastIt) {
    auto closedEverywhere = [](int players) {
        GameState s;
        s.PlayerCount = players;
        s.phase = Phase::ToMove;
        for (int seat = 1; seat <= kSeats; ++seat) {
            s.CardsClosed[seat] = 1;
            s.Hands[seat].fill(-1);
            s.HandCount[seat] = kHandSlots;
        }
        s.Hands[1] = {1, 2};
        s.HandCount[1] = 2;
        s.Stock.fill(-1);
        s.StockPos = 1;
        s.StockSize = kCardCount;
        return s;
    };
    SeatMemory::Knowledge lying;
    lying.holder[5] = 3;
    lying.slot[5] = 40;
    lying.holder[6] = 9;
    lying.holder[7] = 2;
    lying.slot[7] = -3;
    lying.stockKnown = true;
    lying.stock.assign(kCardCount, 99);
    lying.notHeld = {0, ~0ull, ~0ull, ~0ull, ~0ull};

    struct Case {
        const char* what;
        GameState table;
        int seat;
        SeatMemory::Knowledge known;
    };
    std::vector<Case> cases = {
        {"three full closed hands and a whole stock", closedEverywhere(4), 1, {}},
        {"the same, with knowledge out of range", closedEverywhere(4), 1, lying},
        {"a seat that is not at the table", closedEverywhere(4), 0, {}},
        {"more players than seats", closedEverywhere(9), 1, {}},
    };
    GameState past = closedEverywhere(3);
    past.PileCount = 500;
    past.StockPos = -4;
    past.StockSize = 900;
    past.Hands[1] = {-7, 1000, 3};
    cases.push_back({"counts and cards past their arrays", past, 1, lying});

    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            const GameState dealt = DealKnownCards(c.table, c.seat, c.known, seed);
            // Every place dealt holds a card or nothing, and no card lies in two places.
            std::array<int, kCardCount + 1> seen{};
            auto look = [&](int card, bool dealtHere) {
                EXPECT_TRUE(!dealtHere || (card >= 0 && card <= kCardCount))
                    << c.what << ": " << card;
                if (card >= 1 && card <= kCardCount) ++seen[card];
            };
            for (int seat = 1; seat <= kSeats; ++seat)
                for (int card : dealt.Hands[seat])
                    look(card, seat != c.seat &&
                                   IsSeatInPlay(std::min(c.table.PlayerCount, kSeats), seat));
            for (int p = 1; p <= kCardCount; ++p)
                look(dealt.Stock[p], true);
            for (int card = 1; card <= kCardCount; ++card)
                EXPECT_LE(seen[card], 1) << c.what << ": card " << card;
            if (c.seat == 1) {
                EXPECT_EQ(dealt.Hands[1], c.table.Hands[1]) << c.what;
            }
        }
    }
}

TEST(StrongPlayer, ChoosesOnlyLegalMoves) {
    const Table t = MidRound();
    const MoveList legal = LegalMoves(t.state, 1);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const Move move = ChooseStrongMove(t.state, 1, seed, kSmall);
        switch (move.kind) {
            case Move::Kind::Lay: {
                const int slot = t.SlotOf(1, move.card);
                EXPECT_TRUE(slot >= 0 && legal.MayLay(slot)) << CardLabel(move.card);
                break;
            }
            case Move::Kind::Draw:
                EXPECT_TRUE(legal.draw);
                break;
            case Move::Kind::Pass:
                EXPECT_TRUE(legal.pass);
                break;
            default:
                ADD_FAILURE() << "not a move of a seat to lay, draw or pass";
        }
    }
}

// Checks the state at every move boundary, and notices a card the rules refused: every hand is
// closed, so each card a computer lays is shown first, and laid right after unless refused.
class WatchingView : public HeadlessView {
  public:
    explicit WatchingView(const GameState& s) : s_(s) {}
    bool StopRequested() {
        const std::string problem = CheckRoundInvariants(s_);
        if (!problem.empty() && firstProblem.empty()) firstProblem = problem;
        return false;
    }
    void Show(const Event& event) override {
        HeadlessView::Show(event);
        if (shown != 0 && !(event.kind == Event::Kind::CardLaid && event.card == shown)) ++refused;
        shown = event.kind == Event::Kind::CardShown ? event.card : 0;
    }
    const GameState& s_;
    std::string firstProblem;
    int shown = 0;  // the card shown last, while it waits to be laid
    int refused = 0;
    int longWorks = 0;  // decisions that searched
};

struct StrongGame {
    GameState state;
    WatchingView view{state};
    GeneratorSource random;
    Engine engine{state, view, random};
    StrongGame(int players, uint64_t seed, std::initializer_list<int> strongSeats) : random(seed) {
        state.PlayerCount = players;
        state.PlayerKind = {0, 1, 1, 1, 1};
        state.CardsClosed = {0, 1, 1, 1, 1};
        state.MovePause = 0;
        SeatLevels levels = kClassicSeats;
        for (int seat : strongSeats)
            levels[seat] = ComputerLevel::Strong;
        engine.SetSeatLevels(levels);
        engine.SetStrongSearchSize(kSmall);
    }
    // From the first deal to the end, every search counted.
    void PlayGame() {
        engine.Play(Move::Deal());
        PlayOn(engine, {.stop = [this] { return view.StopRequested(); },
                        .pause = {},
                        .decide =
                            [this](const ComputerDecision& decision) {
                                view.longWorks += decision.Searches();
                                return decision.Run();
                            }});
    }
};

// Whole games with strong seats: every invariant after every move, never a refused card, the
// look-ahead always run through the view, and the same games again from the same seed.
TEST(StrongPlayer, WholeGamesKeepTheRulesAndRepeatWithTheSeed) {
    struct Case {
        int players;
        std::initializer_list<int> strong;
    };
    for (const Case& c : {Case{2, {1}}, Case{3, {1, 3}}, Case{4, {2}}}) {
        StrongGame g(c.players, 77 + c.players, c.strong);
        g.PlayGame();
        ASSERT_EQ(g.state.phase, Phase::GameOver) << c.players;
        EXPECT_EQ(g.view.firstProblem, "") << c.players;
        EXPECT_EQ(g.view.refused, 0) << c.players;
        EXPECT_GT(g.view.longWorks, 10) << c.players;

        StrongGame again(c.players, 77 + c.players, c.strong);
        again.PlayGame();
        EXPECT_EQ(again.state.ScoreHistory, g.state.ScoreHistory) << c.players;
        EXPECT_EQ(again.view.longWorks, g.view.longWorks) << c.players;
    }
}

// A table of classic seats runs no look-ahead at all.
TEST(StrongPlayer, ClassicSeatsNeverSearch) {
    StrongGame g(3, 5, {});
    g.PlayGame();
    ASSERT_EQ(g.state.phase, Phase::GameOver);
    EXPECT_EQ(g.view.longWorks, 0);
}

// A recording view that also counts the look-aheads it was asked to run.
// Seat 2 can go out with its last card, and had better: one more letter loses it the game, and
// the others hold a nine each. Strong or classic, the table sees the same steps.
TEST(StrongPlayer, OnTheTableAStrongMoveLooksLikeAClassicOne) {
    std::vector<testing::RecordingView::Entry> logs[2];
    for (int strong = 0; strong <= 1; ++strong) {
        Table t(3, 2);
        t.Computers({2});
        t.Pile({C(kDiamonds, 9)});
        t.Hand(1, {C(kClubs, 9)});
        t.Hand(2, {C(kDiamonds, 10)});
        t.Hand(3, {C(kHearts, 9)});
        t.StockRest();
        t.state.CardsClosed[2] = 1;
        t.state.Scores[2] = 95;
        t.state.Letters[2] = 3;
        testing::RecordingView view;
        Engine engine(t.state, view, t.random);
        SeatLevels levels = kClassicSeats;
        if (strong == 1) levels[2] = ComputerLevel::Strong;
        engine.SetSeatLevels(levels);
        engine.SetStrongSearchSize(kSmall);
        int searches = 0;
        view.movePauseMs = t.state.MovePause;
        PlayOn(engine, {.stop = {},
                        .pause = [&view](int ms) { view.Pause(ms); },
                        .decide =
                            [&searches](const ComputerDecision& decision) {
                                searches += decision.Searches();
                                return decision.Run();
                            }});
        EXPECT_EQ(t.state.phase, Phase::RoundOver) << strong;
        EXPECT_EQ(searches, strong);
        logs[strong] = view.log;
    }
    EXPECT_EQ(logs[1], logs[0]);
}

}  // namespace
}  // namespace lumo
