// The messages of a table played across machines, and how they travel: one JSON object per
// WebSocket text frame, each with the protocol's version "v" and its "type". A guest sends "join"
// and "move"; the host sends "welcome", "view", "event", "history", "refused" and "bye", and
// "seats" to a guest whose join asked for it.
//
// The version stays while every change is one an older reader lets pass: a new field it skips,
// a new type sent only to a guest that says it reads it.
//
// The readers take what comes off the wire as hostile: a frame above kMaxFrameBytes, text that is
// not a JSON object, another version, an unknown type, a missing field, a field of the wrong type
// or out of its range are each refused with a reason, and nothing of such a frame is used.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/game_state.h"
#include "model/move.h"

namespace lumo::net {

inline constexpr int kProtocolVersion = 1;
// Every message of the protocol fits well within this; anything larger is refused unread.
inline constexpr int kMaxFrameBytes = 4096;
inline constexpr int kMaxNameChars = 10;
inline constexpr int kCodeChars = 8;    // table codes: letters and digits that read unambiguously
inline constexpr int kTokenChars = 32;  // seat tokens: lowercase hex
// Rows of score history in one "history" message; a longer history travels in several.
inline constexpr int kHistoryRowsPerMessage = 32;

// ---------------------------------------------------------------------------------------------
// Guest to host

// Asks for a free network seat of the table with `code`, or, with `token`, for the seat that
// token was given for.
struct JoinMessage {
    QString code;
    QString name;
    QString token;          // empty: a new seat
    bool seatNews = false;  // tell this guest of every change of the seats ("seats")
    // Watch the table instead of taking a seat: welcomed at seat 0 without a token, shown what
    // every seat sees and never asked to move.
    bool watch = false;
    bool operator==(const JoinMessage&) const = default;
};

// A move of the guest's seat, answering the view of step `step`. A jack laid with a suit orders
// that suit when the jack asks for one; without, the host orders the suit its computer would.
struct MoveMessage {
    Move move;
    long long step = 0;
    bool operator==(const MoveMessage&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Host to guest

enum class SeatKind : uint8_t { Computer, Network, Host };

struct SeatInfo {
    int seat = 0;
    SeatKind kind = SeatKind::Computer;
    QString name;
    bool connected = false;  // a network seat: its guest is at the table now
    bool operator==(const SeatInfo&) const = default;
};

struct WelcomeMessage {
    int seat = 0;
    QString token;
    int playerCount = 2;
    std::vector<SeatInfo> players;  // the seats in play, in table order
    bool operator==(const WelcomeMessage&) const = default;
};

// The seats in play, in table order, after a seat's name or presence changed: a guest came, went
// or came back.
struct SeatsMessage {
    std::vector<SeatInfo> players;
    bool operator==(const SeatsMessage&) const = default;
};

// The table as one seat may see it after a step of the game.
struct SeatView {
    long long step = 0;  // counts the host's changes of the table; a move answers one
    int seat = 0;
    int playerCount = 2;
    Phase phase = Phase::NoGame;
    int currentPlayer = 1;
    int orderedSuit = 0;
    std::array<int, kSeats + 1> handCount{};
    // Which slots of each hand hold a card (bit k: slot k); the cards themselves only for the
    // seat's own hand and for hands that lie open, all zero for the others.
    std::array<uint32_t, kSeats + 1> handSlots{};
    std::array<bool, kSeats + 1> handOpen{};
    std::array<Hand, kSeats + 1> hands{};
    std::vector<int> pile;  // bottom first; every card of it was laid face up
    int stockLeft = 0;
    std::array<int, kSeats + 1> scores{};
    std::array<int, kSeats + 1> letters{};
    int historyRows = 0;  // rows of score history the table holds now
    bool operator==(const SeatView&) const = default;
};

// One event of the game, as the seat may see it: a card dealt or drawn into a hand it cannot see
// is kHiddenCard. The wire writes such a card as 0, which the reader takes back as kHiddenCard
// for a card dealt; for a card drawn, 0 also says that none came, and only the seat's table can
// tell the two apart (a card comes whenever the stock has one and the hand has room).
struct EventMessage {
    Event event;
    bool operator==(const EventMessage&) const = default;
};

// Rows of the score history from row `from` on (the rows before it are the guest's already).
struct HistoryMessage {
    int from = 0;
    std::vector<ScoreRow> rows;
    bool operator==(const HistoryMessage&) const = default;
};

// Why a frame of the guest was not taken. `reason` is a fixed keyword for programs, `text` a
// sentence for the player.
struct RefusedMessage {
    QString reason;
    QString text;
    bool operator==(const RefusedMessage&) const = default;
};

// The host closes the table (or sends this guest away: `reason` says which).
struct ByeMessage {
    QString reason;
    bool operator==(const ByeMessage&) const = default;
};

using GuestMessage = std::variant<JoinMessage, MoveMessage>;
using HostMessage = std::variant<WelcomeMessage, SeatView, EventMessage, HistoryMessage,
                                 RefusedMessage, ByeMessage, SeatsMessage>;

// What a reader made of a frame: the message, or a refusal with its keyword and sentence.
template <class Message>
struct ReadResult {
    std::optional<Message> message;
    RefusedMessage refusal;
    bool ok() const { return message.has_value(); }
};

ReadResult<GuestMessage> ReadGuestMessage(const QByteArray& frame);
ReadResult<HostMessage> ReadHostMessage(const QByteArray& frame);

// The frame of a message: compact JSON, UTF-8.
QByteArray Encode(const GuestMessage& message);
QByteArray Encode(const HostMessage& message);

// Whether the text holds an invisible format character (Unicode's Cf: the marks that turn the
// direction of writing, zero-width spaces and joiners, the byte order mark). In a name such a
// mark makes it look like another or turns the text beside it around, so no name may hold one.
bool HoldsFormatCharacter(const QString& text);

// Words of the protocol, exposed for the tests and for messages.
const char* PhaseWord(Phase phase);
const char* EventWord(Event::Kind kind);

}  // namespace lumo::net
