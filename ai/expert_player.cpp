#include "ai/expert_player.h"

#include <algorithm>
#include <array>

#include "ai/split_mix.h"

namespace lumo {

namespace {

// A place a guessed card goes: a slot of a closed hand (seat > 0) or a place of the stock.
struct Place {
    int seat;  // 0: the stock
    int index;
};

}  // namespace

GameState DealKnownCards(const GameState& table, int seat, const SeatMemory::Knowledge& known,
                         uint64_t seed) {
    GameState s = table;
    std::array<bool, kCardCount + 1> placed{};
    for (int card : s.Hands[seat])
        placed[card] = true;
    for (int i = 0; i < s.PileCount; ++i)
        placed[s.Pile[i]] = true;

    // The places to fill: every occupied slot of another closed hand and every place of the stock
    // still to draw, minus those whose card the seat knows.
    std::array<Place, kCardCount> open{};
    int openCount = 0;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int other = SeatInPlay(s.PlayerCount, i);
        if (other == seat) continue;
        if (s.CardsClosed[other] != 1) {
            for (int card : s.Hands[other])
                placed[card] = true;
            continue;
        }
        for (int slot = 0; slot < kHandSlots; ++slot) {
            if (s.Hands[other][slot] == 0) continue;
            s.Hands[other][slot] = -1;
            open[openCount++] = {other, slot};
        }
    }
    for (int card = 1; card <= kCardCount; ++card) {
        const int holder = known.holder[card];
        if (holder == 0 || placed[card] || s.Hands[holder][known.slot[card]] != -1) continue;
        s.Hands[holder][known.slot[card]] = card;
        placed[card] = true;
    }
    // The slots whose card is known are no longer open.
    openCount = static_cast<int>(
        std::remove_if(open.begin(), open.begin() + openCount,
                       [&](const Place& p) { return s.Hands[p.seat][p.index] != -1; }) -
        open.begin());
    const int stockFirst = s.StockPos;
    const int stockLast = s.StockPos == 0 ? -1 : s.StockSize;
    for (int p = 1; p <= kCardCount; ++p)
        if (p < stockFirst || p > stockLast) s.Stock[p] = 0;
    const bool stockKnown =
        known.stockKnown && static_cast<int>(known.stock.size()) == s.StockLeft();
    for (int p = stockFirst; p >= 1 && p <= stockLast; ++p) {
        const int card = stockKnown ? known.stock[p - stockFirst] : 0;
        if (card > 0 && !placed[card]) {
            s.Stock[p] = card;
            placed[card] = true;
        } else {
            s.Stock[p] = -1;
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
    std::array<bool, kCardCount> filled{};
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

Move ChooseExpertMove(const GameState& table, const SeatMemory& memory, uint64_t seed,
                      const StrongSearchSize& size) {
    const int seat = memory.Seat();
    const SeatMemory::Knowledge known = memory.KnownOf(table);
    return ChooseLookAheadMove(table, seat, seed, size, [&](const GameState& s, uint64_t d) {
        return DealKnownCards(s, seat, known, d);
    });
}

int ChooseExpertSuit(const GameState& table, const SeatMemory& memory, uint64_t seed,
                     const StrongSearchSize& size) {
    const int seat = memory.Seat();
    const SeatMemory::Knowledge known = memory.KnownOf(table);
    return ChooseLookAheadSuit(table, seat, seed, size, [&](const GameState& s, uint64_t d) {
        return DealKnownCards(s, seat, known, d);
    });
}

}  // namespace lumo
