#include "ai/chain_search.h"

#include <algorithm>

#include "model/cards.h"
#include "model/legality.h"

namespace lumo {

namespace {

constexpr int WeightOf(int card) {
    const int v = CardValue(card);
    if (v == 9) return 2;
    if (v == kJack) return 1;
    if (IsKingOfHearts(card)) return 12;
    return v;
}

constexpr std::array<int8_t, kCardCount + 1> MakeWeights() {
    std::array<int8_t, kCardCount + 1> weights{};
    for (int card = 1; card <= kCardCount; ++card)
        weights[card] = static_cast<int8_t>(WeightOf(card));
    return weights;
}
constexpr std::array<int8_t, kCardCount + 1> kWeights = MakeWeights();

constexpr uint32_t kCountMask = 0xFFFF;

// The highest bit set in a mask that is not 0.
int Highest(uint32_t mask) {
    return 31 - __builtin_clz(mask);
}

constexpr uint32_t Pack(int best, uint32_t count) {
    return (uint32_t(best) << 16) | (count > kCountMask ? kCountMask : count);
}
constexpr int BestOf(uint32_t packed) {
    return int(packed >> 16);
}
constexpr uint32_t CountOf(uint32_t packed) {
    return packed & kCountMask;
}

// Keeps the heavier of two outcomes, or adds up the counts of two equal ones.
constexpr uint32_t Merge(uint32_t a, uint32_t b) {
    if ((a >> 16) != (b >> 16)) return a > b ? a : b;
    const uint32_t sum = CountOf(a) + CountOf(b);
    return (a & ~kCountMask) | (sum > kCountMask ? kCountMask : sum);
}

}  // namespace

int CardWeight(int card) {
    return static_cast<unsigned>(card) <= kCardCount ? kWeights[card] : 0;
}

void ChainSearch::Prepare(const Hand& hand, int top, int orderedSuit, int playerCount) {
    hand_ = hand;
    top_ = top;
    orderedSuit_ = orderedSuit;
    // On a vacant pile no suit is in force for the whole chain.
    chainSuit_ = top == kAnyTop ? -1 : orderedSuit;
    playerCount_ = playerCount;

    obligingIndex_.fill(-1);
    // Without a branch on the cards, which no predictor guesses: bit sets of the slots first,
    // gathered in locals (members would be written back and read again for every card).
    const Cover first(top_, orderedSuit_);
    const uint64_t obligingCards = ObligingCards(playerCount_);
    // Bit 0 stands for an empty slot, which holds no lone card either.
    const uint64_t notLone = obligingCards | detail::kValueCards[kJack] | uint64_t{1};
    uint32_t firsts = 0;
    uint32_t obliging = 0;
    int loneNonJacks = 0;
    for (int slot = 0; slot < 16; ++slot) {
        const int card = hand_[slot];
        const uint64_t cardBit =
            static_cast<unsigned>(card) <= kCardCount ? uint64_t{1} << card : uint64_t{0};
        firsts |= static_cast<uint32_t>(first.Fits(card)) << slot;
        obliging |= static_cast<uint32_t>((obligingCards & cardBit) != 0) << slot;
        loneNonJacks += (notLone & cardBit) == 0;
    }
    firstSlots_ = firsts;
    obligingSlots_ = obliging;
    loneNonJacks_ = loneNonJacks;
    int count = 0;
    for (uint32_t slots = obliging; slots != 0; slots &= slots - 1) {
        const int slot = __builtin_ctz(slots);
        obligingIndex_[slot] = count;
        obligingWeight_[count] = CardWeight(hand_[slot]);
        obliging_[count++] = slot;
    }
    obligingCount_ = count;
}

void ChainSearch::PrepareFollowers() {
    for (int i = 0; i < obligingCount_; ++i) {
        const int on = hand_[obliging_[i]];
        const Cover cover(on, chainSuit_);
        uint32_t fitting = 0;  // every slot, without a branch: an empty one fits nothing
        for (int slot = 0; slot < 16; ++slot) {
            const int card = hand_[slot];
            fitting |= static_cast<uint32_t>(cover.Fits(card) & (card != on)) << slot;
        }
        uint32_t follows = 0;
        for (uint32_t slots = fitting & obligingSlots_; slots != 0; slots &= slots - 1)
            follows |= 1u << obligingIndex_[__builtin_ctz(slots)];
        const uint32_t leaves = fitting & ~obligingSlots_;
        int leafBest = 0;
        int leafBestCount = 0;
        for (uint32_t slots = leaves; slots != 0; slots &= slots - 1) {
            const int w = CardWeight(hand_[__builtin_ctz(slots)]);
            if (w > leafBest) {
                leafBest = w;
                leafBestCount = 1;
            } else if (w == leafBest) {
                ++leafBestCount;
            }
        }
        follows_[i] = follows;
        leafSlots_[i] = leaves;
        leafBest_[i] = leafBest;
        leafBestCount_[i] = leafBestCount;
    }
}

// Every position (cards used, last card), from the longest chains back to the shortest: the
// heaviest chain at or below it and how many chains weigh that much. A chain's weight depends
// only on the set of its cards, so each position is worked out once.
void ChainSearch::SolveAll() {
    const int n = obligingCount_;
    if (n == 0) return;
    const uint32_t all = (1u << n) - 1;
    const size_t positions = (size_t{all} + 1) << 4;
    if (table_.size() < positions) table_.resize(positions);
    if (usedWeight_.size() < size_t{all} + 1) usedWeight_.resize(size_t{all} + 1);
    usedWeight_[0] = 0;
    for (uint32_t used = 1; used <= all; ++used)
        usedWeight_[used] = usedWeight_[used & (used - 1)] + obligingWeight_[__builtin_ctz(used)];

    // Only positions that some chain from the pile reaches are worth working out.
    if (reach_.size() < size_t{all} + 1) reach_.resize(size_t{all} + 1);
    std::fill(reach_.begin(), reach_.begin() + all + 1, uint16_t{0});
    for (int i = 0; i < n; ++i)
        if (firstSlots_ >> obliging_[i] & 1u) reach_[1u << i] = uint16_t(1u << i);
    for (uint32_t used = 1; used < all; ++used) {
        uint32_t nexts = 0;
        for (uint32_t lasts = reach_[used]; lasts != 0; lasts &= lasts - 1)
            nexts |= follows_[__builtin_ctz(lasts)];
        for (nexts &= ~used; nexts != 0; nexts &= nexts - 1)
            reach_[used | (nexts & -nexts)] |= uint16_t(nexts & -nexts);
    }

    for (uint32_t used = all; used >= 1; --used) {
        const int weight = usedWeight_[used];
        for (uint32_t lasts = reach_[used]; lasts != 0; lasts &= lasts - 1) {
            const int last = __builtin_ctz(lasts);
            uint32_t out = Pack(weight, 1);
            for (uint32_t next = follows_[last] & ~used; next != 0; next &= next - 1)
                out = Merge(out, table_[Index(used | (next & -next), __builtin_ctz(next))]);
            if (used == all) {
                for (uint32_t leaves = leafSlots_[last]; leaves != 0; leaves &= leaves - 1)
                    out = Merge(out, Pack(LeafWeight(used, __builtin_ctz(leaves), weight), 1));
            } else if (leafBestCount_[last] > 0) {
                out = Merge(out, Pack(weight + leafBest_[last], uint32_t(leafBestCount_[last])));
            }
            table_[Index(used, last)] = out;
        }
    }
}

Chain ChainSearch::FindBestChain(const Hand& hand, int top, int orderedSuit, int playerCount,
                                 RandomSource& coins) {
    int best = 0;
    const int chosen = ChooseFirst(hand, top, orderedSuit, playerCount, coins, best);
    Chain chain;
    if (chosen < 0) return chain;
    chain.weight = best;
    Append(chosen, chain);
    const int index = obligingIndex_[chosen];
    if (index >= 0) {
        Trace(1u << index, index, CardWeight(hand_[chosen]), best, chain);
    } else if (best >= kChainWorth) {
        AppendJacks(chosen, chain);
    }
    return chain;
}

int ChainSearch::FindBestFirstCard(const Hand& hand, int top, int orderedSuit, int playerCount,
                                   RandomSource& coins) {
    int best = 0;
    const int chosen = ChooseFirst(hand, top, orderedSuit, playerCount, coins, best);
    return chosen < 0 ? 0 : hand_[chosen];
}

int ChainSearch::ChooseFirst(const Hand& hand, int top, int orderedSuit, int playerCount,
                             RandomSource& coins, int& best) {
    Prepare(hand, top, orderedSuit, playerCount);
    // Chains longer than one card start only on a card that obliges another move.
    if ((firstSlots_ & obligingSlots_) != 0) {
        PrepareFollowers();
        SolveAll();
    }

    // Only the cards that may start a chain are weighed. Root() is a lookup, cheaper than
    // keeping its answers.
    best = 0;
    for (uint32_t slots = firstSlots_; slots != 0; slots &= slots - 1)
        best = std::max(best, Root(__builtin_ctz(slots)).best);
    uint32_t heaviest = 0;  // the first cards of the heaviest chains
    for (uint32_t slots = firstSlots_; slots != 0; slots &= slots - 1) {
        const int slot = __builtin_ctz(slots);
        if (Root(slot).best == best) heaviest |= 1u << slot;
    }
    if (heaviest == 0) return -1;

    // The search stops at the first chain worth 1000 in search order; nothing displaces it.
    const int firstGroup = __builtin_ctz(heaviest);
    if (best >= kChainWorth) return firstGroup;
    // The heaviest chains, in search order, are grouped by their first card. Going back from the
    // last one, each takes the choice when its own coin shows 1; the first takes it when no later
    // coin did.
    for (uint32_t later = heaviest & (heaviest - 1); later != 0;) {
        const int slot = Highest(later);
        later &= ~(1u << slot);
        if (coins.AnyCoinShowsOne(Root(slot).count)) return slot;
    }
    return firstGroup;
}

ChainSearch::Outcome ChainSearch::Root(int slot) const {
    const int index = obligingIndex_[slot];
    if (index >= 0) {
        const uint32_t at = table_[Index(1u << index, index)];
        return {BestOf(at), CountOf(at)};
    }
    return {LeafWeight(0, slot, 0), 1};
}

// A chain ending on a card that lets the seat stop: worth 1000 in place of that card when it
// leaves the hand empty or holding jacks only. Every card that obliges another move must then
// be in the chain already.
int ChainSearch::LeafWeight(uint32_t used, int slot, int weight) const {
    const uint32_t all = (1u << obligingCount_) - 1;
    const int othersLeft = loneNonJacks_ - (IsJack(hand_[slot]) ? 0 : 1);
    if (used == all && othersLeft == 0) return weight + kChainWorth;
    return weight + CardWeight(hand_[slot]);
}

// Follows the first chain of weight target below (used, last), in search order.
void ChainSearch::Trace(uint32_t used, int last, int weight, int target, Chain& chain) const {
    while (weight != target) {
        bool stepped = false;
        for (int slot = 0; slot < 16 && !stepped; ++slot) {
            const int j = obligingIndex_[slot];
            if (j >= 0) {
                if ((follows_[last] & ~used & (1u << j)) == 0) continue;
                if (BestOf(table_[Index(used | (1u << j), j)]) != target) continue;
                Append(slot, chain);
                used |= 1u << j;
                last = j;
                weight += CardWeight(hand_[slot]);
                stepped = true;
            } else if (leafSlots_[last] & (1u << slot)) {
                const int w = LeafWeight(used, slot, weight);
                if (w != target) continue;
                Append(slot, chain);
                if (w >= kChainWorth) AppendJacks(slot, chain);
                return;
            }
        }
        if (!stepped) return;  // cannot happen: the memo says the target lies below
    }
}

void ChainSearch::Append(int slot, Chain& chain) const {
    chain.cards[chain.length++] = hand_[slot];
}

// Only jacks are left besides the chain's cards: they follow it in slot order.
void ChainSearch::AppendJacks(int lastSlot, Chain& chain) const {
    for (int slot = 0; slot < 16; ++slot)
        if (slot != lastSlot && IsJack(hand_[slot]) && obligingIndex_[slot] < 0 &&
            chain.length < 16)
            Append(slot, chain);
}

}  // namespace lumo
