#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ai/easy_player.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "model/scoring.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;

// Every shuffle position in turn, 1..36 and round again: answers that ought to be equally likely
// come up equally often over each whole turn.
class RoundRobinSource : public RandomSource {
  public:
    int StartPosition() override { return next_++ % kCardCount + 1; }
    int Coin() override { return 0; }

  private:
    int next_ = 0;
};

TEST(EasyPlayer, ChanceBelowIsEven) {
    for (int n : {1, 2, 3, 4, 5, 7, 11, 16}) {
        RoundRobinSource chance;
        std::map<int, int> seen;
        for (int i = 0; i < 36 * n; ++i)
            ++seen[ChanceBelow(chance, n)];
        ASSERT_EQ(seen.size(), static_cast<size_t>(n)) << n;
        EXPECT_EQ(seen.begin()->first, 0) << n;
        const int most = std::max_element(seen.begin(), seen.end(), [](auto a, auto b) {
                             return a.second < b.second;
                         })->second;
        const int least = std::min_element(seen.begin(), seen.end(), [](auto a, auto b) {
                              return a.second < b.second;
                          })->second;
        EXPECT_LE(most - least, 1) << n;
    }
}

// Whoever plays the table, the easy choices asked at every move boundary are the table's legal
// moves, with every habit always on and with the habits as shipped; the suit after a jack is a
// suit.
class AskingEasyView : public HeadlessView {
  public:
    AskingEasyView(const GameState& s, const EasyHabits& habits, uint64_t seed)
        : s_(s), habits_(habits), chance_(seed) {}
    bool StopRequested() {
        if (!s_.RoundRunning() || s_.phase == Phase::OrderSuit) return false;
        const int seat = s_.CurrentPlayer;
        const MoveList legal = LegalMoves(s_, seat);
        const Move move = ChooseEasyMove(search_, s_, seat, legal, chance_, habits_);
        ++asked;
        if (move.kind == Move::Kind::Lay) {
            const int slot = s_.SlotOf(seat, move.card);
            if (slot < 0 || !legal.MayLay(slot)) ++illegal;
            if (legal.CardCount() > 1) laidAmong.insert(move.card);
        } else if (!(move.kind == Move::Kind::Draw && legal.draw && !legal.AnyCard()) &&
                   !(move.kind == Move::Kind::Pass && legal.pass && !legal.AnyCard())) {
            ++illegal;  // a draw or pass while a card fits is no beginner's mistake either
        }
        const int suit = ChooseEasySuit(1 + seat % 4, chance_, habits_);
        if (suit < 1 || suit > 4) ++illegal;
        suits.insert(suit);
        return false;
    }
    int asked = 0, illegal = 0;
    std::set<int> laidAmong, suits;

  private:
    const GameState& s_;
    EasyHabits habits_;
    GeneratorSource chance_;
    ChainSearch search_;
};

TEST(EasyPlayer, ChoosesOnlyLegalMoves) {
    const EasyHabits always{36, 36, 36};
    const EasyHabits never{0, 0, 0};
    for (const EasyHabits& habits : {EasyHabits{}, always, never}) {
        for (int players : {2, 3, 4}) {
            GameState s;
            s.PlayerCount = players;
            s.PlayerKind = {0, 1, 1, 1, 1};
            s.MovePause = 0;
            AskingEasyView view(s, habits, 100 + players);
            GeneratorSource random(players);
            Engine engine(s, view, random);
            engine.Play(Move::Deal());
            testing::RunOnWith(engine, view);
            ASSERT_EQ(s.phase, Phase::GameOver);
            EXPECT_GT(view.asked, 200);
            EXPECT_EQ(view.illegal, 0) << players << " " << habits.randomCard;
            // Always at random: every suit comes up; never: only the suits offered as usual.
            if (habits.randomSuit == 36) {
                EXPECT_EQ(view.suits.size(), 4u);
            } else if (habits.randomSuit == 0) {
                EXPECT_EQ(view.suits.size(), static_cast<size_t>(players));
            }
        }
    }
}

// A hand with a jack and a plain card that fits: with the habit the jack goes at once, without
// it the classic player keeps the jack for later.
TEST(EasyPlayer, SpendsAJackEarlyOnlyByHabit) {
    for (int habit : {0, 36}) {
        testing::Table t(3, 1);
        t.Pile({C(kHearts, 9)});
        t.Hand(1, {C(kClubs, kJack), C(kHearts, 6)});
        t.StockRest();
        ChainSearch search;
        const Move move =
            ChooseEasyMove(search, t.state, 1, LegalMoves(t.state, 1), t.random, {0, habit, 0});
        EXPECT_EQ(move, Move::Lay(habit ? C(kClubs, kJack) : C(kHearts, 6))) << habit;
    }
}

// Easy seats in whole games: no card refused, and the same games again from the same seed.
class RefusalView : public HeadlessView {
  public:
    void Show(const Event& event) override {
        HeadlessView::Show(event);
        if (shown != 0 && !(event.kind == Event::Kind::CardLaid && event.card == shown)) ++refused;
        shown = event.kind == Event::Kind::CardShown ? event.card : 0;
        log.push_back({static_cast<int>(event.kind), event.seat, event.card, event.suit});
    }
    int shown = 0, refused = 0;
    std::vector<std::array<int, 4>> log;
};

struct LevelGame {
    GameState state;
    RefusalView view;
    GeneratorSource random;
    Engine engine{state, view, random};
    LevelGame(int players, uint64_t seed, const SeatLevels& levels) : random(seed) {
        state.PlayerCount = players;
        state.PlayerKind = {0, 1, 1, 1, 1};
        state.CardsClosed = {0, 1, 1, 1, 1};
        state.MovePause = 0;
        engine.SetSeatLevels(levels);
        engine.Play(Move::Deal());
        PlayOn(engine);
    }
};

constexpr ComputerLevel kEasy = ComputerLevel::Easy;
constexpr ComputerLevel kClassic = ComputerLevel::Classic;

TEST(EasyPlayer, WholeGamesRepeatWithTheSeed) {
    for (int players : {2, 3, 4}) {
        const SeatLevels levels = {kClassic, kEasy, kClassic, kEasy, kClassic};
        LevelGame g(players, 500 + players, levels);
        ASSERT_EQ(g.state.phase, Phase::GameOver) << players;
        EXPECT_EQ(g.view.refused, 0) << players;
        LevelGame again(players, 500 + players, levels);
        EXPECT_EQ(again.view.log, g.view.log) << players;
        // The level changes the play: the classic table of the same seed goes otherwise.
        LevelGame classic(players, 500 + players,
                          {kClassic, kClassic, kClassic, kClassic, kClassic});
        EXPECT_NE(classic.view.log, g.view.log) << players;
    }
}

// The beginner loses more than its share against classic seats.
TEST(EasyPlayer, LosesMoreOftenThanTheClassicSeats) {
    int easyLosses = 0, classicLosses = 0;
    const int games = 60;
    for (int game = 0; game < games; ++game) {
        LevelGame g(3, 9000 + game, {kClassic, kEasy, kClassic, kClassic, kClassic});
        ASSERT_EQ(g.state.phase, Phase::GameOver);
        const GameResult result = ResultOfGame(g.state);
        easyLosses += result.lost[1];
        classicLosses += result.lost[2] + result.lost[3];
    }
    EXPECT_GE(easyLosses * 100, games * 40);
    EXPECT_GT(easyLosses, classicLosses / 2 + 5);
}

}  // namespace
}  // namespace lumo
