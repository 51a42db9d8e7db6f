/*
 * Sets up a new state's seats and checks a state for contradictions. Both checks only read the
 * state and answer with the first problem found, or an empty string. CheckRoundInvariants runs
 * CheckCardPlacement before its own pile tests. The order of tests matters: counts and positions
 * are proved in range first, since later loops use them as array bounds.
 */
#include "model/game_state.h"

namespace lumo {

// The players dialog's defaults: three players, a human at seat 1, the computer elsewhere.
GameState::GameState() {
    PlayerCount = 3;
    PlayerKind = {0, 0, 1, 1, 1};
}

namespace {

std::string SeatText(int seat) {
    return "место " + std::to_string(seat) + ": ";
}
std::string CardText(int card) {
    return "карта " + std::to_string(card);
}
bool IsCardOrNone(int32_t v) {
    return v >= 0 && v <= kCardCount;
}

}  // namespace

std::string CheckCardPlacement(const GameState& s) {
    if (!IsSeatInPlay(s.PlayerCount, s.CurrentPlayer))
        return "ход у места " + std::to_string(s.CurrentPlayer) + ", которое не играет";
    if (s.PileCount < 0 || s.PileCount > kCardCount)
        return "число карт в сбросе " + std::to_string(s.PileCount) + " вне 0..36";
    if (s.StockPos < 0 || s.StockPos > kCardCount)
        return "позиция колоды " + std::to_string(s.StockPos) + " вне 0..36";
    if (s.StockSize < 0 || s.StockSize > kCardCount)
        return "размер колоды " + std::to_string(s.StockSize) + " вне 0..36";
    // Equal is allowed: position 36 with size 36 leaves one card to draw.
    if (s.StockPos > s.StockSize)
        return "позиция колоды " + std::to_string(s.StockPos) + " за её концом " +
               std::to_string(s.StockSize);

    // The whole array is tested, slots above the top included, so the tally below can index by
    // card number.
    for (int i = 0; i < kCardCount; ++i)
        if (!IsCardOrNone(s.Pile[i])) return "в сбросе " + CardText(s.Pile[i]) + " вне 0..36";
    for (int p = 1; p <= kCardCount; ++p)
        if (!IsCardOrNone(s.Stock[p])) return "в колоде " + CardText(s.Stock[p]) + " вне 0..36";

    std::array<int, kCardCount + 1> seen{};
    for (int seat = 1; seat <= kSeats; ++seat) {
        int held = 0;
        for (int slot = 0; slot < kHandSlots; ++slot) {
            const int32_t card = s.Hands[seat][slot];
            if (!IsCardOrNone(card)) return SeatText(seat) + CardText(card) + " вне 0..36";
            if (card == 0) continue;
            if (!IsSeatInPlay(s.PlayerCount, seat))
                return SeatText(seat) + "не играет, но держит карты";
            ++held;
            ++seen[static_cast<size_t>(card)];
        }
        // Seats out of play are compared too: they hold no card here, so their count must be 0.
        if (s.HandCount[seat] != held)
            return SeatText(seat) + "число карт " + std::to_string(s.HandCount[seat]) +
                   ", а в руке " + std::to_string(held);
    }
    for (int i = 0; i < s.PileCount; ++i) {
        if (s.Pile[i] == 0) return "пустое место в сбросе под верхней картой";
        ++seen[static_cast<size_t>(s.Pile[i])];
    }
    // Position 0 means no stock is left, so nothing is counted. Entries before the position are
    // already drawn and may repeat cards lying elsewhere. With position 30 and size 36 the loop
    // counts 7 cards.
    if (s.StockPos > 0) {
        for (int p = s.StockPos; p <= s.StockSize; ++p) {
            if (s.Stock[p] == 0) return "пустое место в колоде среди карт, которые ещё не взяты";
            ++seen[static_cast<size_t>(s.Stock[p])];
        }
    }
    for (int card = 1; card <= kCardCount; ++card) {
        if (seen[static_cast<size_t>(card)] == 0) return CardText(card) + " пропала";
        if (seen[static_cast<size_t>(card)] > 1) return CardText(card) + " лежит в двух местах";
    }

    if (s.OrderedSuit > 4) return "заказанная масть " + std::to_string(s.OrderedSuit) + " вне 1..4";
    if (s.OrderedSuit > 0 && !IsJack(s.TopCard()))
        return "масть заказана, а сверху сброса не валет";
    return {};
}

std::string CheckRoundInvariants(const GameState& s) {
    if (s.PlayerCount < 2 || s.PlayerCount > 4) return "число игроков вне 2..4";
    if (std::string problem = CheckCardPlacement(s); !problem.empty()) return problem;
    // Both sides are yes or no, so != catches an empty pile outside MustLay as well as a filled
    // one during it; between rounds the test is skipped.
    if (s.RoundRunning() && (s.PileCount == 0) != (s.phase == Phase::MustLay))
        return "пустой сброс и ход раздающего не согласны";
    for (int i = s.PileCount; i < kCardCount; ++i)
        if (s.Pile[i] != 0) return "карта над верхней картой сброса";
    return {};
}

}  // namespace lumo
