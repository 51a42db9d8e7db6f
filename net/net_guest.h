// A guest at a table hosted elsewhere: it joins with the table's code, keeps its seat's view of
// the table up to date from the host's messages, and (without a window) plays its seat with a
// computer player that knows only what the seat sees.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

#include "ai/chain_search.h"
#include "model/computer_level.h"
#include "model/random_source.h"
#include "net/link_limits.h"
#include "net/protocol.h"

class QWebSocket;

namespace lumo::net {

struct GuestSetup {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;
    QString code;
    QString name;
    QString token;  // to come back to a seat held before
    // Only watching: welcomed at no seat, shown what every seat sees, and it never moves.
    bool watch = false;
    // Playing the seat by itself: the level, and the pause before each of its moves.
    bool autoPlay = true;
    ComputerLevel level = ComputerLevel::Classic;
    int pauseMs = 100;
    std::optional<uint64_t> seed;  // none: the system's random source
    LinkTimes link;
};

class NetGuest : public QObject {
    Q_OBJECT

  public:
    // What the host kept silent about, when it did so too long and the connection was cut.
    enum class Silence { None, Handshake, Welcome, Pings };

    explicit NetGuest(GuestSetup setup, QObject* parent = nullptr);
    ~NetGuest() override;

    void Connect();
    // Leaves the table: the connection closes, and the host's computer takes the seat.
    void Leave();
    // Connects again with the seat's token, to take the seat back.
    void Return();

    // While held, the guest plays no move (the tests stop it between two moves).
    void SetHeld(bool held);
    void SetPause(int ms) { setup_.pauseMs = ms; }
    // Sends a frame as it is, for the tests of what the host does with bad ones.
    void SendRaw(const QByteArray& frame);
    void SendMove(const Move& move);

    int Seat() const { return seat_; }
    const QString& Token() const { return token_; }
    bool Welcomed() const { return welcomed_; }
    bool Watching() const { return setup_.watch; }
    bool Connected() const { return connected_; }
    bool HasView() const { return hasView_; }
    const SeatView& View() const { return view_; }
    const std::vector<ScoreRow>& History() const { return history_; }
    const std::vector<SeatInfo>& Players() const { return players_; }
    bool GameOver() const { return view_.phase == Phase::GameOver; }
    // The last refusal from the host, and the reason of its "bye" (empty without one).
    const RefusedMessage& LastRefusal() const { return lastRefusal_; }
    const QString& ByeReason() const { return byeReason_; }
    // What went wrong with the host's messages (a host that breaks the protocol is left).
    const QString& Fault() const { return fault_; }
    // Why the last connection was cut for the host's silence (None when it was not).
    Silence SilentHost() const { return silence_; }
    const LinkTimes& Link() const { return setup_.link; }
    long long MovesSent() const { return movesSent_; }
    long long FramesReceived() const { return framesReceived_; }

  signals:
    void Opened();  // the WebSocket is open, and the join on its way
    void Welcome();
    // A seat's name or presence changed (Players() has the seats as they are now).
    void SeatsChanged();
    void ViewChanged();
    void EventArrived(const lumo::Event& event);
    void Refused(const lumo::net::RefusedMessage& refusal);
    void MoveSent();
    void Closed();

  private:
    void LinkOpened();
    void HostSilent(Silence silence);
    void Ended();
    void FrameArrived(const QByteArray& frame);
    void Handle(const HostMessage& message);
    void ConsiderMoving();
    void PlayOwnMove();
    Move ChooseMove(const SeatView& view);

    GuestSetup setup_;
    QWebSocket* socket_;
    QTimer moveTimer_;
    QTimer linkTimer_;  // the handshake, then the welcome
    QTimer pingTimer_;
    QElapsedTimer heard_;  // since the host's last pong
    Silence silence_ = Silence::None;
    bool attempting_ = false;  // a connection was opened and has not ended yet
    bool connected_ = false;
    bool held_ = false;
    bool welcomed_ = false;
    bool hasView_ = false;
    int seat_ = 0;  // 0 while watching
    QString token_;
    std::vector<SeatInfo> players_;
    SeatView view_;
    std::vector<ScoreRow> history_;
    long long movedAtStep_ = -1;
    long long movesThisTurn_ = 0;
    RefusedMessage lastRefusal_;
    QString byeReason_;
    QString fault_;
    long long movesSent_ = 0;
    long long framesReceived_ = 0;
    ChainSearch search_;
    GeneratorSource random_;
};

}  // namespace lumo::net
