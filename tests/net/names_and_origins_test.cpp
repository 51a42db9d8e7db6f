// Who may talk to a host, and what every guest learns of the others' names and presence.
#include <gtest/gtest.h>

#include <QTcpSocket>

#include "loopback.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

// Only a page the host itself serves, named by one of its addresses and its port, may open a
// WebSocket from a browser; a desktop guest sends no Origin at all.
TEST(Origins, OnlyTheHostsOwnPagesMayConnect) {
    const QHostAddress lan("192.168.1.5");
    const QList<QHostAddress> own = {QHostAddress(QHostAddress::LocalHost), lan,
                                     QHostAddress("fe80::1")};
    const QHostAddress any(QHostAddress::Any);
    struct Case {
        const char* origin;
        QHostAddress listening;
        bool allowed;
    };
    const Case cases[] = {
        {"", any, true},
        {"http://192.168.1.5:47036", any, true},
        {"http://192.168.1.5:47036/", any, true},
        {"http://127.0.0.1:47036", any, true},
        {"http://localhost:47036", any, true},
        {"http://[fe80::1]:47036", any, true},
        {"http://evil.example", any, false},
        {"http://evil.example:47036", any, false},
        {"null", any, false},
        {"https://192.168.1.5:47036", any, false},
        {"http://192.168.1.5:47037", any, false},
        {"http://192.168.1.5", any, false},
        {"http://192.168.1.6:47036", any, false},
        {"http://user@192.168.1.5:47036", any, false},
        {"http://192.168.1.5:47036/other", any, false},
        {"http://192.168.1.5:47036", lan, true},
        {"http://127.0.0.1:47036", lan, false},
        {"http://127.0.0.1:47036", QHostAddress(QHostAddress::LocalHost), true},
        {"http://192.168.1.5:47036", QHostAddress(QHostAddress::LocalHost), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOwnOrigin(QString::fromLatin1(c.origin), c.listening, 47036, own), c.allowed)
            << "«" << c.origin << "» listening on " << c.listening.toString().toStdString();
}

// The host's answer to a handshake, as a browser would read it.
QByteArray HandshakeAnswer(quint16 port, const QByteArray& originLine) {
    QTcpSocket tcp;
    tcp.connectToHost(QHostAddress::LocalHost, port);
    if (!WaitUntil([&] { return tcp.state() == QAbstractSocket::ConnectedState; }, 5000)) return {};
    tcp.write("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
              originLine + "\r\n");
    QByteArray answer;
    WaitUntil(
        [&] {
            answer += tcp.readAll();
            return answer.contains("\r\n\r\n") || tcp.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    return answer;
}

TEST(Origins, AStrangePageIsRefusedAndNoPageIsInvitedToRead) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    const quint16 port = net.host.Port();
    const QByteArray own = "Origin: http://127.0.0.1:" + QByteArray::number(port) + "\r\n";
    struct Case {
        QByteArray originLine;
        bool upgraded;
    };
    const Case cases[] = {
        {"", true},
        {own, true},
        {"Origin: http://evil.example\r\n", false},
        {"Origin: http://evil.example:" + QByteArray::number(port) + "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originLine.toStdString());
        const QByteArray answer = HandshakeAnswer(port, c.originLine);
        EXPECT_EQ(answer.startsWith("HTTP/1.1 101"), c.upgraded) << answer.toStdString();
        EXPECT_FALSE(answer.toLower().contains("access-control-")) << answer.toStdString();
    }
    // A guest that joins after all that is still welcome.
    NetTable& table = net.Open(2, {3}, 5);
    auto guest = net.Guest(table, "Вася");
    guest->Connect();
    EXPECT_TRUE(WaitUntil([&] { return guest->Welcomed(); }, 10000));
}

// A guest of the protocol's first version, which asks for no seat news: the types of the frames
// it is sent.
class FirstVersionGuest {
  public:
    FirstVersionGuest(quint16 port, const QString& code) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            types.push_back(QJsonDocument::fromJson(text.toUtf8())
                                .object()
                                .value("type")
                                .toString()
                                .toStdString());
        });
        QObject::connect(&socket_, &QWebSocket::connected, [this, code] {
            socket_.sendTextMessage(QString::fromUtf8(R"({"v":1,"type":"join","code":")" +
                                                      code.toUtf8() + R"(","name":"Старый"})"));
        });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    bool Welcomed() const {
        return std::find(types.begin(), types.end(), "welcome") != types.end();
    }

    std::vector<std::string> types;

  private:
    QWebSocket socket_;
};

SeatInfo InfoOf(const NetGuest& guest, int seat) {
    for (const SeatInfo& info : guest.Players())
        if (info.seat == seat) return info;
    return {};
}

// A guest who sat down first learns the name of one who comes later, and that they went; a guest
// of the first version is sent nothing it does not know.
TEST(SeatNews, EveryGuestHearsWhoCameAndWhoWent) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(4, {2, 3, 4}, 9);
    auto first = net.Guest(table, "Аня");
    first->SetHeld(true);
    first->Connect();
    ASSERT_TRUE(WaitUntil([&] { return first->Welcomed(); }, 10000));
    FirstVersionGuest old(net.host.Port(), table.Code());
    ASSERT_TRUE(WaitUntil([&] { return old.Welcomed(); }, 10000));
    auto second = net.Guest(table, "Борис");
    second->SetHeld(true);
    second->Connect();
    ASSERT_TRUE(WaitUntil([&] { return second->Welcomed(); }, 10000));

    const int late = second->Seat();
    ASSERT_TRUE(WaitUntil([&] { return InfoOf(*first, late).connected; }, 10000));
    EXPECT_EQ(InfoOf(*first, late).name, "Борис");
    EXPECT_EQ(InfoOf(*first, late).kind, SeatKind::Network);
    EXPECT_EQ(InfoOf(*second, first->Seat()).name, "Аня");

    second->Leave();
    EXPECT_TRUE(WaitUntil([&] { return !InfoOf(*first, late).connected; }, 10000));
    EXPECT_EQ(InfoOf(*first, late).name, "Борис");
    EXPECT_EQ(std::count(old.types.begin(), old.types.end(), "seats"), 0);
    EXPECT_TRUE(net.sight.Faults().empty()) << net.sight.Faults().front();
}

// The host refuses a name with an invisible mark in it, saying why, and seats nobody.
TEST(SeatNews, AJoinUnderANameWithInvisibleMarksIsRefused) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(2, {3}, 9);
    for (const QString& name : {QStringLiteral("\u202eясаВ"), QStringLiteral("Ва\u200bся")}) {
        auto guest = net.Guest(table, name);
        guest->Connect();
        ASSERT_TRUE(WaitUntil([&] { return !guest->LastRefusal().reason.isEmpty(); }, 10000));
        EXPECT_EQ(guest->LastRefusal().reason, "bad_name");
        EXPECT_FALSE(guest->LastRefusal().text.isEmpty());
        EXPECT_FALSE(guest->Welcomed());
    }
    EXPECT_FALSE(table.Connected(3));
}

}  // namespace
}  // namespace lumo::net
