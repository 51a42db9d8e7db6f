#include "ai/expert_player.h"

namespace lumo {

namespace {

// The expert's deal: what the seat remembers where it is, the rest at random.
UnseenDeal KnownDeal(const GameState& table, const SeatMemory& memory) {
    return [seat = memory.Seat(), known = memory.KnownOf(table)](const GameState& s, uint64_t d) {
        return DealKnownCards(s, seat, known, d);
    };
}

}  // namespace

Move ChooseExpertMove(const GameState& table, const SeatMemory& memory, uint64_t seed,
                      const StrongSearchSize& size, SearchPool* pool) {
    return ChooseLookAheadMove(table, memory.Seat(), seed, size, KnownDeal(table, memory), pool);
}

int ChooseExpertSuit(const GameState& table, const SeatMemory& memory, uint64_t seed,
                     const StrongSearchSize& size, SearchPool* pool) {
    return ChooseLookAheadSuit(table, memory.Seat(), seed, size, KnownDeal(table, memory), pool);
}

}  // namespace lumo
