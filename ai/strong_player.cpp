#include "ai/strong_player.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ai/computer_player.h"
#include "ai/search_pool.h"
#include "ai/split_mix.h"
#include "ai/suit_choice.h"
#include "model/legality.h"
#include "model/random_source.h"
#include "model/rules.h"
#include "model/scoring.h"
#include "model/seen_by_seat.h"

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

double Progress(const GameState& s, int seat) {
    return kProgressPerLetter * s.Letters[seat] + s.Scores[seat];
}

// What the round did for `seat`: minus its own progress towards the fourth letter, plus a part
// of the others' mean progress.
double Worth(const GameState& before, const GameState& after, int seat) {
    if (after.phase != Phase::RoundOver && after.phase != Phase::GameOver) return 0.0;
    double own = Progress(after, seat) - Progress(before, seat);
    if (after.Letters[seat] >= kLettersToLose) own += kOwnFourthLetter;
    double others = 0.0;
    for (int i = 0; i < before.PlayerCount; ++i) {
        const int other = SeatInPlay(before.PlayerCount, i);
        if (other == seat) continue;
        others += Progress(after, other) - Progress(before, other);
        if (after.Letters[other] >= kLettersToLose && after.Letters[seat] < kLettersToLose)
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
    return s;
}

// What the play-outs of one decision share, so that each starts without allocating.
struct PlayoutTools {
    ChainSearch search;
    RepeatGuard guard;
};

// The classic players of a play-out, every seat one of them, on a copy of the table: they keep
// the engine's order of turns and chances, so that a play-out goes as the table would.
class Playout {
  public:
    Playout(GameState& s, uint64_t coinSeed, PlayoutTools& tools)
        : s_(s), coins_(coinSeed), search_(tools.search), guard_(tools.guard) {
        guard_.Reset();
    }

    // The seat to move does `move`, then the round is played out.
    void After(const Move& move) {
        const int seat = s_.CurrentPlayer;
        Apply(move);
        if (move.kind == Move::Kind::Draw) {
            // The rest of the turn is the classic one after a draw: lay what fits, or pass.
            s_.ComputerMayDraw = false;
            Turn(seat);
        }
        Finish();
    }

  private:
    void Apply(const Move& move) {
        ApplySilently(s_, move, coins_);
        guard_.TurnTo(s_.CurrentPlayer);
        if (s_.phase == Phase::OrderSuit)
            Apply(Move::OrderSuit(ChooseSuit(s_.Hands[s_.CurrentPlayer], coins_)));
    }

    void Turn(int seat) {
        if (guard_.Repeats(s_, seat)) {
            GiveUpTurn(s_);
            guard_.TurnTo(s_.CurrentPlayer);
            return;
        }
        for (;;) {
            const Move move = ChooseClassicMove(search_, s_, seat, LegalMoves(s_, seat), coins_);
            guard_.BeforeMove(s_, seat, move);
            Apply(move);
            if (move.kind != Move::Kind::Draw) return;
            s_.ComputerMayDraw = false;
        }
    }

    // A round that has not ended after kPlayoutTurnLimit turns is given up.
    void Finish() {
        while (s_.RoundRunning()) {
            if (++turns_ > kPlayoutTurnLimit) return;
            BeginComputerTurn(s_);
            Turn(s_.CurrentPlayer);
        }
    }

    GameState& s_;
    SplitMixSource coins_;
    ChainSearch& search_;
    RepeatGuard& guard_;
    long turns_ = 0;
};

int DealsFor(const StrongSearchSize& size, const GameState& table, int seat, int choices) {
    int obliging = 0;
    for (int card : table.Hands[seat])
        obliging += card != 0 && CardObligesAnotherMove(card, table.PlayerCount);
    const int halvings = std::clamp(obliging - size.cheapObligingCards, 0, 16);
    const int playouts = size.playouts >> halvings;
    return std::clamp(playouts / std::max(1, choices), size.minDeals, size.maxDeals);
}

// What one helper of a decision keeps between its play-outs.
struct PlayoutScratch {
    PlayoutTools tools;
    GameState s;  // each play-out's table, assigned afresh: its score history keeps its room
};

// The index of the choice with the best mean worth over the same deals, each choice c being the
// move play(c) followed by the play-out; the first on a tie. On a pool of threads each deal's
// seeds are fixed by its number alone and the worths are added up in the order of the deals, as
// one thread adds them: the choice is the same however many threads shared the deals.
template <typename Deal, typename Play>
int BestChoice(const GameState& table, int seat, uint64_t seed, int choices,
               const StrongSearchSize& size, const Deal& deal, Play play, SearchPool* pool) {
    const GameState base = PlayoutBase(table);
    std::vector<double> total(choices, 0.0);
    const int deals = DealsFor(size, table, seat, choices);
    auto playDeal = [&](int d, PlayoutScratch& scratch, auto&& add) {
        const uint64_t dealSeed = Mix(seed + static_cast<uint64_t>(d) * 0x632BE59BD9B4E019ull);
        const GameState dealt = deal(base, dealSeed);
        for (int c = 0; c < choices; ++c) {
            scratch.s = dealt;
            Playout(scratch.s, Mix(dealSeed ^ 0x5851F42D4C957F2Dull), scratch.tools).After(play(c));
            add(c, Worth(dealt, scratch.s, seat));
        }
    };
    if (pool == nullptr || pool->Threads() == 1 || deals == 1) {
        PlayoutScratch scratch;
        for (int d = 0; d < deals; ++d)
            playDeal(d, scratch, [&](int c, double worth) { total[c] += worth; });
    } else {
        std::vector<double> worths(static_cast<size_t>(deals) * choices);
        std::vector<std::optional<PlayoutScratch>> scratch(pool->Threads());
        pool->ForEach(deals, [&](int d, int slot) {
            std::optional<PlayoutScratch>& mine = scratch[slot];
            if (!mine) mine.emplace();
            playDeal(d, *mine, [&](int c, double worth) {
                worths[static_cast<size_t>(d) * choices + c] = worth;
            });
        });
        for (int d = 0; d < deals; ++d)
            for (int c = 0; c < choices; ++c)
                total[c] += worths[static_cast<size_t>(d) * choices + c];
    }
    return static_cast<int>(std::max_element(total.begin(), total.end()) - total.begin());
}

}  // namespace

namespace {

// A place a guessed card goes: a slot of a closed hand (seat > 0) or a place of the stock.
struct Place {
    int seat;  // 0: the stock
    int index;
};

constexpr bool IsCardId(int card) {
    return card >= 1 && card <= kCardCount;
}

// Every occupied slot of every hand and every place of the stock.
constexpr int kMostPlaces = kSeats * kHandSlots + kCardCount;

}  // namespace

// The table may come from far away (a guest builds it from the host's view): whatever it holds,
// every index is checked before it is used, and there is room for every closed slot of every
// hand and every place of the stock, though a table the rules made never has more places than
// the deck has cards. Places the unseen cards do not fill are left empty.
GameState DealKnownCards(const GameState& table, int seat, const SeatMemory::Knowledge& known,
                         uint64_t seed) {
    GameState s = table;
    std::array<bool, kCardCount + 1> placed{};
    auto see = [&](int card) {
        if (IsCardId(card)) placed[card] = true;
    };
    if (seat >= 1 && seat <= kSeats)
        for (int card : s.Hands[seat])
            see(card);
    const int pileCount = std::clamp(s.PileCount, 0, kCardCount);
    for (int i = 0; i < pileCount; ++i)
        see(s.Pile[i]);

    // The places to fill: every occupied slot of another closed hand and every place of the stock
    // still to draw, minus those whose card the seat knows.
    std::array<Place, kMostPlaces> open{};
    int openCount = 0;
    const int playerCount = std::clamp(s.PlayerCount, 0, kSeats);
    for (int i = 0; i < playerCount; ++i) {
        const int other = SeatInPlay(s.PlayerCount, i);
        if (other == seat || other < 1 || other > kSeats) continue;
        if (s.HandOpen(other)) {
            for (int card : s.Hands[other])
                see(card);
            continue;
        }
        for (int slot = 0; slot < kHandSlots; ++slot) {
            if (s.Hands[other][slot] == 0) continue;
            s.Hands[other][slot] = kHiddenCard;
            open[openCount++] = {other, slot};
        }
    }
    for (int card = 1; card <= kCardCount; ++card) {
        const int holder = known.holder[card];
        const int slot = known.slot[card];
        if (holder < 1 || holder > kSeats || slot < 0 || slot >= kHandSlots || placed[card] ||
            !IsHidden(s.Hands[holder][slot]))
            continue;
        s.Hands[holder][slot] = card;
        placed[card] = true;
    }
    // The slots whose card is known are no longer open.
    openCount = static_cast<int>(
        std::remove_if(open.begin(), open.begin() + openCount,
                       [&](const Place& p) { return !IsHidden(s.Hands[p.seat][p.index]); }) -
        open.begin());
    const int stockFirst = s.StockPos;
    const int stockLast = s.StockPos == 0 ? -1 : std::min(s.StockSize, kCardCount);
    for (int p = 1; p <= kCardCount; ++p)
        if (p < stockFirst || p > stockLast) s.Stock[p] = 0;
    const bool stockKnown =
        known.stockKnown && static_cast<int>(known.stock.size()) == s.StockLeft();
    for (int p = std::max(stockFirst, 1); p <= stockLast; ++p) {
        const size_t at = static_cast<size_t>(p - stockFirst);
        const int card = stockKnown && at < known.stock.size() ? known.stock[at] : 0;
        if (IsCardId(card) && !placed[card]) {
            s.Stock[p] = card;
            placed[card] = true;
        } else {
            s.Stock[p] = kHiddenCard;
            open[openCount++] = {0, p};
        }
    }

    std::array<int, kCardCount> unseen{};
    int unseenCount = 0;
    for (int card = 1; card <= kCardCount; ++card)
        if (!placed[card]) unseen[unseenCount++] = card;
    SplitMixSource random(seed);
    for (int i = unseenCount - 1; i > 0; --i)
        std::swap(unseen[i], unseen[random.Below(i + 1)]);

    // The slots of hands that lack some cards are filled first, each from the first card left
    // that it may hold; what is left goes to the other places in order.
    std::array<bool, kCardCount> used{};
    std::array<bool, kMostPlaces> filled{};
    for (int k = 0; k < openCount; ++k) {
        const Place place = open[k];
        if (place.seat == 0 || known.notHeld[place.seat] == 0) continue;
        for (int u = 0; u < unseenCount; ++u) {
            if (used[u] || (known.notHeld[place.seat] >> unseen[u] & 1u)) continue;
            s.Hands[place.seat][place.index] = unseen[u];
            used[u] = true;
            filled[k] = true;
            break;
        }
    }
    int next = 0;
    auto take = [&]() {
        while (next < unseenCount && used[next])
            ++next;
        if (next >= unseenCount) return 0;
        used[next] = true;
        return unseen[next++];
    };
    for (int k = 0; k < openCount; ++k) {
        if (filled[k]) continue;
        const Place place = open[k];
        if (place.seat == 0)
            s.Stock[place.index] = take();
        else
            s.Hands[place.seat][place.index] = take();
    }
    return s;
}

GameState DealUnseenCards(const GameState& table, int seat, uint64_t seed) {
    static const SeatMemory::Knowledge kNothingKnown;
    return DealKnownCards(table, seat, kNothingKnown, seed);
}

namespace {

// The strong player's own deal is a direct call the compiler may fold into the play-outs; a deal
// passed in from outside is one more call per deal.
template <typename Deal>
Move LookAheadMove(const GameState& table, int seat, uint64_t seed, const StrongSearchSize& size,
                   const Deal& deal, SearchPool* pool = nullptr) {
    const MoveList moves = LegalMoves(table, seat);
    std::vector<Move> choices;
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (moves.MayLay(slot)) choices.push_back(Move::Lay(table.Hands[seat][slot]));
    if (moves.draw) choices.push_back(Move::Draw());
    if (moves.pass) choices.push_back(Move::Pass());
    if (choices.size() <= 1) return choices.empty() ? Move::Pass() : choices.front();

    const int best = BestChoice(
        table, seat, seed, static_cast<int>(choices.size()), size, deal,
        [&](int c) { return choices[c]; }, pool);
    return choices[best];
}

template <typename Deal>
int LookAheadSuit(const GameState& table, int seat, uint64_t seed, const StrongSearchSize& size,
                  const Deal& deal, SearchPool* pool = nullptr) {
    return 1 + BestChoice(
                   table, seat, seed, 4, size, deal, [](int c) { return Move::OrderSuit(c + 1); },
                   pool);
}

// Every card the seat cannot see, dealt at random.
struct DealAllUnseen {
    int seat;
    GameState operator()(const GameState& s, uint64_t seed) const {
        return DealUnseenCards(s, seat, seed);
    }
};

}  // namespace

Move ChooseLookAheadMove(const GameState& table, int seat, uint64_t seed,
                         const StrongSearchSize& size, const UnseenDeal& deal, SearchPool* pool) {
    return LookAheadMove(table, seat, seed, size, deal, pool);
}

int ChooseLookAheadSuit(const GameState& table, int seat, uint64_t seed,
                        const StrongSearchSize& size, const UnseenDeal& deal, SearchPool* pool) {
    return LookAheadSuit(table, seat, seed, size, deal, pool);
}

Move ChooseStrongMove(const GameState& table, int seat, uint64_t seed,
                      const StrongSearchSize& size) {
    return LookAheadMove(table, seat, seed, size, DealAllUnseen{seat});
}

int ChooseStrongSuit(const GameState& table, int seat, uint64_t seed,
                     const StrongSearchSize& size) {
    return LookAheadSuit(table, seat, seed, size, DealAllUnseen{seat});
}

}  // namespace lumo
