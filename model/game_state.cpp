#include "model/game_state.h"

namespace lumo {

// The players dialog's defaults: three players, a human at seat 1, the computer elsewhere.
GameState::GameState() {
    PlayerCount = 3;
    PlayerKind = {0, 0, 1, 1, 1};
}

void GameState::ClearTableFields() {
    OrderedSuit = 0;
    PileVacant = 0;
    StockArmed = 0;
    SlotTag.fill(0);
}

std::string CheckRoundInvariants(const GameState& s) {
    if (s.PlayerCount < 2 || s.PlayerCount > 4) return "player count out of range";
    if (!IsSeatInPlay(s.PlayerCount, s.CurrentPlayer)) return "current player not in play";
    if (s.PileCount < 0 || s.PileCount > kCardCount) return "pile count out of range";
    if ((s.PileCount == 0) != s.IsPileVacant()) return "pile vacant flag disagrees with pile";
    std::array<int, kCardCount + 1> seen{};
    auto place = [&](int card) {
        if (card < 1 || card > kCardCount) return false;
        return ++seen[card] == 1;
    };
    for (int i = 0; i < kCardCount; ++i) {
        if (i < s.PileCount) {
            if (!place(s.Pile[i])) return "bad or repeated pile card";
        } else if (s.Pile[i] != 0) {
            return "stale card above the pile top";
        }
    }
    if (s.StockPos != 0) {
        if (s.StockPos < 1 || s.StockSize > kCardCount || s.StockPos > s.StockSize)
            return "stock position out of range";
        for (int p = s.StockPos; p <= s.StockSize; ++p)
            if (!place(s.Stock[p])) return "bad or repeated stock card";
    }
    for (int seat = 1; seat <= kSeats; ++seat) {
        int held = 0;
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const int card = s.Hands[seat][slot];
            if (card != 0) {
                ++held;
                if (!place(card)) return "bad or repeated hand card";
                if (!IsSeatInPlay(s.PlayerCount, seat)) return "cards in a seat not in play";
            }
            const int tag = s.SlotTag[HandImage(seat, slot)];
            if (tag != (card != 0 ? slot : 0)) return "picture tag does not pair with its slot";
        }
        if (held != s.HandCount[seat]) return "hand count disagrees with the hand";
    }
    for (int card = 1; card <= kCardCount; ++card)
        if (seen[card] != 1) return "card " + std::to_string(card) + " is missing";
    if (s.OrderedSuit > 0 && (s.OrderedSuit > 4 || !IsJack(s.TopCard())))
        return "suit ordered without a jack on top";
    return {};
}

}  // namespace lumo
