// The host of tables played across machines: a WebSocket server, and the tables it holds. Each
// table runs the one engine of the game and is its only authority; a network seat is a seat
// played by a person whose moves arrive from its guest's connection, each checked against the
// rules before the engine sees it. A guest is sent only what its seat may see.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "model/computer_level.h"
#include "model/game_state.h"
#include "model/random_source.h"
#include "model/timings.h"
#include "net/http_site.h"
#include "net/link_limits.h"
#include "net/protocol.h"
#include "net/seat_view.h"

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QThread;
class QThreadPool;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace lumo::net {
class HttpDoor;
}

namespace lumo::net {

class NetHost;
class HostLoop;

struct TableSetup {
    int playerCount = 4;
    std::array<SeatKind, kSeats + 1> kinds{};  // by seat; Host is a person at the host's table
    SeatLevels levels = kClassicSeats;         // the computer seats' levels
    std::array<QString, kSeats + 1> names;     // the computer and host seats' names
    bool openHands = false;                    // every hand lies face up
    std::optional<uint64_t> seed;  // none: the system's random source, which nobody can guess
};

// How much a guest may send: a burst of `framesPerSecond` frames, refilled at that rate.
struct HostLimits {
    int framesPerSecond = 100;
    int joinTimeoutMs = 10000;  // a connection that has not joined by then is closed
    // Connections open at once, joined or not; one more is closed as soon as it arrives.
    int maxConnections = 64;
    // A connection closed for a fault that has not finished closing by then is cut off.
    int closeTimeoutMs = 3000;
    // A served table whose guests all dropped plays their seats a move this far apart (see
    // timings.h), and waits this long for them before its game ends.
    int absentSeatMoveMs = kAbsentSeatMoveMs;
    int guestsReturnMs = kGuestsReturnMs;
    // Each connection is pinged this often; one that answered none for `silenceLimitMs` is
    // dropped, and its seat played by the computer.
    int pingIntervalMs = kPingIntervalMs;
    int silenceLimitMs = kSilenceLimitMs;
    // Connections from one address not seated yet; one more from there is closed as it arrives,
    // so that a stranger cannot fill the cap.
    int unseatedPerAddress = kUnseatedPerAddress;
    // Room above maxConnections for guests coming back to their seats: a connection let in there
    // must greet with its seat's key.
    int returnReserve = kReturnReserve;
    // With no descriptor left for a new connection, accepting rests this long.
    int acceptRestMs = kAcceptRestMs;
    // Watchers of one table at once; one more is refused.
    int watchersPerTable = kWatchersPerTable;
    // A browser's request must come whole this soon (see http_door.h).
    int requestHeadLimitMs = kRequestHeadLimitMs;
};

// Where a refusal stops: a move refused leaves the guest at the table; a frame that breaks the
// protocol closes its connection.
struct MoveRefusal {
    QString reason, text;
};

// A table whose game a window plays: the window's engine is the one authority, the window
// paces the events and moves its computers, and the table hears the engine as any listener
// does. A guest's checked move goes straight to that engine; the window is told afterwards.
struct TableDriver {
    // A guest's move was played: the table may move on.
    std::function<void()> moved;
    // A network seat went to the computer or came back to its guest: the computers may move, the
    // names may have changed.
    std::function<void()> seatsChanged;
};

// A table lives on one of its host's loops (threads): its state, its engine, its timers and the
// sockets of its guests are touched on that loop only.
class NetTable {
  public:
    NetTable(HostLoop& loop, const TableSetup& setup, QString code);
    // A table on `engine` and its state, which `driver`'s window owns and plays; `setup` gives
    // the kinds and names of the seats (the rest of it is the window's state).
    NetTable(HostLoop& loop, Engine& engine, const TableSetup& setup, TableDriver driver,
             QString code);
    ~NetTable();
    NetTable(const NetTable&) = delete;
    NetTable& operator=(const NetTable&) = delete;

    const QString& Code() const { return code_; }
    const GameState& State() const { return state_; }
    long long Step() const { return step_; }
    bool Started() const { return started_; }
    bool Finished() const { return state_.phase == Phase::GameOver; }
    SeatKind KindOf(int seat) const { return seats_[seat].kind; }
    bool Connected(int seat) const { return seats_[seat].socket != nullptr; }
    const QString& NameOf(int seat) const { return seats_[seat].name; }
    std::vector<SeatInfo> Players() const;

    // The seat a join takes (a free network seat, or the one its token names), 0 when none.
    int SeatForJoin(const JoinMessage& join) const;
    // Seats `socket` at `seat` (from SeatForJoin), welcomes it and brings it up to date; a guest
    // coming back takes its seat from the computer. The game starts once every network seat has
    // a guest. The other guests that hear of the seats (`seatNews`) are told.
    void Seat(int seat, QWebSocket* socket, const QString& name, bool seatNews = false);
    // A move from the guest at `seat`: nothing when it was played, else why it was refused (the
    // table unchanged).
    std::optional<MoveRefusal> MoveFrom(int seat, const MoveMessage& message);
    // The guest at `seat` is gone: the classic computer plays the seat until it comes back.
    void Dropped(int seat);
    // The table closes: every guest is told and let go.
    void Close(const QString& reason);

    // A watcher: welcomed at seat 0, brought up to date and then sent what every seat sees, the
    // score history and the seats' news.
    void Watch(QWebSocket* socket);
    void Unwatch(QWebSocket* socket);
    int Watchers() const { return static_cast<int>(watchers_.size()); }

    // For a window's table: the window's table stands still (a person to move, a round to deal,
    // a menu holding the computers), and each guest is sent the table as it stands when it
    // changed.
    void Settled();
    bool Attached() const { return attached_; }
    // A computer's decision of this served table thinks on the host's workers right now.
    bool Thinking() const { return thinking_; }

  private:
    friend class NetHost;  // a decision comes back by the table's number
    friend class HostLoop;
    class View;
    struct SeatPlace {
        SeatKind kind = SeatKind::Computer;
        QString name;
        QString token;  // given to its guest; empty until a guest took the seat
        QWebSocket* socket = nullptr;
        int historySent = 0;    // rows of score history the guest has
        bool seatNews = false;  // the guest reads "seats"
    };

    void Start();
    // A window's engine told an event: once its move is done, the table is shown to the guests
    // when a person is to move (LookAfterMove).
    void Heard();
    void LookAfterMove();
    // A checked move of the guest at `seat` on the table's engine, with the suit of its jack.
    bool PlayGuestMove(int seat, const Move& move);
    // The table moves on after a guest's move or a change of hands: the window's by its driver,
    // a served one by its computers.
    void MoveOn();
    // After the engine moved: the next round dealt when one ended, then every guest shown the
    // table as it is now.
    void AfterStep();
    // Every guest is sent the table as it is now.
    void SendTable();
    void SendView(int seat);
    void SendHistory(int seat);
    void SendHistoryTo(int seat, QWebSocket* socket, int& historySent);
    void SendEvent(const Event& event);
    void Send(int seat, const HostMessage& message);
    // Every guest but the one at `changed` that reads "seats" is sent the seats as they are now.
    void TellSeats(int changed);
    void SetPlayedByComputer(int seat, bool computer);
    // A network seat whose guest dropped: the computer plays it until the guest comes back.
    bool Absent(int seat) const;
    bool AnyGuestConnected() const;
    // The computers of a served table move while it is their turn; a search goes to the host's
    // workers, and the run goes on when its move is back (Decided).
    void PlayComputers();
    void Decided(uint64_t generation, const Move& move);
    // The question between two computer moves: whether to wait before the absent seat
    // to move plays (with no guest connected, it gets one move each absentSeatMoveMs).
    bool HoldsAbsentSeat();
    void PaceAbsentSeat();
    void AbsentSeatMoves();
    // Nobody came back in time: the computers play the game out.
    void GuestsStayedAway();
    void ReportFinish();

    HostLoop& loop_;
    NetHost& host_;
    QString code_;
    uint64_t id_ = 0;  // the host's number of the table, for a call coming back to it
    GameState ownState_;
    GameState& state_;
    std::unique_ptr<View> view_;
    GeneratorSource random_;
    std::unique_ptr<Engine> ownEngine_;
    Engine* engine_ = nullptr;
    TableDriver driver_;
    bool attached_ = false;
    bool lookDue_ = false;     // LookAfterMove is on its way
    bool thinking_ = false;    // a decision runs on a worker
    uint64_t generation_ = 0;  // a decision of an earlier one is not wanted any more
    std::array<SeatView, kSeats + 1> lastViews_{};
    SeatLevels levels_;
    std::array<SeatPlace, kSeats + 1> seats_;
    struct WatcherPlace {
        QWebSocket* socket = nullptr;
        int historySent = 0;
    };
    std::vector<WatcherPlace> watchers_;
    SeatMask privateHands_{};  // the host's own persons' hands: no guest sees them, open or not
    long long step_ = 0;
    bool started_ = false;
    bool finishReported_ = false;
    bool closed_ = false;
    std::unique_ptr<QTimer> paceTimer_;    // the absent seat's next move
    std::unique_ptr<QTimer> returnTimer_;  // runs while every guest is away
    bool absentMoveDue_ = false;
    bool stayedAway_ = false;
};

// The state of one guest's connection, kept by the loop its socket lives on.
struct HostConnection {
    NetTable* table = nullptr;
    int seat = 0;
    double tokens = 0;
    QElapsedTimer refill;
    QElapsedTimer heard;       // since its last pong
    uint64_t arrival = 0;      // its TCP connection's number at the host's door
    uint64_t serial = 0;       // this connection's own number, for a timer coming back to it
    bool returning = false;    // let in above the cap: only a guest with its seat's key
    bool handingOver = false;  // joined a table of another loop, on its way there
};

class NetHost : public QObject {
    Q_OBJECT

  public:
    // `tableLoops` threads of their own hold the tables opened by OpenTable, each with its
    // tables' guests; with none, every table lives on the host's own thread.
    explicit NetHost(QObject* parent = nullptr, HostLimits limits = {}, int tableLoops = 0);
    ~NetHost() override;

    // Listens on `address` (all interfaces for play across a network; the loopback for tests).
    bool Listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 Port() const;
    QHostAddress Address() const;  // the one it listens on (Any for every interface)

    // A new table with a code of its own, on the next of the table loops.
    NetTable& OpenTable(const TableSetup& setup);
    // A new table played by a window (see TableDriver), on the host's own thread.
    NetTable& AttachTable(Engine& engine, const TableSetup& setup, TableDriver driver);
    int TableLoops() const { return static_cast<int>(workers_.size()); }
    // Runs `call` on the loop of `table` and waits for it: the only way to look at a table of
    // another thread.
    void OnLoopOf(const NetTable& table, const std::function<void()>& call);

    // Every table closes: each guest gets a "bye" and its connection is closed.
    void CloseAll(const QString& reason);

    // The card pictures of the page the host serves to browsers (none until given).
    void ServePictures(PictureSource pictures);
    const HttpDoor& Door() const { return *door_; }

    // Counts, for the tests and the load figures.
    long long FramesRead() const { return framesRead_; }
    long long FramesSent() const { return framesSent_; }
    long long ConnectionsClosedForFaults() const { return faultClosures_; }
    long long ConnectionsTurnedAway() const { return turnedAway_; }
    long long ConnectionsGoneSilent() const { return goneSilent_; }
    long long AcceptRests() const { return acceptRests_; }
    int OpenConnections() const { return openConnections_; }

    // Runs each computer decision of a served table on a worker; by default the decision's own
    // search. A test may hold a decision here to see the other tables go on meanwhile.
    std::function<Move(const ComputerDecision&)> think;
    // The decisions of served tables thinking on the workers right now.
    int DecisionsUnderWay() const { return decisionsUnderWay_; }

    // Every frame sent to a guest passes here, with the seat it goes to (for the tests' check of
    // what a guest may see), on the table's loop.
    std::function<void(const NetTable&, int seat, const QByteArray& frame)> onSend;

  signals:
    // Emitted on the table's loop.
    void TableFinished(lumo::net::NetTable* table);

  private:
    friend class NetTable;
    friend class HostLoop;
    // A TCP connection from its arrival until it closes.
    struct Arrival {
        QTcpSocket* tcp = nullptr;  // only while not upgraded: it may go to another loop then
        QHostAddress address;
        quint16 port = 0;
        bool seated = false;
        bool returning = false;  // let in above the cap: only a guest with its seat's key
        bool upgraded = false;   // its WebSocket handshake is done
    };
    // A table as a join finds it by its code, from any loop.
    struct Listed {
        QString code;
        NetTable* table = nullptr;  // none while it is being made
        HostLoop* loop = nullptr;
    };

    void TakeTcp(QTcpSocket* tcp);
    void Departed(uint64_t arrival);
    uint64_t ArrivalOf(const QWebSocket& socket) const;
    // From any loop.
    void MarkSeated(uint64_t arrival);
    void MarkSeatedLocked(uint64_t arrival);
    void AcceptWaiting();
    void RestFromAccepting();
    void Accept();
    // Whether a connection came in above the cap, and may only take a seat with its key.
    bool Returning(uint64_t arrival) const;
    void SendFrame(const NetTable& table, int seat, QWebSocket* socket, const QByteArray& frame);
    // The table with this code and its loop; none when no table has it.
    Listed TableWithCode(const QString& code) const;
    // A decision of `table` runs on a worker; its move comes back to the table on its loop.
    void StartDecision(const NetTable& table, uint64_t generation,
                       const ComputerDecision& decision);
    // A new table code no table here has, kept for `loop`'s table about to be made.
    QString ReserveCode(HostLoop& loop);
    void ListTable(NetTable& table);
    NetTable& MakeTable(HostLoop& loop, const std::function<std::unique_ptr<NetTable>()>& make);

    HostLimits limits_;
    QTcpServer* tcpServer_;
    QWebSocketServer* server_;
    // The page for browsers, answered on the same port as the WebSockets.
    std::unique_ptr<HttpSite> site_;
    HttpDoor* door_;
    // The door's books: kept on the host's thread, but a table's loop marks its guests seated.
    mutable std::mutex doorMutex_;
    std::unordered_map<uint64_t, Arrival> arrivals_;
    QHash<QHostAddress, int> unseated_;  // by address: connections not seated yet
    QTimer* acceptRest_;
    QSocketNotifier* acceptWatch_ = nullptr;  // the listening socket, once listening
    uint64_t lastArrival_ = 0;
    std::atomic<long long> framesRead_ = 0, framesSent_ = 0, faultClosures_ = 0, turnedAway_ = 0;
    std::atomic<long long> goneSilent_ = 0, acceptRests_ = 0;
    std::atomic<int> openConnections_ = 0;
    std::atomic<uint64_t> lastTableId_ = 0, lastSerial_ = 0;
    std::atomic<int> decisionsUnderWay_ = 0;
    mutable std::mutex listedMutex_;
    std::vector<Listed> listed_;
    // The host's own loop: the handshakes, the joins until their table is known, and the
    // tables of a window or of a host without loops of its own.
    std::unique_ptr<HostLoop> home_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::vector<HostLoop*> workers_;  // each lives on its thread, which deletes it
    size_t nextWorker_ = 0;
    // Last, so that it is the first to go: every decision under way has come back before the
    // tables it belongs to are gone.
    std::unique_ptr<QThreadPool> thinkers_;
};

// Random words of the protocol: a table code (kCodeChars of A–Z and 2–9 without the look-alikes)
// and a seat token (kTokenChars of hex), from the system's random source.
QString NewTableCode();
QString NewSeatToken();
// Whether a WebSocket handshake with this Origin header may go on: none (a desktop guest), or a
// page this host itself serves, http://ADDRESS:port with an address it listens on (any of
// `ownAddresses` when it listens on every interface). Never by a name, whatever the request's
// Host said: a name can be made to lead here.
bool IsOwnOrigin(const QString& origin, const QHostAddress& listening, quint16 port,
                 const QList<QHostAddress>& ownAddresses);
// Compares without stopping at the first difference, so that the time taken tells nothing about
// how much of a guessed code was right.
bool ConstantTimeEqual(const QString& a, const QString& b);

// Small frames go out at once instead of waiting to be gathered with the next (Nagle's rule,
// which with delayed acknowledgements holds every move back by tens of milliseconds).
void SendAtOnce(QWebSocket& socket);

}  // namespace lumo::net
