// The move log's lines: what each move of a scripted round reads as, the summary of a scored round,
// the letters taken, and whole games through the engine, told to the whole table and to a guest.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "card_short.h"
#include "engine/engine.h"
#include "model/cards.h"
#include "model/seen_by_seat.h"
#include "recording_view.h"
#include "ui/move_story.h"

namespace lumo {
namespace {

using testing::C;
using Kind = Event::Kind;

// Names are looked up by seat number, so index 0 stays empty. A game of two uses seats 1 and 3,
// which is why the cases for two players name «Лумик (3)» and not «Лумик (2)».
const SeatNames kNames = {"", "Игрок 1", "Лумик (2)", "Лумик (3)", "Лумоша"};

Event E(Kind kind, int seat = 0, int card = 0) {
    return Event::Of(kind, seat, 0, card);
}
// The seat is the one that draws, not the one whose card made it draw. The forced flag is what
// lets such a draw join the line of the card laid, where a free draw starts a line of its own.
Event Forced(int seat, int card) {
    Event e = E(Kind::CardDrawn, seat, card);
    e.forced = true;
    return e;
}
// The seat is the one the turn goes to and the count is how many seats were passed over on the
// way. After seat 3 lays an eight among four players, Passed(3, 2) skips seats 4 and 1 and brings
// the turn back to seat 3.
Event Passed(int seat, int count = 0) {
    Event e = E(Kind::TurnPassed, seat);
    e.count = static_cast<int8_t>(count);
    return e;
}
Event Ordered(int seat, int suit) {
    Event e = E(Kind::SuitOrdered, seat);
    e.suit = static_cast<int8_t>(suit);
    return e;
}
// The count is the number of cards moved from the pile to the stock. No seat is set, and the told
// line names none for the refill.
Event Refilled(int count) {
    Event e = E(Kind::StockRefilled);
    e.count = static_cast<int8_t>(count);
    return e;
}
Event Automatic(int seat, int card) {
    Event e = E(Kind::CardLaid, seat, card);
    e.automatic = true;
    return e;
}
// The seat is the one that went out. Points are this round's change for each seat, with any
// multiplier already applied, while letters are the totals held after the round: a seat going from
// three letters to four passes 4, not 1.
Event Scored(int seat, std::array<int32_t, kSeats + 1> points,
             std::array<int8_t, kSeats + 1> letters = {}) {
    Event e = E(Kind::RoundScored, seat);
    e.points = points;
    e.letters = letters;
    return e;
}

// Scores and letters are those held before the told events; the rest of the state keeps its
// defaults.
GameState Table(int players, std::array<int32_t, kSeats + 1> scores = {},
                std::array<int32_t, kSeats + 1> letters = {}) {
    GameState s;
    s.PlayerCount = players;
    s.Scores = scores;
    s.Letters = letters;
    return s;
}

// Starts a new story for each call, so no line, score or round number carries over between cases.
// The table is set before the first event, since the names and the starting scores come from it.
std::vector<std::string> Told(const GameState& table, const std::vector<Event>& events) {
    MoveStory story;
    story.SetTable(table, kNames);
    for (const Event& e : events)
        story.Tell(e);
    return story.Lines();
}

struct MoveCase {
    const char* what;
    int players;
    std::vector<Event> events;
    std::vector<std::string> lines;
};

// Cards drawn into a hand are never named, whether the events name them (the whole table's) or
// hide them (a guest's).
TEST(MoveStory, EachMoveReadsAsOneLine) {
    // Consequences join the line of the move that caused them, after a dash. A drawn card of 0
    // means nothing could be taken, while kHiddenCard is a real card kept secret. TurnPassed reads
    // by what came before it: silent after a plain card, «пасует» for the seat that drew, «первым
    // ходит» after a deal. A refill splits the count of a forced draw, so the king's four cards
    // read as one, then three.
    const std::vector<MoveCase> cases = {
        {"a six skips the next seat",
         3,
         {E(Kind::CardLaid, 2, C(kHearts, 6)), Passed(1, 1)},
         {"Лумик (2) кладёт 6♥ — Лумик (3) пропускает ход"}},
        {"an eight of four players skips two",
         4,
         {E(Kind::CardLaid, 3, C(kClubs, 8)), Passed(3, 2)},
         {"Лумик (3) кладёт 8♣ — Лумоша и Игрок 1 пропускают ход"}},
        {"a plain card gives the turn on in silence",
         3,
         {E(Kind::CardLaid, 1, C(kSpades, 10)), Passed(2)},
         {"Игрок 1 кладёт 10♠"}},
        {"an ace: its player moves again",
         3,
         {E(Kind::CardLaid, 2, C(kClubs, kAce)), E(Kind::MovesAgain, 2)},
         {"Лумик (2) кладёт Т♣ — ходит ещё раз"}},
        {"a draw, then a pass",
         3,
         {E(Kind::CardDrawn, 1, C(kDiamonds, 9)), E(Kind::StockClosed, 1), Passed(2)},
         {"Игрок 1 берёт карту из колоды", "Игрок 1 пасует"}},
        {"a guest's draw with the card hidden",
         3,
         {E(Kind::CardDrawn, 2, kHiddenCard), E(Kind::StockClosed, 2)},
         {"Лумик (2) берёт карту из колоды"}},
        {"a draw from nothing",
         2,
         {E(Kind::CardDrawn, 3), E(Kind::StockClosed, 3)},
         {"Лумик (3) не может взять карту из колоды"}},
        {"a draw that empties the stock refills it",
         3,
         {E(Kind::CardDrawn, 3, kHiddenCard), Refilled(21), E(Kind::StockClosed, 3)},
         {"Лумик (3) берёт карту из колоды — колода пополнена из отбоя: 21 карта"}},
        {"a draw of the last card with nothing under the pile's top",
         3,
         {E(Kind::CardDrawn, 1, C(kClubs, kAce)), E(Kind::StockRanOut), E(Kind::StockClosed, 1)},
         {"Игрок 1 берёт карту из колоды — колода кончилась"}},
        {"a jack and its suit",
         4,
         {E(Kind::CardLaid, 4, C(kSpades, kJack)), Ordered(4, kHearts), Passed(1)},
         {"Лумоша кладёт В♠", "Лумоша заказывает ♥"}},
        {"a seven: the next seat draws two, its player moves again",
         3,
         {E(Kind::CardLaid, 1, C(kClubs, 7)), Forced(2, kHiddenCard), Forced(2, C(kHearts, 9)),
          E(Kind::MovesAgain, 1)},
         {"Игрок 1 кладёт 7♣ — Лумик (2) берёт две карты из колоды — Игрок 1 ходит ещё раз"}},
        {"the king of hearts with a stock that runs short",
         2,
         {E(Kind::CardLaid, 3, C(kHearts, kKing)), Forced(1, kHiddenCard), Refilled(5),
          Forced(1, kHiddenCard), Forced(1, kHiddenCard), Forced(1, kHiddenCard),
          E(Kind::MovesAgain, 3)},
         {"Лумик (3) кладёт К♥ — Игрок 1 берёт одну карту из колоды — колода пополнена из "
          "отбоя: 5 карт — Игрок 1 берёт три карты из колоды — Лумик (3) ходит ещё раз"}},
        {"a deal and who moves first",
         3,
         {E(Kind::NewRound, 2), E(Kind::CardDealt, 3, kHiddenCard), E(Kind::CardDealt, 1, 5),
          E(Kind::UpCardTurned, 0, C(kDiamonds, 6)), Passed(1, 1)},
         {"Партия 1, сдаёт Лумик (2) — открыта 6♦ — Лумик (3) пропускает ход — первым ходит "
          "Игрок 1"}},
        {"a deal that turns up a jack",
         2,
         {E(Kind::NewRound, 1), E(Kind::UpCardTurned, 0, C(kClubs, kJack)),
          E(Kind::UpJackTaken, 1, C(kClubs, kJack)), Passed(1),
          E(Kind::CardLaid, 1, C(kHearts, 10)), Passed(3)},
         {"Партия 1, сдаёт Игрок 1 — открыта В♣ — валета забирает сдающий и кладёт любую карту "
          "— первым ходит Игрок 1",
          "Игрок 1 кладёт 10♥"}},
        {"a new game, then one given up",
         2,
         {E(Kind::NewGame), E(Kind::GameAbandoned)},
         {"Новая игра", "Игра прервана"}},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(Told(Table(c.players), c.events), c.lines) << c.what;
}

// The summary says who went out, what each seat took and why a score doubled or dropped; each
// letter taken has a line of its own.
TEST(MoveStory, RoundSummaryTellsThePointsAndWhy) {
    // Seat 1 goes from 90 to 114 with 24 points, which is past 100, so it takes a letter and
    // restarts at zero; the 24 is printed as given, not doubled again. With the queen, 90 + 9
    // gives 99 and 0 − 20 gives −20. The expected text uses the typographic minus, not a hyphen.
    const std::vector<MoveCase> cases = {
        {"out on a jack: the others' points doubled, a score past the limit takes a letter",
         3,
         {E(Kind::CardLaid, 2, C(kSpades, kJack)), Scored(2, {0, 24, 0, 30}, {0, 1, 0, 0})},
         {"Лумик (2) кладёт В♠",
          "Конец партии 1: Лумик (2) выходит валетом: очки остальных удвоены",
          "Игрок 1: 24 очка (карты на руке ×2), счёт перевалил за 100 — буква и счёт с нуля",
          "Лумик (2): 0 очков, счёт 10", "Лумик (3): 30 очков (карты на руке ×2), счёт 30",
          "Игрок 1 получает букву «Л»: собрано «Л»"}},
        {"out on the queen of spades",
         3,
         {E(Kind::CardLaid, 3, C(kSpades, kQueen)), Scored(3, {0, 9, 4, -20})},
         {"Лумик (3) кладёт Д♠",
          "Конец партии 1: Лумик (3) выходит дамой пик: снимает 20 очков со своего счёта",
          "Игрок 1: 9 очков, счёт 99", "Лумик (2): 4 очка, счёт 14",
          "Лумик (3): −20 очков, счёт −20"}},
        {"out on a run of jacks, a score of exactly the limit starts again",
         2,
         {E(Kind::CardLaid, 1, C(kClubs, kJack)), Automatic(1, C(kHearts, kJack)),
          Scored(1, {0, 0, 0, 90})},
         {"Игрок 1 кладёт В♣ — за ним сам ложится В♥",
          "Конец партии 1: Игрок 1 выходит, выложив подряд 2 валета: очки остальных ×4",
          "Игрок 1: 0 очков, счёт 90",
          "Лумик (3): 90 очков (карты на руке ×4), ровно 100 — счёт с нуля"}},
    };
    // Scores before the round: 90, 10, 0 for the first; 90, 10, 0 again for the rest.
    for (const MoveCase& c : cases) {
        // With two players the 10 belongs to seat 3, so its 90 points make exactly 100: the score
        // restarts but no letter is taken.
        const GameState table =
            c.players == 2 ? Table(2, {0, 90, 0, 10}) : Table(c.players, {0, 90, 10, 0});
        EXPECT_EQ(Told(table, c.events), c.lines) << c.what;
    }
}

TEST(MoveStory, TheLastLetterEndsTheGame) {
    // Seat 1 holds three of the four letters, and 95 + 12 = 107 passes the limit, which brings the
    // fourth.
    const GameState table = Table(2, {0, 95, 0, 40}, {0, 3, 0, 1});
    const std::vector<Event> events = [] {
        std::vector<Event> list = {E(Kind::CardLaid, 3, C(kDiamonds, 10)),
                                   Scored(3, {0, 12, 0, 0}, {0, 4, 0, 1})};
        // The event's seat is the winner; the losers are marked by seat in the lost array.
        Event over = E(Kind::GameOver, 3);
        over.lost[1] = true;
        list.push_back(over);
        return list;
    }();
    const std::vector<std::string> lines = Told(table, events);
    // Stops the test before size() - 2 could wrap around on a shorter log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "Игрок 1 получает последнюю букву «О»: слово «ЛУМО» собрано");
    EXPECT_EQ(lines.back(), "Игра окончена: выигрывает Лумик (3), проигрывает Игрок 1");
}

// A story that counts each round's score from the game it was set at: a second round's summary
// reads on from the first.
TEST(MoveStory, ScoresRunOnFromRoundToRound) {
    // The table passed in is never updated between the rounds, so the 30 in the last line can only
    // come from the story's own running score. No NewRound event is sent either: the round number
    // moves on after a scored round.
    const std::vector<std::string> lines = Told(
        Table(2), {E(Kind::NewGame), E(Kind::CardLaid, 1, C(kSpades, 9)), Scored(1, {0, 0, 0, 30}),
                   E(Kind::CardLaid, 3, C(kSpades, 10)), Scored(3, {0, 14, 0, 0})});
    // Each round gives four lines here: the card, the heading and one for each of two seats. With
    // the new game line in front that makes nine, and the indexes below rest on it.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "Лумик (3): 30 очков, счёт 30");
    EXPECT_EQ(lines[6], "Конец партии 2: Лумик (3) выходит");
    EXPECT_EQ(lines[8], "Лумик (3): 0 очков, счёт 30");
}

// The whole table's story, and a guest's at seat 1 told only what its seat saw, of the same game.
class TwoStories : public TableView {
  public:
    explicit TwoStories(const GameState& table) : table_(table) {}
    // The guest's copy is made from the table as it stands at this event, before the engine goes
    // on. Drawn and dealt cards stay out of the seen set, so a line that named one not yet shown
    // would fail the check.
    void Show(const Event& event) override {
        whole.Tell(event);
        guest.Tell(AsSeenBy(event, 1, table_));
        if (event.kind == Kind::CardLaid || event.kind == Kind::UpCardTurned)
            seen.insert(event.card);
    }
    MoveStory whole, guest;
    std::set<int> seen;  // every card that lay on the pile in view of all

  private:
    // The same state the engine plays on, held by reference, so it must outlive this view.
    const GameState& table_;
};

// Every card a line names lay on the pile in view of every seat before that line was written.
void ExpectOnlySeenCards(const std::vector<std::string>& lines, size_t from,
                         const std::set<int>& seen) {
    // Looks for each card's label inside the text, so a card is caught wherever it stands in a
    // line that has grown by several parts.
    for (size_t i = from; i < lines.size(); ++i)
        for (int card = 1; card <= kCardCount; ++card)
            if (lines[i].find(CardLabel(card)) != std::string::npos) {
                EXPECT_TRUE(seen.count(card)) << lines[i] << " names " << CardLabel(card);
            }
}

TEST(MoveStory, WholeGamesTellEveryMoveAndNoHiddenCard) {
    for (int players = 2; players <= 4; ++players) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            GameState state;
            state.PlayerCount = players;
            // All four seats are computers, because the choice of move below has no branch for a
            // person's turn.
            state.PlayerKind = {0, 1, 1, 1, 1};
            state.CardsClosed = {0, 1, 1, 1, 1};
            state.MovePause = 0;
            // Gives each of the 18 games its own repeatable seed, from 33 for two players and seed
            // 1 to 190 for four players and seed 6.
            GeneratorSource random(seed * 31 + static_cast<uint64_t>(players));
            TwoStories stories(state);
            // Both stories get their names and starting scores before the engine sends its first
            // event.
            stories.whole.SetTable(state, kNames);
            stories.guest.SetTable(state, kNames);
            Engine engine(state, stories, random);
            int moves = 0;
            // The first step is made by hand to deal the opening round; after that the engine says
            // who is next, until nobody is.
            for (NextUp next = NextUp{NextUp::Kind::AutoDeal, 1}; next.kind != NextUp::Kind::Nobody;
                 next = engine.Next()) {
                const Move move = next.kind == NextUp::Kind::Computer   ? engine.Decide().Run()
                                  : next.kind == NextUp::Kind::AutoPass ? Move::Pass()
                                                                        : Move::Deal();
                const size_t before = stories.whole.Lines().size();
                // A refused move has to end the test here, since the loop could otherwise go on
                // offering moves without the game advancing.
                ASSERT_TRUE(engine.Play(move));
                ++moves;
                // Lengthening the last line is not enough: each move, deals and automatic passes
                // included, must add at least one new line.
                ASSERT_GT(stories.whole.Lines().size(), before)
                    << players << " players, seed " << seed << ", move " << moves;
                // The line before may have grown too.
                ExpectOnlySeenCards(stories.whole.Lines(), before > 0 ? before - 1 : 0,
                                    stories.seen);
            }
            ASSERT_EQ(state.phase, Phase::GameOver);
            // The guest's events hide cards that the whole table's events name, so equal logs show
            // that the wording does not depend on a hidden card. It also extends the check of
            // named cards to the guest's lines.
            EXPECT_EQ(stories.guest.Lines(), stories.whole.Lines())
                << players << " players, seed " << seed;
            // Finding the text at position 0 means the line starts with it; the winner's name
            // differs from game to game.
            EXPECT_EQ(stories.whole.Lines().back().rfind("Игра окончена: выигрывает ", 0), 0u);
        }
    }
}

}  // namespace
}  // namespace lumo
