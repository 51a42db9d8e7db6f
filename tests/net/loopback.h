// A host and its guests on the loopback, in one process, for the tests of play across machines.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "net/net_guest.h"
#include "net/net_host.h"
#include "net/seat_view.h"

namespace lumo::net::testing {

// Runs the event loop until `done` or `ms` have passed; whether `done` came true. The events
// the loop still handles after it was told to quit may change the answer again: what counts is
// that it came true.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    bool came = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!came && done()) {
            came = true;
            loop.quit();
        }
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
    return came || done();
}

// Checks every frame the host sends a guest for a card its seat may not see: a view may hold no
// card outside the seat's own hand, the open hands and the pile as they are on the host's table
// now, and gives no cards of a closed hand but its own; an event of a card dealt or drawn into
// another seat's closed hand carries no card.
class SightCheck {
  public:
    explicit SightCheck(NetHost& host) {
        host.onSend = [this](const NetTable& table, int seat, const QByteArray& frame) {
            Check(table, seat, frame);
        };
    }
    const std::vector<std::string>& Faults() const { return faults_; }
    long long FramesChecked() const { return frames_; }

  private:
    void Check(const NetTable& table, int seat, const QByteArray& frame) {
        ++frames_;
        const GameState& s = table.State();
        // A hand a guest may see lies open, and is no person's at the host's own screen; at a
        // round's end every hand is shown.
        auto open = [&](int other) {
            return (s.HandOpen(other) && table.KindOf(other) != SeatKind::Host) ||
                   s.phase == Phase::RoundOver || s.phase == Phase::GameOver;
        };
        const QJsonObject o = QJsonDocument::fromJson(frame).object();
        const QString type = o.value("type").toString();
        auto fault = [&](const std::string& what) {
            faults_.push_back("место " + std::to_string(seat) + ": " + what + ": " +
                              frame.toStdString());
        };
        if (type == "view") {
            std::array<bool, kCardCount + 1> visible{};
            for (int i = 0; i < s.PileCount; ++i)
                visible[s.Pile[i]] = true;
            for (int other = 1; other <= kSeats; ++other)
                if (other == seat || open(other))
                    for (int card : s.Hands[other])
                        visible[card] = true;
            auto look = [&](const QJsonArray& cards) {
                for (const QJsonValue& value : cards) {
                    const int card = value.toInt();
                    if (card != 0 && !visible[card])
                        fault("карта " + std::to_string(card) + " не видна с места");
                }
            };
            look(o.value("pile").toArray());
            for (const QJsonValue& hand : o.value("hands").toArray()) {
                const int other = hand.toObject().value("seat").toInt();
                if (other != seat && !open(other) && hand.toObject().contains("cards"))
                    fault("карты закрытой руки");
                look(hand.toObject().value("cards").toArray());
            }
        } else if (type == "event") {
            const QString kind = o.value("event").toString();
            const int other = o.value("seat").toInt();
            if ((kind == "card_dealt" || kind == "card_drawn") && other != seat && other >= 1 &&
                other <= kSeats && !open(other) && o.value("card").toInt() != 0)
                fault("карта в закрытую руку");
        } else if (type != "welcome" && type != "history" && type != "refused" && type != "bye" &&
                   type != "seats") {
            fault("неизвестное сообщение");
        }
    }

    std::vector<std::string> faults_;
    long long frames_ = 0;
};

// A bare connection to the host that sends whatever it is given and keeps what comes back.
class RawClient {
  public:
    explicit RawClient(quint16 port) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const ReadResult<HostMessage> read = ReadHostMessage(text.toUtf8());
            if (read.ok())
                if (const auto* refused = std::get_if<RefusedMessage>(&*read.message))
                    refusals.push_back(refused->reason.toStdString());
        });
        QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed = true; });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        opened = WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray& frame) { socket_.sendTextMessage(QString::fromUtf8(frame)); }

    bool opened = false;
    bool closed = false;
    std::vector<std::string> refusals;

  private:
    QWebSocket socket_;
};

struct Loopback {
    explicit Loopback(HostLimits limits = {1000, 10000}) : host(nullptr, limits), sight(host) {
        listening = host.Listen(QHostAddress::LocalHost, 0);
    }

    NetTable& Open(int players, const std::vector<int>& network, uint64_t seed,
                   bool openHands = false, const SeatLevels& levels = kClassicSeats) {
        TableSetup setup;
        setup.playerCount = players;
        setup.seed = seed;
        setup.openHands = openHands;
        setup.levels = levels;
        for (int seat : network)
            setup.kinds[seat] = SeatKind::Network;
        return host.OpenTable(setup);
    }

    std::unique_ptr<NetGuest> Guest(const NetTable& table, const QString& name,
                                    ComputerLevel level = ComputerLevel::Classic,
                                    uint64_t seed = 1) {
        GuestSetup setup;
        setup.port = host.Port();
        setup.code = table.Code();
        setup.name = name;
        setup.level = level;
        setup.pauseMs = 0;
        setup.seed = seed;
        return std::make_unique<NetGuest>(setup);
    }

    NetHost host;
    SightCheck sight;
    bool listening = false;
};

}  // namespace lumo::net::testing
