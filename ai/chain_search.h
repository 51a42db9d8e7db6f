// The computer's judgement: which card to lay. A seat looks at every chain of cards it could lay
// in a row on the pile (a chain goes on only past cards that oblige another move), weighs each,
// and lays the first card of the heaviest one.
//
// Chains are never listed one by one: a hand of aces, sevens and sixes has hundreds of millions
// of them. A chain's weight depends only on which cards it used and on its last card, so the
// search works on (cards used, last card) positions, each visited once, and counts how many
// chains of the best weight lie below every first card. The choice is the one of laying out all
// chains in search order and letting a later chain of equal weight displace an earlier one on a
// coin showing 1: the first heaviest chain with a coin that always shows 0, the last with one
// that always shows 1, and the same chances with a fair coin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_state.h"
#include "model/random_source.h"

namespace lumo {

inline constexpr int kChainWorth = 1000;  // a chain that empties the hand, or leaves only jacks

// Weight of a card in a chain: its points, but a nine 2, a jack 1, the king of hearts 12.
int CardWeight(int card);

struct Chain {
    std::array<int, 16> cards{};  // in play order; a chain worth 1000 for jacks lists them after
    int length = 0;
    int weight = 0;
    int First() const { return length > 0 ? cards[0] : 0; }
};

class ChainSearch {
  public:
    // top is a card id or kAnyTop. At least one card of the hand must be playable.
    Chain FindBestChain(const Hand& hand, int top, int orderedSuit, int playerCount,
                        RandomSource& coins);
    // Only its first card, as the seat lays it; the same choice and the same coins, without
    // following the rest of the chain. 0 when no card may be laid.
    int FindBestFirstCard(const Hand& hand, int top, int orderedSuit, int playerCount,
                          RandomSource& coins);

  private:
    struct Outcome {
        int best = 0;        // heaviest chain in the subtree
        uint64_t count = 0;  // chains of that weight
    };

    // The slot of the chosen first card (-1: none) and the weight of its chain in `best`.
    int ChooseFirst(const Hand& hand, int top, int orderedSuit, int playerCount,
                    RandomSource& coins, int& best);
    // What the hand holds, and which cards may start a chain.
    void Prepare(const Hand& hand, int top, int orderedSuit, int playerCount);
    // Which cards may follow each card that obliges another move.
    void PrepareFollowers();
    void SolveAll();
    Outcome Root(int slot) const;
    int LeafWeight(uint32_t used, int slot, int weight) const;
    void Trace(uint32_t used, int last, int weight, int target, Chain& chain) const;
    void Append(int slot, Chain& chain) const;
    void AppendJacks(int lastSlot, Chain& chain) const;

    static size_t Index(uint32_t used, int last) { return (size_t{used} << 4) | size_t(last); }

    Hand hand_{};
    int top_ = 0;
    int orderedSuit_ = 0;  // for the first card
    int chainSuit_ = 0;    // for the cards after it
    int playerCount_ = 2;
    // Cards that oblige another move are the inner cards of chains; they are numbered 0..n-1.
    std::array<int, 16> obliging_{};        // slot of each
    std::array<int, 16> obligingWeight_{};  // weight of each
    std::array<int, 16> obligingIndex_{};   // by slot: index, or -1
    int obligingCount_ = 0;
    uint32_t firstSlots_ = 0;               // bit k: the card in slot k may start a chain
    uint32_t obligingSlots_ = 0;            // bit k: the card in slot k obliges another move
    std::array<uint32_t, 16> follows_{};    // by obliging index: obliging cards that may follow
    std::array<uint32_t, 16> leafSlots_{};  // by obliging index: other cards that may follow
    std::array<int, 16> leafBest_{};        // by obliging index: heaviest such card
    std::array<int, 16> leafBestCount_{};   // and how many weigh that much
    int loneNonJacks_ = 0;                  // non-obliging cards that are not jacks
    // (cards used, last card) -> the heaviest chain from there (high half) and how many chains
    // weigh that much (low half, stopping at 65535: past a few dozen, the chance that none of
    // that many coins shows 1 is nil, so nothing is lost).
    std::vector<int> usedWeight_;
    std::vector<uint16_t> reach_;  // by cards used: the last cards a chain can get there with
    std::vector<uint32_t> table_;
};

}  // namespace lumo
