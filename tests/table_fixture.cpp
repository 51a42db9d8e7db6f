/*
 * Lays out a round by writing straight into the GameState that the engine refers to, without
 * dealing. Hands, pile and an explicit stock come first; StockRest goes last, since it looks at
 * them to find the cards still missing.
 */
#include "table_fixture.h"

#include <algorithm>

namespace lumo::testing {

// Returns each card's place in the stock, with card 1 at index 0. For {5, 2}, card 5 gets place 1,
// card 2 place 2, and then card 1 gets 3, card 3 gets 4. The listed cards must be distinct.
std::vector<int> StockOrder(const std::vector<int>& firstCards) {
    std::vector<int> position(kCardCount + 1, 0);
    int next = 1;
    for (int card : firstCards)
        position[card] = next++;
    for (int card = 1; card <= kCardCount; ++card)
        if (position[card] == 0) position[card] = next++;
    return {position.begin() + 1, position.end()};
}

Table::Table(int players, int current) {
    state.PlayerCount = players;
    state.PlayerKind = {0, 0, 0, 0, 0};
    state.CurrentPlayer = current;
    state.phase = Phase::ToMove;
    state.MovePause = 300;
    state.StockPos = 0;
    state.StockSize = 0;
    view.options.autoDeal = false;
}

void Table::PutInSlot(int seat, int slot, int card) {
    // The old card must leave the count before it is overwritten; replacing one card by another
    // keeps the count.
    if (state.Hands[seat][slot] != 0) --state.HandCount[seat];
    state.Hands[seat][slot] = card;
    if (card != 0) ++state.HandCount[seat];
}

// Slots beyond the list keep their cards.
void Table::Hand(int seat, std::initializer_list<int> cards) {
    int slot = 0;
    for (int card : cards)
        PutInSlot(seat, slot++, card);
}

void Table::Pile(std::initializer_list<int> cards) {
    state.Pile.fill(0);
    state.PileCount = 0;
    for (int card : cards)
        state.Pile[state.PileCount++] = card;
    if (state.PileCount == 0)
        state.phase = Phase::MustLay;
    else if (state.phase == Phase::MustLay)
        state.phase = Phase::ToMove;
}

void Table::Stock(std::initializer_list<int> cards) {
    state.Stock.fill(0);
    int p = 0;
    for (int card : cards)
        state.Stock[++p] = card;
    // The stock counts from 1, and StockPos 0 means it is empty.
    state.StockPos = p == 0 ? 0 : 1;
    state.StockSize = p;
}

void Table::StockRest() {
    std::vector<bool> placed(kCardCount + 1, false);
    for (int i = 0; i < state.PileCount; ++i)
        placed[state.Pile[i]] = true;
    // Cards before StockPos do not count as placed.
    if (state.StockPos != 0)
        for (int p = state.StockPos; p <= state.StockSize; ++p)
            placed[state.Stock[p]] = true;
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int card : state.Hands[seat])
            placed[card] = true;
    int p = state.StockPos == 0 ? 0 : state.StockSize;
    if (state.StockPos == 0) state.StockPos = 1;
    for (int card = 1; card <= kCardCount; ++card)
        if (!placed[card]) state.Stock[++p] = card;
    state.StockSize = p;
    // No card was left to add, so the stock is marked empty again.
    if (p == 0) state.StockPos = 0;
}

void Table::Computers(std::initializer_list<int> seats) {
    for (int seat : seats)
        state.PlayerKind[seat] = 1;
}

int Table::SlotOf(int seat, int card) const {
    return state.SlotOf(seat, card);
}

// Gaps are skipped, so an index here need not be the slot.
std::vector<int> Table::HandCards(int seat) const {
    std::vector<int> cards;
    for (int card : state.Hands[seat])
        if (card != 0) cards.push_back(card);
    return cards;
}

}  // namespace lumo::testing
