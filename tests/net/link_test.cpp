// Links that go silent and strangers that crowd the host, over the loopback with short limits: a
// host that never answers ends a join within its limit, a guest that stops answering is dropped
// and the others play on, one address cannot fill the host's cap, a guest coming back finds room
// above it, and a host out of descriptors rests instead of spinning.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "loopback.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

QByteArray FrameHeader(bool masked, qsizetype length) {
    QByteArray header(1, static_cast<char>(0x81));  // one whole text message
    const char mask = masked ? static_cast<char>(0x80) : 0;
    if (length < 126) {
        header += static_cast<char>(mask | static_cast<char>(length));
    } else {
        header += static_cast<char>(mask | 126);
        header += static_cast<char>(length >> 8);
        header += static_cast<char>(length & 0xFF);
    }
    return header;
}

// A guest of the test's own making: it opens the WebSocket and asks for a seat by hand, then
// never answers again, as a peer whose link died without a FIN.
class MuteGuest {
  public:
    MuteGuest(quint16 port, const QString& code) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        socket_.write(
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n");
        QByteArray answer;
        upgraded = WaitUntil([&] {
            answer += socket_.readAll();
            return answer.contains("\r\n\r\n");
        });
        upgraded = upgraded && answer.startsWith("HTTP/1.1 101");
        const QByteArray join = Encode(JoinMessage{code, QStringLiteral("Немой"), {}});
        const char key[4] = {0x11, 0x22, 0x33, 0x44};
        QByteArray frame = FrameHeader(true, join.size()) + QByteArray(key, 4);
        for (qsizetype i = 0; i < join.size(); ++i)
            frame += static_cast<char>(join[i] ^ key[i % 4]);
        socket_.write(frame);
    }
    bool upgraded = false;

  private:
    QTcpSocket socket_;
};

// A host of the test's own making that keeps silent at one stage of the join.
class SilentHost {
  public:
    explicit SilentHost(NetGuest::Silence from) : from_(from) {
        listening = server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* peer = server_.nextPendingConnection()) {
                ++connections;
                if (from_ != NetGuest::Silence::Handshake)
                    QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { Read(*peer); });
            }
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    bool listening = false;
    int connections = 0;

  private:
    // Opens the WebSocket once the request is in, and after that reads nothing, so answers no
    // ping; with the welcome too when it is the pings it keeps silent about.
    void Read(QTcpSocket& peer) {
        request_ += peer.readAll();
        if (!request_.contains("\r\n\r\n")) return;
        QObject::disconnect(&peer, &QTcpSocket::readyRead, nullptr, nullptr);
        const qsizetype at = request_.indexOf("Sec-WebSocket-Key: ") + 19;
        const QByteArray key = request_.mid(at, request_.indexOf("\r\n", at) - at);
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                     QCryptographicHash::Sha1)
                .toBase64();
        peer.write(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
            accept + "\r\n\r\n");
        if (from_ != NetGuest::Silence::Pings) return;
        const QByteArray welcome =
            Encode(WelcomeMessage{1,
                                  QString(kTokenChars, QLatin1Char('a')),
                                  2,
                                  {{1, SeatKind::Network, QStringLiteral("Гость"), true},
                                   {3, SeatKind::Computer, QStringLiteral("Лумик"), false}}});
        peer.write(FrameHeader(false, welcome.size()) + welcome);
    }

    NetGuest::Silence from_;
    QTcpServer server_;
    QByteArray request_;
};

LinkTimes ShortLink() {
    return LinkTimes{300, 300, 100, 500};
}

TEST(Link, AGuestGivesUpOnAHostThatKeepsSilent) {
    for (const NetGuest::Silence silence :
         {NetGuest::Silence::Handshake, NetGuest::Silence::Welcome, NetGuest::Silence::Pings}) {
        SilentHost host(silence);
        ASSERT_TRUE(host.listening);
        GuestSetup setup;
        setup.port = host.Port();
        setup.code = QStringLiteral("ABCDEFGH");
        setup.name = QStringLiteral("Гость");
        setup.link = ShortLink();
        NetGuest guest(setup);
        bool closed = false;
        QObject::connect(&guest, &NetGuest::Closed, [&] { closed = true; });
        guest.Connect();
        ASSERT_TRUE(WaitUntil([&] { return closed; }, 10000)) << static_cast<int>(silence);
        EXPECT_EQ(guest.SilentHost(), silence);
        EXPECT_EQ(guest.Welcomed(), silence == NetGuest::Silence::Pings);
        EXPECT_EQ(host.connections, 1);
    }
}

// `lumo-cli join` says what it does, and fails with the reason when the host never answers.
TEST(Link, JoinFailsWithinItsLimitWhenTheHostAcceptsAndSaysNothing) {
    SilentHost host(NetGuest::Silence::Handshake);
    ASSERT_TRUE(host.listening);
    QProcess join;
    join.start(LUMO_CLI_PATH,
               {"join", "--port", QString::number(host.Port()), "--code", "ABCDEFGH"});
    ASSERT_TRUE(join.waitForStarted(10000));
    ASSERT_TRUE(
        WaitUntil([&] { return join.state() == QProcess::NotRunning; }, kHandshakeLimitMs + 10000));
    EXPECT_EQ(join.exitCode(), 2);
    const QString port = QString::number(host.Port());
    EXPECT_EQ(
        QString::fromUtf8(join.readAllStandardError()).trimmed(),
        QStringLiteral("lumo-cli: хост 127.0.0.1:%1 не ответил на подключение за 10 с").arg(port));
    EXPECT_TRUE(QString::fromUtf8(join.readAllStandardOutput())
                    .contains(QStringLiteral("подключаюсь к 127.0.0.1:%1…").arg(port)));
    EXPECT_EQ(host.connections, 1);
}

// The mute guest's seat waits for its move; once it has answered no ping for the limit it is
// dropped, the computer plays the seat and the other guest's game goes on to its end.
TEST(Link, AGuestThatStopsAnsweringIsDroppedAndTheOthersPlayOn) {
    HostLimits limits{1000, 10000};
    limits.pingIntervalMs = 100;
    limits.silenceLimitMs = 500;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {1, 2}, 21);
    MuteGuest mute(net.host.Port(), table.Code());
    ASSERT_TRUE(mute.upgraded);
    int muteSeat = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (int seat : {1, 2})
            if (table.Connected(seat)) muteSeat = seat;
        return muteSeat != 0;
    }));
    auto other = net.Guest(table, "Говорит");
    other->Connect();
    ASSERT_TRUE(
        WaitUntil([&] { return other->GameOver() && other->View().step == table.Step(); }, 120000));
    EXPECT_FALSE(table.Connected(muteSeat));
    EXPECT_EQ(table.State().PlayerKind[muteSeat], 1);
    EXPECT_EQ(net.host.ConnectionsGoneSilent(), 1);
    EXPECT_TRUE(other->Connected());
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

// Silent connections from `address`, each opened from it.
std::vector<std::unique_ptr<QTcpSocket>> Crowd(const char* address, int count, quint16 port) {
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < count; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->bind(QHostAddress(QString::fromLatin1(address)));
        crowd.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    return crowd;
}

// On the loopback 127.0.0.2 and 127.0.0.3 are addresses of their own, as two strangers' are.
TEST(Link, OneAddressCannotFillTheCapAndAFriendStillJoins) {
    HostLimits limits{1000, 30000};
    limits.maxConnections = 8;
    limits.unseatedPerAddress = 3;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    auto stranger = Crowd("127.0.0.2", 40, net.host.Port());
    ASSERT_TRUE(WaitUntil([&] { return net.host.ConnectionsTurnedAway() == 37; }));
    auto another = Crowd("127.0.0.3", 5, net.host.Port());
    ASSERT_TRUE(WaitUntil([&] { return net.host.ConnectionsTurnedAway() == 39; }));
    EXPECT_EQ(net.host.OpenConnections(), 6);

    NetTable& table = net.Open(3, {2, 3}, 5);
    std::vector<std::unique_ptr<NetGuest>> friends;
    for (const char* name : {"Аня", "Боря"}) {
        friends.push_back(net.Guest(table, QString::fromUtf8(name)));
        friends.back()->SetHeld(true);
        friends.back()->Connect();
    }
    ASSERT_TRUE(WaitUntil([&] { return friends[0]->HasView() && friends[1]->HasView(); }));
    EXPECT_EQ(net.host.OpenConnections(), 8);
    EXPECT_EQ(net.host.ConnectionsTurnedAway(), 39);
}

// At the cap, a guest coming back with its seat's key still gets in; a newcomer in that room is
// told the host has none.
TEST(Link, AGuestComingBackFindsRoomAboveTheCap) {
    HostLimits limits{1000, 30000};
    limits.maxConnections = 4;
    limits.unseatedPerAddress = 2;
    limits.returnReserve = 2;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {1, 2}, 9);
    auto leaver = net.Guest(table, "Вернётся");
    leaver->SetHeld(true);
    leaver->Connect();
    ASSERT_TRUE(WaitUntil([&] { return leaver->HasView(); }));
    const int seat = leaver->Seat();
    leaver->Leave();
    ASSERT_TRUE(
        WaitUntil([&] { return !table.Connected(seat) && net.host.OpenConnections() == 0; }));
    auto first = Crowd("127.0.0.2", 2, net.host.Port());
    auto second = Crowd("127.0.0.3", 2, net.host.Port());
    ASSERT_TRUE(WaitUntil([&] { return net.host.OpenConnections() == 4; }));

    leaver->Return();
    ASSERT_TRUE(WaitUntil([&] { return table.Connected(seat) && leaver->HasView(); }));
    auto newcomer = net.Guest(table, "Новый");
    newcomer->Connect();
    ASSERT_TRUE(WaitUntil([&] { return !newcomer->LastRefusal().reason.isEmpty(); }));
    EXPECT_EQ(newcomer->LastRefusal().reason.toStdString(), "host_busy");
    EXPECT_FALSE(newcomer->Welcomed());
    EXPECT_EQ(leaver->Seat(), seat);
}

// The CPU time `pid` has used, in clock ticks.
long long CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// `lumo-cli serve` under a hard limit of 48 descriptors says so, and with them used up by
// strangers it rests from accepting instead of retrying at once; once they have gone a guest
// joins as ever.
TEST(Link, AServerOutOfDescriptorsRestsAndThenAcceptsAgain) {
    QProcess serve;
    serve.setChildProcessModifier([] {
        const rlimit low{48, 48};
        setrlimit(RLIMIT_NOFILE, &low);
    });
    serve.start(LUMO_CLI_PATH, {"serve", "--address", "127.0.0.1", "--port", "0", "--players", "2",
                                "--seed", "4"});
    ASSERT_TRUE(serve.waitForStarted(10000));
    QString served;
    while (!served.contains(QStringLiteral("код: ")) && serve.waitForReadyRead(10000))
        served += QString::fromUtf8(serve.readAllStandardOutput());
    const qsizetype portAt = served.indexOf(QStringLiteral("порт: ")) + 6;
    const quint16 port =
        static_cast<quint16>(served.mid(portAt, served.indexOf('\n', portAt) - portAt).toUInt());
    const qsizetype codeAt = served.indexOf(QStringLiteral("код: ")) + 5;
    const QString code = served.mid(codeAt, 8);
    ASSERT_NE(port, 0) << served.toStdString();
    EXPECT_TRUE(QString::fromUtf8(serve.readAllStandardError())
                    .contains(QStringLiteral("система даёт открыть только 48")));

    // One stranger per address, more than the descriptors left.
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < 60; ++i) {
        auto more = Crowd(qPrintable(QStringLiteral("127.0.1.%1").arg(i + 2)), 1, port);
        crowd.push_back(std::move(more.front()));
    }
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(crowd.begin(), crowd.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    }));
    WaitUntil([] { return false; }, 300);
    const long long before = CpuTicks(serve.processId());
    WaitUntil([] { return false; }, 2000);
    const long long spent = CpuTicks(serve.processId()) - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(spent, 50) << "ticks of CPU in 2 s while out of descriptors";

    crowd.clear();
    GuestSetup setup;
    setup.port = port;
    setup.code = code;
    setup.name = QStringLiteral("Гость");
    setup.pauseMs = 10;
    NetGuest guest(setup);
    guest.Connect();
    EXPECT_TRUE(WaitUntil([&] { return guest.GameOver(); }, 60000))
        << guest.LastRefusal().reason.toStdString();
    ASSERT_TRUE(serve.waitForFinished(30000));
    EXPECT_EQ(serve.exitCode(), 0);
}

}  // namespace
}  // namespace lumo::net
