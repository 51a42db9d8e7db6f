// The one record of a game: setup, cards, scores, and the few facts of a round that the table
// window keeps beside its pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cards.h"

namespace lumo {

inline constexpr int kSeats = 4;
inline constexpr int kHandSlots = 16;

// Numbered pictures of the table: 1..64 the hands (picture k of seat s is 16 (s - 1) + k), then
// the stock, the pile and the ordered suit; the four turn markers follow them.
inline constexpr int kStockImage = 65;
inline constexpr int kPileImage = 66;
inline constexpr int kSuitImage = 67;
constexpr int MoveImage(int seat) {
    return kSuitImage + seat;
}  // Move1..Move4: 68..71
inline constexpr int kLastImage = MoveImage(kSeats);

constexpr int HandImage(int seat, int slot) {
    return kHandSlots * (seat - 1) + slot;
}
constexpr int SeatOfImage(int image) {
    return (image - 1) / kHandSlots + 1;
}
constexpr int SlotOfImage(int image) {
    return (image - 1) % kHandSlots + 1;
}

// Values of the table-held fields.
inline constexpr int kPileShown = 66;   // PileVacant: the pile picture shows the top card
inline constexpr int kPileVacant = -1;  // PileVacant: up-card jack taken, any card may be laid
inline constexpr int kStockArmed = 65;  // StockArmed: a click on the stock draws
inline constexpr int kStockDisarmed = -1;

using ScoreRow = std::array<int32_t, 4>;

struct GameState {
    GameState();

    std::array<int32_t, kCardCount> Pile{};                               // bottom first
    std::array<int32_t, kCardCount + 1> Stock{};                          // [1..36]
    std::array<std::array<int32_t, kHandSlots + 1>, kSeats + 1> Hands{};  // [seat][slot]
    std::array<int32_t, kSeats + 1> HandCount{};
    std::array<int32_t, kSeats + 1> Scores{};
    std::array<int32_t, kSeats + 1> CardsClosed{};  // 1: face down
    std::array<int32_t, kSeats + 1> PlayerKind{};   // 0 human, 1 computer
    std::vector<ScoreRow> ScoreHistory;
    std::array<int32_t, kSeats + 1> Losses{};
    std::array<int32_t, kSeats + 1> CompNameIndex{};
    std::array<std::string, kSeats + 1> PlayerNames;  // Windows-1251 bytes, at most 10
    int32_t PileCount = 0;
    int32_t StockPos = 0;
    int32_t StockSize = 0;
    int32_t PlayerCount = 2;
    int32_t CurrentPlayer = 1;
    int32_t AnimDelay = 300;
    int32_t BackDesign = 1;
    bool MayDraw = false;
    bool RoundOver = false;
    bool GameOver = true;
    bool PeekMode = false;

    // Held with the table's pictures.
    int32_t OrderedSuit = 0;
    int32_t PileVacant = 0;
    int32_t StockArmed = 0;
    std::array<int32_t, kHandSlots * kSeats + 1> SlotTag{};  // [picture 1..64]

    int TopCard() const { return PileCount > 0 ? Pile[PileCount - 1] : 0; }
    bool IsPileVacant() const { return PileVacant == kPileVacant; }
    bool IsStockArmed() const { return StockArmed == kStockArmed; }
    int StockLeft() const { return StockPos == 0 ? 0 : StockSize - StockPos + 1; }

    // Every picture cleared: the four table-held fields go back to 0.
    void ClearTableFields();
};

// Seats in play in table order: 1, 3 with two players; 1..3 with three; 1..4 with four.
constexpr int SeatInPlay(int playerCount, int i) {
    return playerCount == 2 && i == 1 ? 3 : i + 1;
}
constexpr bool IsSeatInPlay(int playerCount, int seat) {
    return playerCount == 2 ? (seat == 1 || seat == 3) : seat >= 1 && seat <= playerCount;
}

// The seat k places after current in the play order (k = 0: current itself). Two players sit at
// seats 1 and 3 and take turns.
constexpr int SeatAfter(int playerCount, int current, int k) {
    if (playerCount == 2) return k % 2 == 0 ? current : (current == 1 ? 3 : 1);
    return (current - 1 + k) % playerCount + 1;
}

// What is wrong with where the cards lie, or an empty string: the seat to move in play, pile and
// stock positions in range, every card 1..36 in exactly one place among the hands (of seats in
// play), the pile and the part of the stock still to draw, hand counts that agree, an ordered
// suit only on a jack. Said in Russian: a refused saved game shows it to the player.
std::string CheckCardPlacement(const GameState& s);

// The same, and the facts the table keeps beside its pictures: the vacant-pile mark, nothing
// above the pile's top, picture tags paired with the slots. Holds between any two moves.
std::string CheckRoundInvariants(const GameState& s);

}  // namespace lumo
