#include "ai/chain_search.h"

#include <limits>

#include "model/cards.h"
#include "model/legality.h"

namespace lumo {

int CardWeight(int card) {
    const int v = CardValue(card);
    if (v == 9) return 2;
    if (v == kJack) return 1;
    if (IsKingOfHearts(card)) return 12;
    return v;
}

bool HandCanCover(const Hand& hand, int top, int orderedSuit) {
    for (int card : hand)
        if (card != 0 && CanCover(card, top, orderedSuit)) return true;
    return false;
}

namespace {

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                         : a + b;
}

}  // namespace

Chain ChainSearch::FindBestChain(const Hand& hand, int top, int orderedSuit, int playerCount,
                                 RandomSource& coins) {
    hand_ = hand;
    top_ = top;
    orderedSuit_ = orderedSuit;
    // On a vacant pile no suit is in force for the whole chain.
    chainSuit_ = top == kVacantPile ? -1 : orderedSuit;
    playerCount_ = playerCount;

    obligingCount_ = 0;
    loneNonJacks_ = 0;
    obligingIndex_.fill(-1);
    for (int slot = 0; slot < 16; ++slot) {
        const int card = hand_[slot];
        if (card == 0) continue;
        if (CardObligesAnotherMove(card, playerCount_)) {
            obligingIndex_[slot] = obligingCount_;
            obliging_[obligingCount_++] = slot;
        } else if (!IsJack(card)) {
            ++loneNonJacks_;
        }
    }
    for (int i = 0; i < obligingCount_; ++i) {
        const int on = hand_[obliging_[i]];
        follows_[i] = 0;
        leafSlots_[i] = 0;
        for (int slot = 0; slot < 16; ++slot) {
            const int card = hand_[slot];
            if (card == 0 || card == on || !CanCover(card, on, chainSuit_)) continue;
            if (obligingIndex_[slot] >= 0)
                follows_[i] |= 1u << obligingIndex_[slot];
            else
                leafSlots_[i] |= 1u << slot;
        }
    }
    const size_t needed = (size_t{1} << obligingCount_) * size_t(obligingCount_);
    if (memo_.size() < needed) memo_.resize(needed);
    if (++stamp_ == 0) {  // the stamps wrapped: forget every old entry
        for (Entry& e : memo_) e.stamp = 0;
        stamp_ = 1;
    }

    std::array<Outcome, 16> roots{};
    int best = 0;
    for (int slot = 0; slot < 16; ++slot) {
        const int card = hand_[slot];
        if (card == 0 || !CanCover(card, top_, orderedSuit_)) continue;
        roots[slot] = Root(slot);
        if (roots[slot].best > best) best = roots[slot].best;
    }

    int chosen = -1;
    if (best >= kChainWorth) {
        // The search stops at the first chain worth 1000 in search order; nothing displaces it.
        for (int slot = 0; slot < 16 && chosen < 0; ++slot)
            if (roots[slot].count > 0 && roots[slot].best == best) chosen = slot;
    } else {
        // The heaviest chains, in search order, are grouped by their first card. Going back from
        // the last one, each takes the choice when its own coin shows 1; the first takes it when
        // no later coin did.
        for (int slot = 15; slot >= 0 && chosen < 0; --slot) {
            if (roots[slot].count == 0 || roots[slot].best != best) continue;
            bool earlierGroup = false;
            for (int s = 0; s < slot && !earlierGroup; ++s)
                earlierGroup = roots[s].count > 0 && roots[s].best == best;
            if (!earlierGroup || coins.AnyCoinShowsOne(roots[slot].count)) chosen = slot;
        }
    }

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

ChainSearch::Outcome ChainSearch::Root(int slot) {
    const int index = obligingIndex_[slot];
    if (index >= 0) return ExtendChain(1u << index, index, CardWeight(hand_[slot]));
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

// The chains below a chain that ends on obliging card `last`, itself included.
ChainSearch::Outcome ChainSearch::ExtendChain(uint32_t used, int last, int weight) {
    Entry& entry = memo_[Index(used, last)];
    if (entry.stamp == stamp_) return entry.outcome;

    Outcome out{weight, 1};
    auto merge = [&out](Outcome o) {
        if (o.best > out.best)
            out = o;
        else if (o.best == out.best)
            out.count = SaturatingAdd(out.count, o.count);
    };
    for (uint32_t next = follows_[last] & ~used; next != 0; next &= next - 1) {
        const int j = __builtin_ctz(next);
        merge(ExtendChain(used | (1u << j), j, weight + CardWeight(hand_[obliging_[j]])));
    }
    for (uint32_t leaves = leafSlots_[last]; leaves != 0; leaves &= leaves - 1)
        merge({LeafWeight(used, __builtin_ctz(leaves), weight), 1});

    Entry& stored = memo_[Index(used, last)];
    stored.stamp = stamp_;
    stored.outcome = out;
    return out;
}

// Follows the first chain of weight target below (used, last), in search order.
void ChainSearch::Trace(uint32_t used, int last, int weight, int target, Chain& chain) const {
    while (weight != target) {
        bool stepped = false;
        for (int slot = 0; slot < 16 && !stepped; ++slot) {
            const int j = obligingIndex_[slot];
            if (j >= 0) {
                if ((follows_[last] & ~used & (1u << j)) == 0) continue;
                const Entry& e = memo_[Index(used | (1u << j), j)];
                if (e.outcome.best != target) continue;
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
