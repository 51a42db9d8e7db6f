// How long a link between a host and its guest may stay silent before it counts as broken, and
// how the host rations its connections. A link that dies without a word (a cable pulled, a
// laptop shut) sends no FIN and no reset: only a question left unanswered shows it is gone.
#pragma once

namespace lumo::net {

// The guest's side: from connecting to the WebSocket being open, and from the join sent to the
// host's welcome.
inline constexpr int kHandshakeLimitMs = 10000;
inline constexpr int kWelcomeLimitMs = 10000;

// Both sides ping each open link this often; a link that answered no ping for the silence limit
// is taken for dropped.
inline constexpr int kPingIntervalMs = 5000;
inline constexpr int kSilenceLimitMs = 20000;

// What a guest waits for of its host (the tests shorten them).
struct LinkTimes {
    int handshakeLimitMs = kHandshakeLimitMs;
    int welcomeLimitMs = kWelcomeLimitMs;
    int pingIntervalMs = kPingIntervalMs;
    int silenceLimitMs = kSilenceLimitMs;
};

// The host's side: connections from one address that have not taken a seat yet, the room kept
// above the cap for guests coming back with their seat's key, and the rest accepting takes when
// the system has no descriptor for a new connection.
inline constexpr int kUnseatedPerAddress = 4;
inline constexpr int kReturnReserve = 8;
inline constexpr int kAcceptRestMs = 1000;
// Watchers of one table: enough for a family on the sofa, too few to fill the host.
inline constexpr int kWatchersPerTable = 8;

}  // namespace lumo::net
