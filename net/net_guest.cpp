#include "net/net_guest.h"

#include <QUrl>
#include <QWebSocket>

#include "ai/computer_player.h"
#include "ai/easy_player.h"
#include "ai/strong_player.h"
#include "ai/suit_choice.h"
#include "model/legality.h"
#include "model/rules.h"
#include "net/net_host.h"
#include "net/net_log.h"
#include "net/seat_view.h"

namespace lumo::net {

namespace {

// Laying and drawing again can go round in circles (aces, and sixes or eights that oblige another
// move, with a stock refilled from the pile). A seat that has made this many moves in one turn
// draws and passes rather than lay again, which ends its turn.
constexpr long long kMovesBeforeGivingUp = 60;

}  // namespace

NetGuest::NetGuest(GuestSetup setup, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)),
      token_(setup_.token),
      random_(setup_.seed ? GeneratorSource(*setup_.seed) : GeneratorSource()) {
    socket_->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket_->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    moveTimer_.setSingleShot(true);
    connect(&moveTimer_, &QTimer::timeout, this, &NetGuest::PlayOwnMove);
    connect(socket_, &QWebSocket::connected, this, &NetGuest::LinkOpened);
    connect(socket_, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { FrameArrived(text.toUtf8()); });
    connect(socket_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) {
        fault_ = QStringLiteral("хост прислал двоичное сообщение");
        socket_->close();
    });
    connect(socket_, &QWebSocket::disconnected, this, &NetGuest::Ended);
    linkTimer_.setSingleShot(true);
    connect(&linkTimer_, &QTimer::timeout, this,
            [this] { HostSilent(connected_ ? Silence::Welcome : Silence::Handshake); });
    connect(&pingTimer_, &QTimer::timeout, this, [this] {
        if (heard_.hasExpired(setup_.link.silenceLimitMs))
            HostSilent(Silence::Pings);
        else
            socket_->ping();
    });
    connect(socket_, &QWebSocket::pong, this, [this] { heard_.restart(); });
}

NetGuest::~NetGuest() = default;

void NetGuest::Connect() {
    silence_ = Silence::None;
    attempting_ = true;
    linkTimer_.start(setup_.link.handshakeLimitMs);
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(setup_.host);
    url.setPort(setup_.port);
    qCInfo(GuestLog, "connecting to %s port %u%s", qUtf8Printable(setup_.host), setup_.port,
           setup_.token.isEmpty() ? "" : " to take a seat back");
    socket_->open(url);
    SendAtOnce(*socket_);
}

void NetGuest::Leave() {
    moveTimer_.stop();
    socket_->close();
}

void NetGuest::Return() {
    setup_.token = token_;
    Connect();
}

void NetGuest::SetHeld(bool held) {
    held_ = held;
    if (!held_) ConsiderMoving();
}

void NetGuest::SendRaw(const QByteArray& frame) {
    socket_->sendTextMessage(QString::fromUtf8(frame));
}

void NetGuest::SendMove(const Move& move) {
    if (setup_.watch) return;  // the host would only refuse it
    movedAtStep_ = view_.step;
    ++movesSent_;
    SendRaw(Encode(MoveMessage{move, view_.step}));
    emit MoveSent();
}

void NetGuest::LinkOpened() {
    connected_ = true;
    qCInfo(GuestLog) << "connected; asking for a seat";
    linkTimer_.start(setup_.link.welcomeLimitMs);
    heard_.start();
    pingTimer_.start(setup_.link.pingIntervalMs);
    SendAtOnce(*socket_);
    JoinMessage join{setup_.code, setup_.name, setup_.token, true};
    join.watch = setup_.watch;
    if (join.watch) join.token.clear();  // a watcher holds no seat to come back to
    SendRaw(Encode(join));
    emit Opened();
}

// A host that accepts and never answers, or a link gone without a FIN, would keep the guest
// waiting for ever: the connection is cut, and ends as a dropped one does.
void NetGuest::HostSilent(Silence silence) {
    silence_ = silence;
    qCInfo(GuestLog) << "the host was silent too long"
                     << (silence == Silence::Handshake ? "to connect"
                         : silence == Silence::Welcome ? "to give a seat"
                                                       : "to answer pings");
    socket_->abort();
    Ended();  // a connection still being made ends without a word from the socket
}

void NetGuest::Ended() {
    if (!attempting_) return;
    attempting_ = false;
    QString how = socket_->error() == QAbstractSocket::UnknownSocketError
                      ? QStringLiteral("closed with code %1").arg(socket_->closeCode())
                      : socket_->errorString();
    if (!byeReason_.isEmpty()) how += " (host: " + Loggable(byeReason_) + ")";
    qCInfo(GuestLog).noquote() << "connection ended:" << how;
    connected_ = false;
    moveTimer_.stop();
    linkTimer_.stop();
    pingTimer_.stop();
    emit Closed();
}

void NetGuest::FrameArrived(const QByteArray& frame) {
    ++framesReceived_;
    const ReadResult<HostMessage> read = ReadHostMessage(frame);
    if (!read.ok()) {
        qCInfo(GuestLog).noquote() << "the host sent a bad message:" << read.refusal.reason;
        fault_ = read.refusal.text;
        socket_->close(QWebSocketProtocol::CloseCodeProtocolError, read.refusal.reason);
        return;
    }
    Handle(*read.message);
}

void NetGuest::Handle(const HostMessage& message) {
    if (const auto* welcome = std::get_if<WelcomeMessage>(&message)) {
        linkTimer_.stop();
        if (setup_.watch != (welcome->seat == 0)) {
            fault_ = setup_.watch ? QStringLiteral("хозяин посадил зрителя за стол")
                                  : QStringLiteral("хозяин не дал места");
            socket_->close();
            return;
        }
        welcomed_ = true;
        seat_ = welcome->seat;
        token_ = welcome->token;
        players_ = welcome->players;
        qCInfo(GuestLog) << "seated at seat" << seat_;
        movedAtStep_ = -1;
        emit Welcome();
    } else if (const auto* view = std::get_if<SeatView>(&message)) {
        if (!welcomed_ || view->seat != seat_) {
            fault_ = QStringLiteral("вид стола не для нашего места");
            socket_->close();
            return;
        }
        if (view->currentPlayer != seat_) movesThisTurn_ = 0;
        view_ = *view;
        hasView_ = true;
        emit ViewChanged();
        ConsiderMoving();
    } else if (const auto* history = std::get_if<HistoryMessage>(&message)) {
        if (history->from > static_cast<int>(history_.size())) {
            fault_ = QStringLiteral("в истории счёта пропуск");
            socket_->close();
            return;
        }
        history_.resize(static_cast<size_t>(history->from));
        history_.insert(history_.end(), history->rows.begin(), history->rows.end());
    } else if (const auto* event = std::get_if<EventMessage>(&message)) {
        emit EventArrived(event->event);
    } else if (const auto* refusal = std::get_if<RefusedMessage>(&message)) {
        lastRefusal_ = *refusal;
        qCInfo(GuestLog).noquote() << "the host refused:" << Loggable(refusal->reason);
        emit Refused(*refusal);
        // A move the host finds illegal was chosen on a table that differs from the host's in
        // something the view did not show: the seat draws or passes instead, which the host
        // always takes from the seat to move.
        if (refusal->reason == QLatin1String("illegal_move") && movedAtStep_ == view_.step) {
            movesThisTurn_ = kMovesBeforeGivingUp + 1;
            movedAtStep_ = -1;
            ConsiderMoving();
        }
    } else if (const auto* seats = std::get_if<SeatsMessage>(&message)) {
        players_ = seats->players;
        emit SeatsChanged();
    } else if (const auto* bye = std::get_if<ByeMessage>(&message)) {
        byeReason_ = bye->reason;
        moveTimer_.stop();
    }
}

// The seat moves once for each step of the table that leaves the turn with it.
void NetGuest::ConsiderMoving() {
    if (!setup_.autoPlay || setup_.watch || held_ || !connected_ || !hasView_) return;
    if (!IsRoundRunning(view_.phase) || view_.currentPlayer != seat_) return;
    if (movedAtStep_ == view_.step || moveTimer_.isActive()) return;
    moveTimer_.start(setup_.pauseMs);
}

void NetGuest::PlayOwnMove() {
    if (held_ || !connected_ || !IsRoundRunning(view_.phase) || view_.currentPlayer != seat_ ||
        movedAtStep_ == view_.step)
        return;
    ++movesThisTurn_;
    SendMove(ChooseMove(view_));
}

Move NetGuest::ChooseMove(const SeatView& view) {
    const uint64_t seed = (static_cast<uint64_t>(random_.StartPosition()) << 32) ^
                          static_cast<uint64_t>(view.step) * 0x9E3779B97F4A7C15ull;
    const GameState table = TableFromView(view, history_, seed);
    const MoveList moves = LegalMoves(table, seat_);
    if (movesThisTurn_ > kMovesBeforeGivingUp && (moves.draw || moves.pass))
        return moves.draw ? Move::Draw() : Move::Pass();
    Move move;
    if (moves.AnyCard() && setup_.level == ComputerLevel::Strong)
        move = ChooseStrongMove(table, seat_, seed);
    else if (setup_.level == ComputerLevel::Easy)
        move = ChooseEasyMove(search_, table, seat_, moves, random_);
    else
        move = ChooseClassicMove(search_, table, seat_, moves, random_);
    if (move.kind == Move::Kind::Lay && IsJack(move.card)) {
        // The suit goes with the jack: worked out on the table as it will be once it lies.
        GameState after = table;
        if (ApplySilently(after, move, random_) && after.phase == Phase::OrderSuit) {
            move.suit = setup_.level == ComputerLevel::Strong
                            ? ChooseStrongSuit(after, seat_, seed ^ 0x5851F42D4C957F2Dull)
                            : ChooseSuit(after.Hands[seat_], random_);
            if (setup_.level == ComputerLevel::Easy) move.suit = ChooseEasySuit(move.suit, random_);
        }
    }
    return move;
}

}  // namespace lumo::net
