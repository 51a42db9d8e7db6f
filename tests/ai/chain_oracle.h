// The chain search done the slow, literal way: every chain recorded in a list, then the
// heaviest taken, a later one of equal weight displacing the current choice on a coin showing 1.
// Slow on big hands; the tests hold the real search to it.
#pragma once

#include <functional>
#include <vector>

#include "ai/chain_search.h"
#include "model/cards.h"
#include "model/legality.h"

namespace lumo::testing {

// Searches depth first. A card leaves the hand while its followers are tried and then goes back.
// Chains() and Weights() match index by index and hold the last search until the next one.
class ChainOracle {
  public:
    ChainOracle(int players, std::function<int()> coin)
        : players_(players), coin_(std::move(coin)) {}

    std::vector<int> FindBestChain(const Hand& hand, int top, int orderedSuit) {
        pathWeight_ = 0;
        chains_.clear();
        weights_.clear();
        path_.clear();
        chainEnds_ = searchDone_ = false;
        Hand copy = hand;
        for (int slot = 0; slot < 16; ++slot) {
            const int c = copy[slot];
            if (c == 0 || !CanCover(c, top, orderedSuit)) continue;
            // Settled once and passed down unchanged, so an ordered suit binds the whole chain.
            const int chainSuit = top == kAnyTop ? -1 : orderedSuit;
            const int remembered = pathWeight_;
            copy[slot] = 0;
            ExtendChain(copy, c, chainSuit, c, 1);
            copy[slot] = c;
            // Recorded after the recursion, so longer chains come before their own beginning: [A♣
            // 9♣] of 13, then [A♣] of 11.
            Record();
            pathWeight_ = remembered;
            path_.clear();
            chainEnds_ = false;
            if (searchDone_) break;
        }
        int best = 0;
        size_t chosen = 0;
        for (size_t i = 0; i < chains_.size(); ++i) {
            if (weights_[i] > best) {
                best = weights_[i];
                chosen = i;
            } else if (weights_[i] == best && coin_() == 1) {
                chosen = i;
            }
        }
        return chains_.empty() ? std::vector<int>{} : chains_[chosen];
    }

    const std::vector<std::vector<int>>& Chains() const { return chains_; }
    const std::vector<int>& Weights() const { return weights_; }

  private:
    void Record() {
        chains_.push_back(path_);
        weights_.push_back(pathWeight_);
    }

    // The caller has already taken `card` out of `hand`. `depth` is the length of the path with
    // this card on it.
    void ExtendChain(Hand& hand, int top, int orderedSuit, int card, int depth) {
        (void)top;
        path_.push_back(card);
        pathWeight_ += Weight(hand, card);
        if (searchDone_ || chainEnds_) return;
        for (int slot = 0; slot < 16; ++slot) {
            const int c = hand[slot];
            if (c == 0 || !CanCover(c, card, orderedSuit)) continue;
            const int remembered = pathWeight_;
            hand[slot] = 0;
            ExtendChain(hand, c, orderedSuit, c, depth + 1);
            hand[slot] = c;
            Record();
            pathWeight_ = remembered;
            // Cuts off the follower and any jacks Weight appended, leaving this card last for the
            // next slot.
            path_.resize(static_cast<size_t>(depth));
            chainEnds_ = false;
            if (searchDone_) return;
        }
    }

    // Also sets the end flags and may lengthen the path. An obliging card returns before the hand
    // is counted, so as the last card it earns its plain weight: an eight gives 8 with three
    // players, but 1000 with four.
    int Weight(const Hand& hand, int card) {
        const int w = CardWeight(card);
        if (CardObligesAnotherMove(card, players_)) {
            chainEnds_ = false;
            return w;
        }
        chainEnds_ = true;
        int left = 0, jacks = 0;
        for (int c : hand) {
            if (c == 0) continue;
            ++left;
            if (IsJack(c)) ++jacks;
        }
        if (left == 0) {
            searchDone_ = true;
            return kChainWorth;
        }
        // The remaining jacks join the path without weights of their own, and the whole search
        // stops.
        if (jacks == left) {
            searchDone_ = true;
            for (int c : hand)
                if (c != 0) path_.push_back(c);
            return kChainWorth;
        }
        return w;
    }

    int players_;
    std::function<int()> coin_;
    std::vector<std::vector<int>> chains_;
    std::vector<int> weights_;
    std::vector<int> path_;
    int pathWeight_ = 0;
    bool chainEnds_ = false, searchDone_ = false;
};

}  // namespace lumo::testing
