// Any bytes at all as a frame from the network, read both as the host reads a guest's frames and
// as a guest reads the host's: the readers never fail, and what they take writes back as a frame
// that reads to the same message. A view taken from the host also builds a table the guest's
// computer player can look at, one the rules allow while a round is played.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/legality.h"
#include "net/protocol.h"
#include "net/seat_view.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "message reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto guest = lumo::net::ReadGuestMessage(frame);
    Check(guest.ok() || !guest.refusal.reason.isEmpty(), "a refusal without a reason");
    if (guest.ok()) {
        const QByteArray again = lumo::net::Encode(*guest.message);
        const auto reread = lumo::net::ReadGuestMessage(again);
        Check(reread.ok() && *reread.message == *guest.message, "guest message round trip");
    }

    const auto host = lumo::net::ReadHostMessage(frame);
    Check(host.ok() || !host.refusal.reason.isEmpty(), "a refusal without a reason");
    if (host.ok()) {
        const QByteArray again = lumo::net::Encode(*host.message);
        const auto reread = lumo::net::ReadHostMessage(again);
        Check(reread.ok() && *reread.message == *host.message, "host message round trip");
        if (const auto* view = std::get_if<lumo::net::SeatView>(&*host.message)) {
            const lumo::GameState table = lumo::net::TableFromView(*view, {}, size);
            const lumo::MoveList moves = lumo::LegalMoves(table, view->seat);
            Check(moves.CardCount() <= view->handCount[view->seat], "more cards than the hand");
            Check(!lumo::IsRoundRunning(view->phase) || lumo::CheckRoundInvariants(table).empty(),
                  "a view taken builds a table the rules do not allow");
        }
    }
    return 0;
}
