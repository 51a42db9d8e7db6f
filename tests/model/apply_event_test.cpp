#include "model/apply_event.h"

#include <gtest/gtest.h>

#include "ai/computer_player.h"
#include "ai/suit_choice.h"
#include "model/legality.h"
#include "model/rules.h"

namespace lumo {
namespace {

using Kind = Event::Kind;

// What the events of a move tell of the table: all of it but the order of a fresh stock, which
// the shuffle makes and no event says.
void ExpectSameTable(const GameState& replayed, const GameState& s, bool stockDealt) {
    EXPECT_EQ(replayed.Pile, s.Pile);
    EXPECT_EQ(replayed.PileCount, s.PileCount);
    if (!stockDealt) {
        EXPECT_EQ(replayed.Stock, s.Stock);
    }
    EXPECT_EQ(replayed.StockPos, s.StockPos);
    EXPECT_EQ(replayed.StockSize, s.StockSize);
    EXPECT_EQ(replayed.Hands, s.Hands);
    EXPECT_EQ(replayed.HandCount, s.HandCount);
    EXPECT_EQ(replayed.OrderedSuit, s.OrderedSuit);
    EXPECT_EQ(replayed.CurrentPlayer, s.CurrentPlayer);
    EXPECT_EQ(replayed.phase, s.phase);
    EXPECT_EQ(replayed.Scores, s.Scores);
    EXPECT_EQ(replayed.Letters, s.Letters);
    EXPECT_EQ(replayed.ScoreHistory, s.ScoreHistory);
}

// Whole games of the classic player, now and then a turn given up: after every move the table
// before it, with the move's events played onto it, is the table the move left.
TEST(ApplyEvent, TheRulesOwnEventsLeaveTheTableAsTheMoveDid) {
    for (int players = 2; players <= kSeats; ++players) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << players << " players, seed " << seed);
            GameState s;
            s.PlayerCount = players;
            GeneratorSource random(seed);
            ChainSearch search;
            GameState replayed = s;
            int moves = 0;
            for (; s.phase != Phase::GameOver && moves < 20000; ++moves) {
                Events events;
                const int seat = s.CurrentPlayer;
                if (!s.RoundRunning()) {
                    ASSERT_TRUE(Apply(s, Move::Deal(), random, events));
                } else if (s.phase == Phase::OrderSuit) {
                    const Move suit = Move::OrderSuit(ChooseSuit(s.Hands[seat], random));
                    ASSERT_TRUE(Apply(s, suit, random, events));
                } else if (moves % 41 == 0) {
                    GiveUpTurn(s, events);
                } else {
                    const Move move =
                        ChooseClassicMove(search, s, seat, LegalMoves(s, seat), random);
                    ASSERT_TRUE(Apply(s, move, random, events));
                }
                bool dealt = false;
                for (const Event& e : events) {
                    ASSERT_TRUE(ApplyEvent(replayed, e)) << "ход " << moves;
                    dealt = dealt || e.kind == Kind::NewRound;
                }
                ExpectSameTable(replayed, s, dealt);
                if (testing::Test::HasFailure()) return;
                replayed.Stock = s.Stock;
            }
            EXPECT_EQ(s.phase, Phase::GameOver);
        }
    }
}

// A table that knows every card takes no card it cannot see, and refuses what does not fit it.
TEST(ApplyEvent, TheWholeTableRefusesHiddenCardsAndWhatDoesNotFit) {
    GameState table;
    table.PlayerCount = 2;
    table.CardsClosed = {0, 1, 0, 1, 0};
    table.phase = Phase::ToMove;
    table.Hands[1][0] = 7;
    table.HandCount[1] = 1;
    table.Hands[3][0] = 12;
    table.HandCount[3] = 1;
    table.Pile[0] = 20;
    table.PileCount = 1;
    table.StockPos = 1;
    table.StockSize = 30;
    struct Case {
        const char* what;
        Event event;
    };
    const Case cases[] = {
        {"a hidden card dealt", Event::Of(Kind::CardDealt, 3, 1, kHiddenCard)},
        {"a hidden card drawn", Event::Of(Kind::CardDrawn, 1, 1, kHiddenCard)},
        {"no card drawn from a stock that has one", Event::Of(Kind::CardDrawn, 1, 1, 0)},
        {"a hidden card laid", Event::Of(Kind::CardLaid, 1, 0, kHiddenCard)},
        {"a card laid that the slot does not hold", Event::Of(Kind::CardLaid, 3, 0, 13)},
        {"a card shown from an empty slot", Event::Of(Kind::CardShown, 3, 4, 13)},
        {"a turn for a seat not in play", Event::Of(Kind::TurnPassed, 2)},
    };
    for (const Case& c : cases) {
        GameState tried = table;
        EXPECT_FALSE(ApplyEvent(tried, c.event)) << c.what;
        EXPECT_EQ(tried.Hands, table.Hands) << c.what;
        EXPECT_EQ(tried.StockPos, table.StockPos) << c.what;
        EXPECT_EQ(tried.CurrentPlayer, table.CurrentPlayer) << c.what;
    }
}

}  // namespace
}  // namespace lumo
