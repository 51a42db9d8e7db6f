#include "engine/strong_player.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "model/legality.h"
#include "model/random_source.h"
#include "model/scoring.h"

namespace lumo {

namespace {

// A round of play-out that has not ended after this many computer turns is given up and counts
// as no change for anybody.
constexpr long kPlayoutTurnLimit = 600;

// A letter is worth a whole score: the fourth letter is 4 × 101 points of progress away.
constexpr double kProgressPerLetter = 101.0;
// How much the others' progress towards their fourth letter is worth to the seat, against its own.
constexpr double kOthersProgressWeight = 0.5;
// The game ends at the first fourth letter: taking it is the one loss, giving it away the win.
constexpr double kOwnFourthLetter = 400.0;
constexpr double kOthersFourthLetter = 200.0;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A small, fast generator for the look-ahead: shuffles of the unseen cards and the coins of the
// classic players it lets play.
class SplitMixSource : public RandomSource {
  public:
    explicit SplitMixSource(uint64_t seed) : x_(seed) {}
    uint64_t Next() {
        const uint64_t z = Mix(x_);
        x_ += 0x9E3779B97F4A7C15ull;
        return z;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int StartPosition() override { return 1 + Below(kCardCount); }
    int Coin() override { return static_cast<int>(Next() >> 63); }
    // One draw instead of n: some of n fair coins show 1 with chance 1 - 2^-n.
    bool AnyCoinShowsOne(uint64_t n) override {
        if (n == 0) return false;
        if (n >= 64) return true;
        return (Next() >> (64 - n)) != 0;
    }

  private:
    uint64_t x_;
};

// The table of a play-out: silent, never deals the next round, and gives up a round that runs
// too long.
class PlayoutView : public HeadlessView {
  public:
    explicit PlayoutView(const GameState& s) : HeadlessView(s) { options.autoDeal = false; }
    bool StopRequested() override { return ++turns_ > kPlayoutTurnLimit; }

  private:
    long turns_ = 0;
};

double Progress(const GameState& s, int seat) {
    return kProgressPerLetter * s.Losses[seat] + s.Scores[seat];
}

// What the round did for `seat`: minus its own progress towards the fourth letter, plus a part
// of the others' mean progress.
double Worth(const GameState& before, const GameState& after, int seat) {
    if (!after.RoundOver) return 0.0;
    double own = Progress(after, seat) - Progress(before, seat);
    if (after.Losses[seat] >= kLettersToLose) own += kOwnFourthLetter;
    double others = 0.0;
    for (int i = 0; i < before.PlayerCount; ++i) {
        const int other = SeatInPlay(before.PlayerCount, i);
        if (other == seat) continue;
        others += Progress(after, other) - Progress(before, other);
        if (after.Losses[other] >= kLettersToLose && after.Losses[seat] < kLettersToLose)
            others += kOthersFourthLetter;
    }
    others /= std::max(1, before.PlayerCount - 1);
    return kOthersProgressWeight * others - own;
}

// The copy every play-out starts from: only what the rules of one round read, every seat played
// by the classic computer.
GameState PlayoutBase(const GameState& table) {
    GameState s = table;
    s.ScoreHistory.clear();
    for (auto& name : s.PlayerNames)
        name.clear();
    for (int seat = 1; seat <= kSeats; ++seat)
        s.PlayerKind[seat] = 1;
    s.AnimDelay = 0;
    s.PeekMode = false;
    s.GameOver = false;
    return s;
}

// One choice of the seat to move, then the classic players to the end of the round.
void PlayOut(GameState& s, int seat, const ComputerMove& move, uint64_t coinSeed) {
    PlayoutView view(s);
    SplitMixSource coins(coinSeed);
    Engine engine(s, view, coins);
    switch (move.kind) {
        case ComputerMove::Kind::Lay:
            engine.PlayCard(engine.PictureOfCard(seat, move.card), seat);
            break;
        case ComputerMove::Kind::Draw:
            // The rest of the turn is the classic one after a draw: lay what fits, or pass.
            engine.DrawCard(seat);
            s.MayDraw = false;
            engine.ComputerTurn(seat);
            engine.RunComputerSeats();
            break;
        case ComputerMove::Kind::Pass:
            engine.PassClicked();
            break;
    }
}

// After the jack: the suit ordered, the turn passed, the classic players to the end.
void PlayOutSuit(GameState& s, int suit, uint64_t coinSeed) {
    PlayoutView view(s);
    SplitMixSource coins(coinSeed);
    Engine engine(s, view, coins);
    s.OrderedSuit = suit;
    engine.PassClicked();
}

int DealsFor(const StrongSearchSize& size, const GameState& table, int seat, int choices) {
    int obliging = 0;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        const int card = table.Hands[seat][slot];
        obliging += card != 0 && CardObligesAnotherMove(card, table.PlayerCount);
    }
    const int halvings = std::clamp(obliging - size.cheapObligingCards, 0, 16);
    const int playouts = size.playouts >> halvings;
    return std::clamp(playouts / std::max(1, choices), size.minDeals, size.maxDeals);
}

// The index of the choice with the best mean worth over the same deals; the first on a tie.
template <typename Play>
int BestChoice(const GameState& table, int seat, uint64_t seed, int choices,
               const StrongSearchSize& size, Play play) {
    const GameState base = PlayoutBase(table);
    std::vector<double> total(choices, 0.0);
    const int deals = DealsFor(size, table, seat, choices);
    for (int d = 0; d < deals; ++d) {
        const uint64_t dealSeed = Mix(seed + static_cast<uint64_t>(d) * 0x632BE59BD9B4E019ull);
        const GameState dealt = DealUnseenCards(base, seat, dealSeed);
        for (int c = 0; c < choices; ++c) {
            GameState s = dealt;
            play(s, c, Mix(dealSeed ^ 0x5851F42D4C957F2Dull));
            total[c] += Worth(dealt, s, seat);
        }
    }
    return static_cast<int>(std::max_element(total.begin(), total.end()) - total.begin());
}

}  // namespace

GameState DealUnseenCards(const GameState& table, int seat, uint64_t seed) {
    GameState s = table;
    std::array<bool, kCardCount + 1> seen{};
    for (int slot = 1; slot <= kHandSlots; ++slot)
        seen[s.Hands[seat][slot]] = true;
    for (int i = 0; i < s.PileCount; ++i)
        seen[s.Pile[i]] = true;
    std::vector<int> closedSeats;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int other = SeatInPlay(s.PlayerCount, i);
        if (other == seat) continue;
        if (s.CardsClosed[other] == 1) {
            closedSeats.push_back(other);
            continue;
        }
        for (int slot = 1; slot <= kHandSlots; ++slot)
            seen[s.Hands[other][slot]] = true;
    }

    std::vector<int> unseen;
    for (int card = 1; card <= kCardCount; ++card)
        if (!seen[card]) unseen.push_back(card);
    SplitMixSource random(seed);
    for (int i = static_cast<int>(unseen.size()) - 1; i > 0; --i)
        std::swap(unseen[i], unseen[random.Below(i + 1)]);

    // The stock below the next card to draw is only what was drawn already: nothing to keep.
    const int stockFirst = s.StockPos;
    const int stockLast = s.StockPos == 0 ? -1 : s.StockSize;
    for (int p = 1; p <= kCardCount; ++p)
        if (p < stockFirst || p > stockLast) s.Stock[p] = 0;

    size_t next = 0;
    auto take = [&]() { return next < unseen.size() ? unseen[next++] : 0; };
    for (int other : closedSeats)
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (s.Hands[other][slot] != 0) s.Hands[other][slot] = take();
    for (int p = stockFirst; p >= 1 && p <= stockLast; ++p)
        s.Stock[p] = take();
    return s;
}

ComputerMove ChooseStrongMove(const GameState& table, int seat, uint64_t seed,
                              const StrongSearchSize& size) {
    const MoveList moves = LegalMoves(table, seat);
    std::vector<ComputerMove> choices;
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (moves.MayLay(slot))
            choices.push_back({ComputerMove::Kind::Lay, table.Hands[seat][slot]});
    if (moves.draw) choices.push_back({ComputerMove::Kind::Draw, 0});
    if (moves.pass) choices.push_back({ComputerMove::Kind::Pass, 0});
    if (choices.size() <= 1) return choices.empty() ? ComputerMove{} : choices.front();

    const int best = BestChoice(
        table, seat, seed, static_cast<int>(choices.size()), size,
        [&](GameState& s, int c, uint64_t coinSeed) { PlayOut(s, seat, choices[c], coinSeed); });
    return choices[best];
}

int ChooseStrongSuit(const GameState& table, int seat, uint64_t seed,
                     const StrongSearchSize& size) {
    return 1 + BestChoice(table, seat, seed, 4, size, [](GameState& s, int c, uint64_t coinSeed) {
               PlayOutSuit(s, c + 1, coinSeed);
           });
}

}  // namespace lumo
