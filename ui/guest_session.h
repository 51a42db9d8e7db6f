// The window's seat at a table hosted elsewhere, while it sits there: the connection, what came
// from the host and waits to be played out on the table, and how the seats are turned.
#pragma once

#include <QTimer>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "model/move.h"
#include "net/net_guest.h"
#include "ui/guest_table.h"
#include "ui/join_dialog.h"

namespace lumo {

// The host's view of the table, with the score history and the seats as they stood when it came.
struct GuestView {
    net::SeatView view;
    std::vector<ScoreRow> history;
    std::vector<net::SeatInfo> players;
};

// The host's messages in the order they came: its events, played out with the window's pauses,
// and its views, against which the table is checked once the events before it are shown.
using GuestItem = std::variant<Event, GuestView>;

// A host that sends faster than anyone could watch: beyond this many waiting items the events
// are let go and the table is drawn from the newest view.
inline constexpr size_t kMostGuestItemsWaiting = 2000;
// A guest further behind the host than this many events (some four moves) shows them without
// its pauses until it has caught up.
inline constexpr size_t kEventsBeforeHurrying = 24;
// Far more rounds than any game has: a host that sends a longer history is not playing.
inline constexpr size_t kMostHistoryRows = 4096;

struct GuestSession {
    JoinRequest request;
    // The window's child; let go with deleteLater, for it may be the one emitting the signal.
    net::NetGuest* guest = nullptr;
    std::deque<GuestItem> queue;
    bool lookingAgain = false;  // a modal dialog holds it, and a timer will look again

    SeatTurn turn;
    bool seated = false;  // a view came, and `turn` and `players` are the host's
    std::vector<net::SeatInfo> players;
    long long step = -1;         // the step of the view the table stands at
    bool settled = false;        // nothing was played onto it since: no move of the host half shown
    long long movedAtStep = -1;  // a move was sent from that step and waits for its answer
    Event previous;              // the event shown last
    bool outOfStep = false;      // an event did not fit the table: the next view draws it anew
    bool gameOverShown = false;  // the game over dialog of the game on the table was shown
    int redraws = 0;             // views that found the table different from the events' table
    // The jack laid while the suit dialog is open: it goes to the host with the suit chosen.
    std::optional<Move> jackAwaitingSuit;

    bool welcomed = false;            // the host gave the seat on the current connection
    bool everWelcomed = false;        // it did on some connection: a drop is worth coming back from
    bool leaving = false;             // the window leaves the table itself
    net::RefusedMessage joinRefusal;  // why the host would not seat it
    QString fault;                    // what the window found wrong with the host's messages
    int reconnectAttempts = 0;
    QTimer reconnect;
};

}  // namespace lumo
