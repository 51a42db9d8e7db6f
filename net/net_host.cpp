#include "net/net_host.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QAbstractSocket>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "net/http_door.h"
#include "net/net_log.h"
#include "net/seat_view.h"

namespace lumo::net {

namespace {

// Connections taken from the listening socket before other events have their turn.
constexpr int kMostAcceptsAtOnce = 64;

constexpr char kCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // 32 letters, 5 bits each

// Windows-1251 bytes of a name, as the game state keeps names; at most 10.
std::string StateName(const QString& name) {
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(name.left(kMaxNameChars));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A connection whose handshake answer goes out without the cross-origin headers Qt adds to it
// ("Access-Control-Allow-Origin: *" and its kind): no web page is to read from this host.
class HandshakeSocket : public QTcpSocket {
  public:
    using QTcpSocket::QTcpSocket;

  protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (answered_) return QTcpSocket::writeData(data, size);
        // The answer's header goes out in one write, before any frame.
        const QByteArray text(data, static_cast<qsizetype>(size));
        QByteArray kept;
        for (qsizetype start = 0; start < text.size();) {
            const qsizetype end = text.indexOf("\r\n", start);
            const qsizetype next = end < 0 ? text.size() : end + 2;
            const QByteArray line = text.mid(start, next - start);
            if (!line.toLower().startsWith("access-control-")) kept += line;
            start = next;
        }
        answered_ = text.contains("\r\n\r\n");
        const qint64 written = QTcpSocket::writeData(kept.constData(), kept.size());
        return written < 0 ? written : size;
    }

  private:
    bool answered_ = false;
};

}  // namespace

bool IsOwnOrigin(const QString& origin, const QHostAddress& listening, quint16 port,
                 const QList<QHostAddress>& ownAddresses) {
    if (origin.isEmpty()) return true;  // not a web page: a desktop guest
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.port(80) != port ||
        !url.userInfo().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return false;
    // Only an address names this host for sure: a name may be made to lead here by anyone.
    QHostAddress named;
    if (url.host() == QLatin1String("localhost"))
        named = QHostAddress(QHostAddress::LocalHost);
    else if (!named.setAddress(url.host()))
        return false;
    const bool everyInterface = listening == QHostAddress(QHostAddress::Any) ||
                                listening == QHostAddress(QHostAddress::AnyIPv4) ||
                                listening == QHostAddress(QHostAddress::AnyIPv6);
    if (named.isLoopback()) return everyInterface || listening.isLoopback();
    if (!everyInterface) return named.isEqual(listening, QHostAddress::TolerantConversion);
    for (const QHostAddress& own : ownAddresses)
        if (named.isEqual(own, QHostAddress::TolerantConversion)) return true;
    return false;
}

void SendAtOnce(QWebSocket& socket) {
    // Qt's WebSocket keeps its TCP socket as a child and offers no option of its own.
    if (auto* tcp = socket.findChild<QAbstractSocket*>())
        tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

QString NewTableCode() {
    QString code;
    for (int i = 0; i < kCodeChars; ++i)
        code += QLatin1Char(kCodeAlphabet[QRandomGenerator::system()->bounded(32)]);
    return code;
}

QString NewSeatToken() {
    QByteArray bytes(kTokenChars / 2, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

bool ConstantTimeEqual(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<char16_t>(a[i].unicode() ^ b[i].unicode());
    return difference == 0;
}

// A loop of the host: the tables that live on its thread and the connections of their guests.
// The host's own loop also holds every connection from its handshake until its join names a
// table; a join for a table of another loop sends the connection there, and from then on its
// frames are read where its table is.
class HostLoop : public QObject {
  public:
    explicit HostLoop(NetHost& host) : host_(host), pingTimer_(new QTimer(this)) {
        connect(pingTimer_, &QTimer::timeout, this, &HostLoop::PingAll);
    }
    ~HostLoop() override {
        // The tables go before the sockets, which are this loop's children.
        tables_.clear();
    }

    // On the loop's own thread, once it runs.
    void Begin() { pingTimer_->start(host_.limits_.pingIntervalMs); }

    NetTable* TableWithId(uint64_t id) const {
        for (const auto& table : tables_)
            if (table->id_ == id) return table.get();
        return nullptr;
    }

    // A WebSocket whose handshake is done: it is read here until it joins.
    void Take(QWebSocket* socket, uint64_t arrival);
    // A connection whose join named a table of this loop, with the frames it sent after the join.
    void Adopt(QWebSocket* socket, HostConnection connection, NetTable* table,
               const JoinMessage& join, const std::vector<QByteArray>& later);
    void CloseAll(const QString& reason);

    NetHost& host_;
    std::vector<std::unique_ptr<NetTable>> tables_;

  private:
    void Watch(QWebSocket* socket);
    void FrameArrived(QWebSocket* socket, const QByteArray& frame);
    void Read(QWebSocket* socket, HostConnection& connection, const QByteArray& frame);
    void Joined(QWebSocket* socket, HostConnection& connection, NetTable& table,
                const JoinMessage& join);
    // The connection leaves for the loop of its table once the frame it is read from is done
    // with: a socket moves between threads only outside its own calls.
    void HandOver(QWebSocket* socket, HostConnection& connection, HostLoop& loop, NetTable& table,
                  const JoinMessage& join);
    void Leave(QWebSocket* socket, uint64_t serial, HostLoop* loop, NetTable* table,
               const JoinMessage& join);
    void Gone(QWebSocket* socket);
    // A guest's seat goes to the computer; a watcher (seat 0) is only no longer sent the table.
    static void Left(NetTable& table, int seat, QWebSocket* socket);
    // Refuses the frame and, unless only a move was refused, closes the connection.
    void Refuse(QWebSocket* socket, const QString& reason, const QString& text, bool close);
    bool TakeToken(HostConnection& connection);
    // A peer gone without a word keeps its connection open for as long as nothing is asked of it.
    void PingAll();

    QTimer* pingTimer_;
    std::unordered_map<QWebSocket*, HostConnection> connections_;
    // Frames read after a join, before the connection left for its table's loop: no more than
    // its tokens let through.
    std::unordered_map<QWebSocket*, std::vector<QByteArray>> later_;
};

// ---------------------------------------------------------------------------------------------
// The table's view: the engine's events go out to the guests as they happen.

class NetTable::View : public HeadlessView {
  public:
    explicit View(NetTable& table) : table_(table) {}

    void Show(const Event& event) override {
        HeadlessView::Show(event);
        table_.SendEvent(event);
        table_.Heard();
    }

  private:
    NetTable& table_;
};

NetTable::NetTable(HostLoop& loop, const TableSetup& setup, QString code)
    : loop_(loop),
      host_(loop.host_),
      code_(std::move(code)),
      id_(++host_.lastTableId_),
      state_(ownState_),
      view_(std::make_unique<View>(*this)),
      random_(setup.seed ? GeneratorSource(*setup.seed) : GeneratorSource()),
      levels_(setup.levels) {
    state_.PlayerCount = setup.playerCount;
    state_.MovePause = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        seats_[seat].kind = setup.kinds[seat];
        seats_[seat].name = setup.names[seat];
        state_.PlayerKind[seat] = setup.kinds[seat] == SeatKind::Computer ? 1 : 0;
        state_.CardsClosed[seat] = setup.openHands ? 0 : 1;
        state_.ComputerNameIndex[seat] = seat;
        state_.PlayerNames[seat] = StateName(setup.names[seat]);
    }
    ownEngine_ = std::make_unique<Engine>(state_, *view_, random_);
    engine_ = ownEngine_.get();
    engine_->SetOptions({true, true, false});
    engine_->SetSeatLevels(levels_);
    paceTimer_ = std::make_unique<QTimer>();
    paceTimer_->setSingleShot(true);
    QObject::connect(paceTimer_.get(), &QTimer::timeout, &loop_, [this] { AbsentSeatMoves(); });
    returnTimer_ = std::make_unique<QTimer>();
    returnTimer_->setSingleShot(true);
    QObject::connect(returnTimer_.get(), &QTimer::timeout, &loop_, [this] { GuestsStayedAway(); });
    // A network seat with no guest yet is no person to wait for.
    for (int seat = 1; seat <= kSeats; ++seat)
        if (seats_[seat].kind == SeatKind::Network) SetPlayedByComputer(seat, true);
}

NetTable::NetTable(HostLoop& loop, Engine& engine, const TableSetup& setup, TableDriver driver,
                   QString code)
    : loop_(loop),
      host_(loop.host_),
      code_(std::move(code)),
      id_(++host_.lastTableId_),
      state_(engine.State()),
      view_(std::make_unique<View>(*this)),
      engine_(&engine),
      driver_(std::move(driver)),
      attached_(true) {
    started_ = true;  // the window deals its own games
    // The guests hear the window's engine as the window itself does, each event as it is played.
    engine_->Subscribe(*view_);
    for (int seat = 1; seat <= kSeats; ++seat) {
        seats_[seat].kind = setup.kinds[seat];
        seats_[seat].name = setup.names[seat];
        // A person's hand is for their own eyes: the host's on the host's screen, a guest's on
        // the guest's.
        privateHands_[seat] = setup.kinds[seat] == SeatKind::Host;
        if (seats_[seat].kind == SeatKind::Network) {
            state_.CardsClosed[seat] = 1;
            SetPlayedByComputer(seat, true);
        }
    }
}

NetTable::~NetTable() {
    if (attached_ && !closed_) engine_->Unsubscribe(*view_);
}

// A window's engine is told each move from within a call (a click, a timer, a guest's frame):
// the table looks at it once that call is done and the engine stands between two moves.
void NetTable::Heard() {
    if (!attached_ || lookDue_) return;
    lookDue_ = true;
    QMetaObject::invokeMethod(
        &loop_,
        [&loop = loop_, id = id_] {
            if (NetTable* table = loop.TableWithId(id)) table->LookAfterMove();
        },
        Qt::QueuedConnection);
}

// Whoever is to move next sees the table at once, however long the window takes to show the
// move: a guest to move answers it while the window still plays the move out, and its move
// waits on the engine behind those events.
void NetTable::LookAfterMove() {
    lookDue_ = false;
    if (closed_) return;
    switch (engine_->Next().kind) {
        case NextUp::Kind::Person:
        case NextUp::Kind::Deal:
        case NextUp::Kind::Nobody:
            Settled();
            break;
        default:
            break;  // a computer moves on first
    }
}

void NetTable::Settled() {
    if (closed_) return;
    bool changed = false;
    for (int seat = 1; seat <= kSeats; ++seat) {
        SeatView view = ViewOf(state_, seat, step_ + 1, privateHands_);
        view.step = 0;
        changed = changed || !(view == lastViews_[seat]);
        lastViews_[seat] = view;
    }
    if (changed) AfterStep();
}

std::vector<SeatInfo> NetTable::Players() const {
    std::vector<SeatInfo> players;
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        players.push_back({seat, seats_[seat].kind, seats_[seat].name.left(kMaxNameChars),
                           seats_[seat].socket != nullptr});
    }
    return players;
}

int NetTable::SeatForJoin(const JoinMessage& join) const {
    if (!join.token.isEmpty()) {
        int found = 0;
        for (int seat = 1; seat <= kSeats; ++seat)
            if (!seats_[seat].token.isEmpty() && ConstantTimeEqual(seats_[seat].token, join.token))
                found = seat;
        return found;
    }
    if (Finished()) return 0;
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        if (seats_[seat].kind == SeatKind::Network && seats_[seat].token.isEmpty()) return seat;
    }
    return 0;
}

void NetTable::Seat(int seat, QWebSocket* socket, const QString& name, bool seatNews) {
    SeatPlace& place = seats_[seat];
    if (place.token.isEmpty()) place.token = NewSeatToken();
    place.socket = socket;
    place.name = name;
    place.historySent = 0;
    place.seatNews = seatNews;
    state_.PlayerNames[seat] = StateName(name);
    Send(seat, WelcomeMessage{seat, place.token, state_.PlayerCount, Players()});
    TellSeats(seat);
    SendHistory(seat);
    SendView(seat);
    SetPlayedByComputer(seat, false);
    if (Attached()) {
        driver_.seatsChanged();
        return;
    }
    returnTimer_->stop();
    stayedAway_ = false;
    ReportFinish();  // a game that ended while every guest was away

    bool everySeatTaken = true;
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const SeatPlace& other = seats_[SeatInPlay(state_.PlayerCount, i)];
        everySeatTaken =
            everySeatTaken && (other.kind != SeatKind::Network || !other.token.isEmpty());
    }
    if (!started_ && everySeatTaken) Start();
}

void NetTable::Start() {
    started_ = true;
    engine_->Play(Move::Deal());
    PlayComputers();
    AfterStep();
}

std::optional<MoveRefusal> NetTable::MoveFrom(int seat, const MoveMessage& message) {
    if (message.step != step_)
        return MoveRefusal{"stale", QStringLiteral("ход ответил на прежнее положение стола")};
    if (!state_.RoundRunning() || state_.CurrentPlayer != seat || state_.IsComputer(seat))
        return MoveRefusal{"not_your_turn", QStringLiteral("сейчас не ваш ход")};
    const MoveList legal = LegalMoves(state_, seat);
    const Move& move = message.move;
    bool allowed = false;
    switch (move.kind) {
        case Move::Kind::Lay:
            allowed = legal.MayLay(state_.SlotOf(seat, move.card));
            break;
        case Move::Kind::Draw:
            allowed = legal.draw;
            break;
        case Move::Kind::Pass:
            allowed = legal.pass;
            break;
        default:
            break;
    }
    if (!allowed) return MoveRefusal{"illegal_move", QStringLiteral("так ходить нельзя")};
    // The suit a network seat orders comes with its jack; without one, the computer's choice.
    const Move checked{move.kind, move.card, move.kind == Move::Kind::Lay ? move.suit : 0};
    if (!PlayGuestMove(seat, checked))
        return MoveRefusal{"illegal_move", QStringLiteral("так ходить нельзя")};
    MoveOn();
    return std::nullopt;
}

// The engine stands at a move boundary whenever a guest's move arrives: the window shows its
// events after those still playing out, and a served table's computers are never mid-move
// while the turn is a guest's.
bool NetTable::PlayGuestMove(int seat, const Move& move) {
    if (!engine_->Play({move.kind, move.card, 0})) return false;
    if (state_.phase == Phase::OrderSuit && state_.CurrentPlayer == seat && state_.IsPerson(seat)) {
        const int suggestion = engine_->SuitSuggestion();
        engine_->Play(Move::OrderSuit(move.suit >= 1 && move.suit <= 4 ? move.suit : suggestion));
    }
    return true;
}

void NetTable::MoveOn() {
    if (Attached()) {
        driver_.moved();
        return;
    }
    PlayComputers();
    AfterStep();
}

void NetTable::Dropped(int seat) {
    seats_[seat].socket = nullptr;
    if (seats_[seat].kind != SeatKind::Network || closed_) return;
    TellSeats(seat);
    SetPlayedByComputer(seat, true);
    if (Attached()) {
        driver_.seatsChanged();
        return;
    }
    if (started_ && !Finished() && !AnyGuestConnected())
        returnTimer_->start(host_.limits_.guestsReturnMs);
    // Only a table now waiting for the computer moves on (at its pace when nobody watches).
    if (!started_ || !state_.RoundRunning() || state_.CurrentPlayer != seat) return;
    PlayComputers();
    AfterStep();
}

bool NetTable::Absent(int seat) const {
    const SeatPlace& place = seats_[seat];
    return place.kind == SeatKind::Network && place.socket == nullptr && !place.token.isEmpty();
}

bool NetTable::AnyGuestConnected() const {
    return std::any_of(seats_.begin(), seats_.end(),
                       [](const SeatPlace& place) { return place.socket != nullptr; });
}

// The computer seats move while it is their turn, held back before an absent seat's turn while
// nobody watches. A choice made at once is played at once; a search thinks on the host's
// workers, so that every other table goes on meanwhile, and the run goes on when it is back.
void NetTable::PlayComputers() {
    if (thinking_ || closed_) return;
    PlayOnHooks hooks;
    hooks.stop = [this] { return HoldsAbsentSeat(); };
    hooks.handOff = [this](const ComputerDecision& decision) {
        thinking_ = true;
        host_.StartDecision(*this, ++generation_, decision);
        return true;
    };
    PlayOn(*engine_, hooks);
}

void NetTable::Decided(uint64_t generation, const Move& move) {
    if (generation != generation_ || !thinking_) return;  // the seat changed hands meanwhile
    thinking_ = false;
    if (closed_) return;
    if (engine_->Next().kind == NextUp::Kind::Computer) engine_->Play(move);
    PlayComputers();
    AfterStep();
}

bool NetTable::HoldsAbsentSeat() {
    if (Attached() || stayedAway_ || AnyGuestConnected() || !state_.RoundRunning() ||
        !Absent(state_.CurrentPlayer))
        return false;
    const bool hold = !absentMoveDue_;
    absentMoveDue_ = false;
    return hold;
}

// The guests' screens pace a served table while any guest watches it. Without them the computer
// would play the absent seats at once, and a table whose guests all dropped would play its whole
// game out before any could come back.
void NetTable::PaceAbsentSeat() {
    if (Attached() || closed_ || stayedAway_ || AnyGuestConnected() || !state_.RoundRunning() ||
        !Absent(state_.CurrentPlayer) || paceTimer_->isActive())
        return;
    paceTimer_->start(host_.limits_.absentSeatMoveMs);
}

void NetTable::AbsentSeatMoves() {
    if (closed_ || !state_.RoundRunning() || !Absent(state_.CurrentPlayer)) return;
    absentMoveDue_ = true;
    PlayComputers();
    absentMoveDue_ = false;
    AfterStep();
}

void NetTable::GuestsStayedAway() {
    if (closed_ || AnyGuestConnected()) return;
    stayedAway_ = true;
    paceTimer_->stop();
    PlayComputers();
    AfterStep();
}

// serve ends with its last table's game: not while its guests may still come back to see it.
void NetTable::ReportFinish() {
    if (!Finished() || finishReported_ || (returnTimer_ && returnTimer_->isActive())) return;
    finishReported_ = true;
    emit host_.TableFinished(this);
}

void NetTable::SetPlayedByComputer(int seat, bool computer) {
    // A decision thought for the seat is not played once its guest is back.
    if (!computer && thinking_ && state_.CurrentPlayer == seat) {
        thinking_ = false;
        ++generation_;
    }
    state_.PlayerKind[seat] = computer ? 1 : 0;
    if (computer) {
        SeatLevels levels = engine_->Levels();
        levels[seat] = ComputerLevel::Classic;
        engine_->SetSeatLevels(levels);
    }
}

void NetTable::AfterStep() {
    // The table is shown once the computers' run is over: it goes on when the decision is back.
    if (thinking_) return;
    // The host deals the next round itself: nobody at a network table has the deal button. A
    // window deals its own. Each guest sees the round's end first, with the hands it left.
    for (int deals = 0; !Attached() && state_.phase == Phase::RoundOver && deals < 1000; ++deals) {
        SendTable();
        if (engine_->Play(Move::Deal())) PlayComputers();
        if (thinking_) return;
    }
    SendTable();
    ReportFinish();
    PaceAbsentSeat();
}

void NetTable::SendTable() {
    ++step_;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (seats_[seat].socket == nullptr) continue;
        SendHistory(seat);
        SendView(seat);
    }
    if (watchers_.empty()) return;
    const QByteArray view = Encode(ViewOf(state_, 0, step_, privateHands_));
    for (WatcherPlace& watcher : watchers_) {
        SendHistoryTo(0, watcher.socket, watcher.historySent);
        host_.SendFrame(*this, 0, watcher.socket, view);
    }
}

void NetTable::SendView(int seat) {
    Send(seat, ViewOf(state_, seat, step_, privateHands_));
}

void NetTable::SendHistory(int seat) {
    if (seats_[seat].socket == nullptr) return;
    SendHistoryTo(seat, seats_[seat].socket, seats_[seat].historySent);
}

void NetTable::SendHistoryTo(int seat, QWebSocket* socket, int& historySent) {
    const int rows = static_cast<int>(state_.ScoreHistory.size());
    if (historySent > rows) historySent = 0;  // a new game cleared it
    if (historySent == rows && rows > 0) return;
    do {
        HistoryMessage message{historySent, {}};
        const int end = std::min(rows, historySent + kHistoryRowsPerMessage);
        message.rows.assign(state_.ScoreHistory.begin() + historySent,
                            state_.ScoreHistory.begin() + end);
        historySent = end;
        host_.SendFrame(*this, seat, socket, Encode(message));
    } while (historySent < rows);
}

void NetTable::Watch(QWebSocket* socket) {
    watchers_.push_back({socket, 0});
    host_.SendFrame(*this, 0, socket,
                    Encode(WelcomeMessage{0, QString(), state_.PlayerCount, Players()}));
    WatcherPlace& watcher = watchers_.back();
    SendHistoryTo(0, socket, watcher.historySent);
    host_.SendFrame(*this, 0, socket, Encode(ViewOf(state_, 0, step_, privateHands_)));
}

void NetTable::Unwatch(QWebSocket* socket) {
    std::erase_if(watchers_, [socket](const WatcherPlace& w) { return w.socket == socket; });
}

void NetTable::SendEvent(const Event& event) {
    // Most seats see an event alike: each different sight of it is written once.
    std::array<std::pair<Event, QByteArray>, kSeats> written;
    size_t writtenCount = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (seats_[seat].socket == nullptr) continue;
        const Event seen = EventForSeat(event, seat, state_, privateHands_);
        size_t i = 0;
        while (i < writtenCount && !(written[i].first == seen))
            ++i;
        if (i == writtenCount) written[writtenCount++] = {seen, Encode(EventMessage{seen})};
        host_.SendFrame(*this, seat, seats_[seat].socket, written[i].second);
    }
    if (watchers_.empty()) return;
    const QByteArray seen = Encode(EventMessage{EventForSeat(event, 0, state_, privateHands_)});
    for (const WatcherPlace& watcher : watchers_)
        host_.SendFrame(*this, 0, watcher.socket, seen);
}

void NetTable::Send(int seat, const HostMessage& message) {
    if (seats_[seat].socket == nullptr) return;
    host_.SendFrame(*this, seat, seats_[seat].socket, Encode(message));
}

void NetTable::TellSeats(int changed) {
    const QByteArray frame = Encode(SeatsMessage{Players()});
    for (int seat = 1; seat <= kSeats; ++seat)
        if (seat != changed && seats_[seat].socket != nullptr && seats_[seat].seatNews)
            host_.SendFrame(*this, seat, seats_[seat].socket, frame);
    for (const WatcherPlace& watcher : watchers_)
        host_.SendFrame(*this, 0, watcher.socket, frame);
}

void NetTable::Close(const QString& reason) {
    if (closed_) return;
    closed_ = true;
    ++generation_;
    thinking_ = false;
    if (attached_) engine_->Unsubscribe(*view_);
    if (paceTimer_) paceTimer_->stop();
    if (returnTimer_) returnTimer_->stop();
    // A window's network seats go back to its computer.
    if (Attached())
        for (int seat = 1; seat <= kSeats; ++seat)
            if (seats_[seat].kind == SeatKind::Network) SetPlayedByComputer(seat, true);
    for (int seat = 1; seat <= kSeats; ++seat) {
        QWebSocket* socket = seats_[seat].socket;
        if (socket == nullptr) continue;
        Send(seat, ByeMessage{reason});
        seats_[seat].socket = nullptr;
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
    }
    for (const WatcherPlace& watcher : std::exchange(watchers_, {})) {
        host_.SendFrame(*this, 0, watcher.socket, Encode(ByeMessage{reason}));
        watcher.socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
    }
}

// ---------------------------------------------------------------------------------------------
// A loop of the host at work

void HostLoop::Watch(QWebSocket* socket) {
    connect(socket, &QWebSocket::pong, this, [this, socket] {
        if (const auto found = connections_.find(socket); found != connections_.end())
            found->second.heard.restart();
    });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { FrameArrived(socket, text.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
        Refuse(socket, "not_text", QStringLiteral("нужны текстовые сообщения JSON"), true);
    });
    connect(
        socket, &QWebSocket::disconnected, this, [this, socket] { Gone(socket); },
        Qt::QueuedConnection);
}

void HostLoop::Take(QWebSocket* socket, uint64_t arrival) {
    socket->setParent(this);
    // Frames larger than the protocol's are refused by the socket before they are buffered.
    socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    HostConnection& connection = connections_[socket];
    connection.tokens = host_.limits_.framesPerSecond;
    connection.refill.start();
    connection.heard.start();
    connection.arrival = arrival;
    connection.returning = host_.Returning(arrival);
    connection.serial = ++host_.lastSerial_;
    Watch(socket);
    QTimer::singleShot(
        host_.limits_.joinTimeoutMs, this, [this, socket, serial = connection.serial] {
            const auto found = connections_.find(socket);
            if (found != connections_.end() && found->second.serial == serial &&
                found->second.table == nullptr && !found->second.handingOver)
                Refuse(socket, "join_timeout", QStringLiteral("нет просьбы о месте"), true);
        });
}

bool HostLoop::TakeToken(HostConnection& connection) {
    const double seconds = static_cast<double>(connection.refill.restart()) / 1000.0;
    const int perSecond = host_.limits_.framesPerSecond;
    connection.tokens = std::min<double>(perSecond, connection.tokens + seconds * perSecond);
    if (connection.tokens < 1) return false;
    connection.tokens -= 1;
    return true;
}

void HostLoop::FrameArrived(QWebSocket* socket, const QByteArray& frame) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;  // closed already; its last frames are let go
    HostConnection& connection = found->second;
    ++host_.framesRead_;
    if (!TakeToken(connection)) {
        Refuse(socket, "flood", QStringLiteral("слишком много сообщений"), true);
        return;
    }
    if (connection.handingOver) {
        later_[socket].push_back(frame);
        return;
    }
    Read(socket, connection, frame);
}

void HostLoop::Read(QWebSocket* socket, HostConnection& connection, const QByteArray& frame) {
    const ReadResult<GuestMessage> read = ReadGuestMessage(frame);
    if (!read.ok()) {
        Refuse(socket, read.refusal.reason, read.refusal.text, true);
        return;
    }
    if (const auto* join = std::get_if<JoinMessage>(&*read.message)) {
        if (connection.table != nullptr) {
            Refuse(socket, "joined_already", QStringLiteral("место уже занято"), true);
            return;
        }
        if (connection.returning && join->token.isEmpty()) {
            Refuse(socket, "host_busy", QStringLiteral("у хоста нет места для новых подключений"),
                   true);
            return;
        }
        const NetHost::Listed listed = host_.TableWithCode(join->code);
        if (listed.table == nullptr) {
            Refuse(socket, "bad_code", QStringLiteral("неверный код стола"), true);
            return;
        }
        if (listed.loop == this)
            Joined(socket, connection, *listed.table, *join);
        else
            HandOver(socket, connection, *listed.loop, *listed.table, *join);
        return;
    }
    const MoveMessage& move = std::get<MoveMessage>(*read.message);
    if (connection.table == nullptr) {
        Refuse(socket, "not_joined", QStringLiteral("сначала нужно сесть за стол"), true);
        return;
    }
    if (connection.seat == 0) {
        Refuse(socket, "watching", QStringLiteral("зритель не ходит"), false);
        return;
    }
    if (const auto refusal = connection.table->MoveFrom(connection.seat, move))
        Refuse(socket, refusal->reason, refusal->text, false);
}

void HostLoop::HandOver(QWebSocket* socket, HostConnection& connection, HostLoop& loop,
                        NetTable& table, const JoinMessage& join) {
    connection.handingOver = true;
    QMetaObject::invokeMethod(
        this,
        [this, socket, serial = connection.serial, to = &loop, at = &table, join] {
            Leave(socket, serial, to, at, join);
        },
        Qt::QueuedConnection);
}

void HostLoop::Leave(QWebSocket* socket, uint64_t serial, HostLoop* loop, NetTable* table,
                     const JoinMessage& join) {
    const auto found = connections_.find(socket);
    if (found == connections_.end() || found->second.serial != serial) return;  // gone meanwhile
    // A connection that closed meanwhile is let go here, where its close is heard.
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    HostConnection connection = found->second;
    connection.handingOver = false;
    connections_.erase(found);
    std::vector<QByteArray> later = std::move(later_[socket]);
    later_.erase(socket);
    disconnect(socket, nullptr, this, nullptr);
    // The WebSocket server would delete the TCP socket from its own thread once it closes: the
    // socket goes with its WebSocket instead.
    if (auto* tcp = socket->findChild<QTcpSocket*>())
        disconnect(tcp, nullptr, host_.server_, nullptr);
    // Without a thread for a moment: the loop it goes to takes it onto its own.
    socket->setParent(nullptr);
    socket->moveToThread(nullptr);
    QMetaObject::invokeMethod(
        loop,
        [loop, socket, connection, table, join, later = std::move(later)] {
            loop->Adopt(socket, connection, table, join, later);
        },
        Qt::QueuedConnection);
}

void HostLoop::Adopt(QWebSocket* socket, HostConnection connection, NetTable* table,
                     const JoinMessage& join, const std::vector<QByteArray>& later) {
    socket->moveToThread(thread());
    socket->setParent(this);
    HostConnection& here = connections_[socket] = connection;
    Watch(socket);
    Joined(socket, here, *table, join);
    for (const QByteArray& frame : later) {
        const auto found = connections_.find(socket);
        if (found == connections_.end()) break;
        Read(socket, found->second, frame);
    }
}

void HostLoop::Joined(QWebSocket* socket, HostConnection& connection, NetTable& table,
                      const JoinMessage& join) {
    if (join.watch) {
        if (table.Watchers() >= host_.limits_.watchersPerTable) {
            Refuse(socket, "watchers_full", QStringLiteral("за столом уже много зрителей"), true);
            return;
        }
        connection.table = &table;
        connection.seat = 0;
        host_.MarkSeated(connection.arrival);
        table.Watch(socket);
        return;
    }
    const int seat = table.SeatForJoin(join);
    if (seat == 0) {
        Refuse(socket, join.token.isEmpty() ? "table_full" : "bad_token",
               join.token.isEmpty() ? QStringLiteral("свободных мест нет")
                                    : QStringLiteral("неверный ключ места"),
               true);
        return;
    }
    // The newest connection with a seat's token takes the seat: the one before is let go.
    for (auto& [other, held] : connections_) {
        if (other != socket && held.table == &table && held.seat == seat) {
            qCInfo(HostLog).noquote()
                << "seat" << seat << "taken back by" << PeerOf(*socket) << "from" << PeerOf(*other);
            held.table = nullptr;
            held.seat = 0;
            host_.SendFrame(table, seat, other,
                            Encode(ByeMessage{QStringLiteral("seat_taken_back")}));
            other->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("seat_taken_back"));
        }
    }
    connection.table = &table;
    connection.seat = seat;
    // Before its welcome goes out: the guest may open its next connection as soon as it has it.
    host_.MarkSeated(connection.arrival);
    qCInfo(HostLog).noquote() << PeerOf(*socket) << (join.token.isEmpty() ? "sat" : "came back")
                              << "at seat" << seat;
    table.Seat(seat, socket, join.name.trimmed(), join.seatNews);
}

void HostLoop::Left(NetTable& table, int seat, QWebSocket* socket) {
    if (seat == 0)
        table.Unwatch(socket);
    else
        table.Dropped(seat);
}

void HostLoop::Gone(QWebSocket* socket) {
    const auto found = connections_.find(socket);
    if (found != connections_.end()) {
        const HostConnection connection = found->second;
        if (connection.seat != 0) qCInfo(HostLog, "the guest at seat %d left", connection.seat);
        connections_.erase(found);
        later_.erase(socket);
        if (connection.table != nullptr) Left(*connection.table, connection.seat, socket);
    }
    socket->deleteLater();
}

void HostLoop::Refuse(QWebSocket* socket, const QString& reason, const QString& text, bool close) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    const HostConnection connection = found->second;
    qCInfo(HostLog, "refused %s: %s%s", qUtf8Printable(PeerOf(*socket)), qUtf8Printable(reason),
           close ? ", connection closed" : "");
    const QByteArray frame = Encode(RefusedMessage{reason, text});
    if (connection.table != nullptr)
        host_.SendFrame(*connection.table, connection.seat, socket, frame);
    else
        socket->sendTextMessage(QString::fromUtf8(frame));
    if (!close) return;
    ++host_.faultClosures_;
    // The seat is let go at once; the close itself finishes when the guest answers it.
    connections_.erase(found);
    later_.erase(socket);
    if (connection.table != nullptr) Left(*connection.table, connection.seat, socket);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
    // A peer that never answers the close does not keep its connection.
    QPointer<QWebSocket> guarded(socket);
    QTimer::singleShot(host_.limits_.closeTimeoutMs, this, [guarded] {
        if (guarded && guarded->state() != QAbstractSocket::UnconnectedState) guarded->abort();
    });
}

void HostLoop::PingAll() {
    std::vector<QWebSocket*> silent;
    for (auto& [socket, connection] : connections_) {
        if (connection.heard.hasExpired(host_.limits_.silenceLimitMs))
            silent.push_back(socket);
        else if (socket->state() == QAbstractSocket::ConnectedState)  // not one closing
            socket->ping();
    }
    for (QWebSocket* socket : silent) {
        const auto found = connections_.find(socket);
        const HostConnection connection = found->second;
        ++host_.goneSilent_;
        qCInfo(HostLog, "%s silent too long, dropped (seat %d)", qUtf8Printable(PeerOf(*socket)),
               connection.seat);
        connections_.erase(found);
        later_.erase(socket);
        if (connection.table != nullptr) Left(*connection.table, connection.seat, socket);
        socket->abort();
    }
}

void HostLoop::CloseAll(const QString& reason) {
    for (const auto& table : tables_)
        table->Close(reason);
    for (auto& [socket, connection] : connections_)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
}

// ---------------------------------------------------------------------------------------------
// The server

namespace {

// Runs `call` on `context`'s thread and waits for it; at once when that is this thread.
void RunOn(QObject& context, const std::function<void()>& call) {
    if (context.thread() == QThread::currentThread())
        call();
    else
        QMetaObject::invokeMethod(&context, call, Qt::BlockingQueuedConnection);
}

}  // namespace

NetHost::NetHost(QObject* parent, HostLimits limits, int tableLoops)
    : QObject(parent),
      limits_(limits),
      tcpServer_(new QTcpServer(this)),
      server_(new QWebSocketServer(QStringLiteral("lumo"), QWebSocketServer::NonSecureMode, this)),
      site_(std::make_unique<HttpSite>()),
      door_(new HttpDoor(*site_, this, DoorLimits{.headLimitMs = limits.requestHeadLimitMs})),
      acceptRest_(new QTimer(this)),
      home_(std::make_unique<HostLoop>(*this)),
      thinkers_(std::make_unique<QThreadPool>()) {
    thinkers_->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    home_->Begin();
    for (int i = 0; i < tableLoops; ++i) {
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("lumo-tables-%1").arg(i + 1));
        auto* loop = new HostLoop(*this);
        loop->moveToThread(thread.get());
        connect(thread.get(), &QThread::started, loop, [loop] { loop->Begin(); });
        connect(thread.get(), &QThread::finished, loop, &QObject::deleteLater);
        thread->start();
        workers_.push_back(loop);
        threads_.push_back(std::move(thread));
    }
    acceptRest_->setSingleShot(true);
    connect(acceptRest_, &QTimer::timeout, this, [this] {
        if (acceptWatch_ != nullptr) acceptWatch_->setEnabled(true);
    });
    connect(server_, &QWebSocketServer::newConnection, this, &NetHost::Accept);
    door_->upgrade = [this](QTcpSocket* tcp) { server_->handleConnection(tcp); };
    // A browser fetches its page over several connections at once; they are not seats waiting.
    door_->reading = [this](QTcpSocket* tcp) {
        const std::lock_guard lock(doorMutex_);
        for (const auto& [number, arrival] : arrivals_)
            if (arrival.tcp == tcp) MarkSeatedLocked(number);
    };
    // A web page the player opens elsewhere could otherwise talk to this host from their browser.
    connect(server_, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator* asked) {
                const QHostAddress listening = tcpServer_->serverAddress();
                const bool own =
                    IsOwnOrigin(asked->origin(), listening, Port(),
                                listening.isLoopback() ? QList<QHostAddress>()
                                                       : QNetworkInterface::allAddresses());
                if (!own)
                    qCInfo(HostLog).noquote()
                        << "refused a page from" << Loggable(asked->origin())
                        << "(not served by this host at an address it listens on)";
                asked->setAllowed(own);
            });
}

NetHost::~NetHost() {
    home_->CloseAll(QStringLiteral("host_closed"));
    for (HostLoop* loop : workers_)
        RunOn(*loop, [loop] { loop->CloseAll(QStringLiteral("host_closed")); });
    thinkers_->waitForDone();
    // Each loop goes with its thread, its tables and sockets on it.
    for (const auto& thread : threads_) {
        thread->quit();
        thread->wait();
    }
    home_.reset();
}

void NetHost::TakeTcp(QTcpSocket* tcp) {
    const QHostAddress from = tcp->peerAddress();
    const bool overCap = openConnections_ >= limits_.maxConnections;
    uint64_t arrival = 0;
    bool crowded = false;  // too many connections from there not seated yet
    {
        const std::lock_guard lock(doorMutex_);
        crowded = unseated_.value(from) >= limits_.unseatedPerAddress;
        if (openConnections_ < limits_.maxConnections + limits_.returnReserve &&
            unseated_.value(from) < limits_.unseatedPerAddress) {
            ++openConnections_;
            ++unseated_[from];
            arrival = ++lastArrival_;
            arrivals_[arrival] = Arrival{tcp, from, tcp->peerPort(), false, overCap, false};
        }
    }
    if (arrival == 0) {
        ++turnedAway_;
        qCInfo(HostLog).noquote() << "turned away" << from.toString()
                                  << (crowded ? "(too many connections from there not seated yet)"
                                              : "(every connection taken)");
        tcp->abort();
        tcp->deleteLater();
        return;
    }
    // The socket lives on inside its WebSocket, and dies with it, on whichever loop it went to.
    connect(tcp, &QObject::destroyed, this, [this, arrival] { Departed(arrival); });
    tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A connection that never finishes its handshake is cut off when its join is overdue.
    QTimer::singleShot(limits_.joinTimeoutMs, this, [this, arrival] {
        QTcpSocket* overdue = nullptr;
        {
            const std::lock_guard lock(doorMutex_);
            const auto found = arrivals_.find(arrival);
            if (found != arrivals_.end() && !found->second.upgraded) overdue = found->second.tcp;
        }
        // A browser's page is timed by the door itself.
        if (overdue == nullptr || door_->Serves(overdue)) return;
        overdue->abort();
        overdue->deleteLater();
    });
    door_->Take(tcp);
}

void NetHost::ServePictures(PictureSource pictures) {
    site_->SetPictures(std::move(pictures));
}

// Heard of both the TCP socket and its WebSocket, whichever goes first: a WebSocket that goes
// takes its TCP socket's last word with it.
void NetHost::Departed(uint64_t arrival) {
    const std::lock_guard lock(doorMutex_);
    if (arrivals_.count(arrival) == 0) return;
    --openConnections_;
    MarkSeatedLocked(arrival);
    arrivals_.erase(arrival);
}

// The TCP connection of a WebSocket just out of its handshake.
uint64_t NetHost::ArrivalOf(const QWebSocket& socket) const {
    const std::lock_guard lock(doorMutex_);
    for (const auto& [number, arrival] : arrivals_)
        if (!arrival.upgraded && arrival.port == socket.peerPort() &&
            arrival.address == socket.peerAddress())
            return number;
    return 0;
}

// The connection no longer counts against its address's unseated ones.
void NetHost::MarkSeated(uint64_t arrival) {
    const std::lock_guard lock(doorMutex_);
    MarkSeatedLocked(arrival);
}

void NetHost::MarkSeatedLocked(uint64_t arrival) {
    const auto found = arrivals_.find(arrival);
    if (found == arrivals_.end() || found->second.seated) return;
    found->second.seated = true;
    const auto count = unseated_.find(found->second.address);
    if (count != unseated_.end() && --count.value() <= 0) unseated_.erase(count);
}

bool NetHost::Returning(uint64_t arrival) const {
    const std::lock_guard lock(doorMutex_);
    const auto found = arrivals_.find(arrival);
    return found != arrivals_.end() && found->second.returning;
}

// The TCP connections are accepted here, to send small frames at once, and then handed to the
// WebSocket server for its handshake.
void NetHost::AcceptWaiting() {
    for (int taken = 0; taken < kMostAcceptsAtOnce; ++taken) {
        const int descriptor = ::accept4(static_cast<int>(acceptWatch_->socket()), nullptr, nullptr,
                                         SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                RestFromAccepting();
            return;  // none waiting, or none to be had
        }
        auto* tcp = new HandshakeSocket(this);
        if (!tcp->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete tcp;
            continue;
        }
        TakeTcp(tcp);
    }
}

// Out of descriptors the connection stays waiting and the listening socket readable: trying
// again at once would only spin.
void NetHost::RestFromAccepting() {
    ++acceptRests_;
    qCInfo(HostLog) << "out of descriptors: accepting rests for" << limits_.acceptRestMs << "ms";
    acceptWatch_->setEnabled(false);
    acceptRest_->start(limits_.acceptRestMs);
}

bool NetHost::Listen(const QHostAddress& address, quint16 port, QString* error) {
    if (!tcpServer_->listen(address, port)) {
        qCInfo(HostLog, "cannot listen on %s port %u: %s", qUtf8Printable(address.toString()), port,
               qUtf8Printable(tcpServer_->errorString()));
        if (error != nullptr) *error = tcpServer_->errorString();
        return false;
    }
    qCInfo(HostLog).noquote() << "listening on" << address.toString() << "port" << Port();
    // The server only listens: it would retry a failing accept at once for ever, for the first
    // "try again" sticks as its socket's error and hides a want of descriptors after it.
    tcpServer_->pauseAccepting();
    delete acceptWatch_;
    acceptWatch_ = new QSocketNotifier(tcpServer_->socketDescriptor(), QSocketNotifier::Read, this);
    connect(acceptWatch_, &QSocketNotifier::activated, this, &NetHost::AcceptWaiting);
    return true;
}

quint16 NetHost::Port() const {
    return tcpServer_->serverPort();
}

QHostAddress NetHost::Address() const {
    return tcpServer_->serverAddress();
}

QString NetHost::ReserveCode(HostLoop& loop) {
    const std::lock_guard lock(listedMutex_);
    QString code;
    bool taken = false;
    do {
        code = NewTableCode();
        taken = false;
        for (const Listed& listed : listed_)
            taken = taken || listed.code == code;
    } while (taken);
    listed_.push_back({code, nullptr, &loop});
    return code;
}

void NetHost::ListTable(NetTable& table) {
    const std::lock_guard lock(listedMutex_);
    for (Listed& listed : listed_)
        if (listed.code == table.Code()) listed.table = &table;
}

NetTable& NetHost::MakeTable(HostLoop& loop,
                             const std::function<std::unique_ptr<NetTable>()>& make) {
    NetTable* made = nullptr;
    // Its timers and its engine are the loop's: the table is made there.
    RunOn(loop, [&] {
        loop.tables_.push_back(make());
        made = loop.tables_.back().get();
    });
    ListTable(*made);
    return *made;
}

NetTable& NetHost::OpenTable(const TableSetup& setup) {
    HostLoop& loop = workers_.empty() ? *home_ : *workers_[nextWorker_++ % workers_.size()];
    const QString code = ReserveCode(loop);
    return MakeTable(loop, [&] { return std::make_unique<NetTable>(loop, setup, code); });
}

NetTable& NetHost::AttachTable(Engine& engine, const TableSetup& setup, TableDriver driver) {
    const QString code = ReserveCode(*home_);
    return MakeTable(*home_, [&] {
        return std::make_unique<NetTable>(*home_, engine, setup, std::move(driver), code);
    });
}

void NetHost::OnLoopOf(const NetTable& table, const std::function<void()>& call) {
    RunOn(table.loop_, call);
}

void NetHost::StartDecision(const NetTable& table, uint64_t generation,
                            const ComputerDecision& decision) {
    ++decisionsUnderWay_;
    thinkers_->start([this, loop = &table.loop_, id = table.id_, generation, decision] {
        const Move move = think ? think(decision) : decision.Run();
        QMetaObject::invokeMethod(
            loop,
            [this, loop, id, generation, move] {
                --decisionsUnderWay_;
                if (NetTable* thought = loop->TableWithId(id)) thought->Decided(generation, move);
            },
            Qt::QueuedConnection);
    });
}

NetHost::Listed NetHost::TableWithCode(const QString& code) const {
    const std::lock_guard lock(listedMutex_);
    Listed found;
    for (const Listed& listed : listed_)
        if (listed.table != nullptr && ConstantTimeEqual(listed.code, code)) found = listed;
    return found;
}

void NetHost::CloseAll(const QString& reason) {
    std::vector<HostLoop*> loops = workers_;
    loops.push_back(home_.get());
    for (HostLoop* loop : loops) {
        if (loop->thread() == QThread::currentThread())
            loop->CloseAll(reason);
        else
            QMetaObject::invokeMethod(
                loop, [loop, reason] { loop->CloseAll(reason); }, Qt::QueuedConnection);
    }
}

void NetHost::Accept() {
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        const uint64_t arrival = ArrivalOf(*socket);
        QTcpSocket* tcp = nullptr;
        {
            const std::lock_guard lock(doorMutex_);
            if (const auto found = arrivals_.find(arrival); found != arrivals_.end()) {
                found->second.upgraded = true;
                tcp = std::exchange(found->second.tcp, nullptr);
            }
        }
        if (tcp != nullptr) {
            // It goes wherever its WebSocket goes.
            if (tcp->parent() != socket) tcp->setParent(socket);
            connect(socket, &QObject::destroyed, this, [this, arrival] { Departed(arrival); });
        }
        home_->Take(socket, arrival);
    }
}

void NetHost::SendFrame(const NetTable& table, int seat, QWebSocket* socket,
                        const QByteArray& frame) {
    ++framesSent_;
    if (onSend) onSend(table, seat, frame);
    socket->sendTextMessage(QString::fromUtf8(frame));
}

}  // namespace lumo::net
