// Watchers: anyone with the code may watch instead of taking a seat, sees only what every seat
// sees, the scores and the seats, cannot move, and the host takes only so many of them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <vector>

#include "loopback.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

// A bare connection that asks to watch and keeps every frame it is sent.
struct Watcher {
    // The handlers are connected before the socket opens, so no frame and no early close is
    // missed. They write into this object's own fields.
    explicit Watcher(quint16 port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            frames.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        // Stays false when the wait ends without a connection; the test asserts it before any join
        // is sent.
        opened = WaitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Only sends. The welcome, the first view or a refusal comes later as a frame, so a caller has
    // to wait for it.
    void Join(const QString& code) {
        JoinMessage join{code, QStringLiteral("Зритель"), QString()};
        join.watch = true;
        socket.sendTextMessage(QString::fromUtf8(Encode(GuestMessage{join})));
    }
    // Copies in order of arrival: at(0) is the first frame of that type, back() the latest. A
    // frame without a type reads as an empty string and matches no named type.
    std::vector<QJsonObject> OfType(const char* type) const {
        std::vector<QJsonObject> found;
        for (const QJsonObject& o : frames)
            if (o.value("type").toString() == QLatin1String(type)) found.push_back(o);
        return found;
    }
    // Looks through all refusals so far, not just the last one, so once true for a reason it stays
    // true.
    bool Refused(const char* reason) const {
        for (const QJsonObject& o : OfType("refused"))
            if (o.value("reason").toString() == QLatin1String(reason)) return true;
        return false;
    }

    QWebSocket socket;
    std::vector<QJsonObject> frames;
    bool opened = false;
    bool closed = false;
};

TEST(Watchers, AWatcherSeesWhatEverySeatSeesAndCannotMove) {
    HostLimits limits{1000, 10000};
    // Three connections will ask to watch, one more than this allows.
    limits.watchersPerTable = 2;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {2}, 7);
    auto guest = net.Guest(table, "Гость");
    // The guest is held until the refused move has been checked: the step is compared before and
    // after it, and a game running on meanwhile would change it.
    guest->SetHeld(true);
    guest->Connect();
    ASSERT_TRUE(WaitUntil([&] { return guest->HasView() && guest->View().step == table.Step(); }));

    Watcher first(net.host.Port()), second(net.host.Port()), third(net.host.Port());
    ASSERT_TRUE(first.opened && second.opened && third.opened);
    // They join one at a time, each waiting for the view of the one before. Sent together, the
    // joins could arrive in another order, and the one turned away need not be the third.
    first.Join(table.Code());
    ASSERT_TRUE(WaitUntil([&] { return !first.OfType("view").empty(); }));
    second.Join(table.Code());
    ASSERT_TRUE(WaitUntil([&] { return !second.OfType("view").empty(); }));
    third.Join(table.Code());
    // The close comes after all that was sent before it, so the refusal can be looked up without
    // another wait.
    ASSERT_TRUE(WaitUntil([&] { return third.closed; }));
    EXPECT_TRUE(third.Refused("watchers_full"));
    EXPECT_EQ(table.Watchers(), 2);

    // Seats count from 1, so 0 stands for no seat; the watcher gets no token either.
    const QJsonObject welcome = first.OfType("welcome").at(0);
    EXPECT_EQ(welcome.value("seat").toInt(), 0);
    EXPECT_FALSE(welcome.contains("token"));
    EXPECT_EQ(welcome.value("players").toArray().size(), 3);

    // A watcher's move is refused, and nothing at the table changes.
    const long long step = table.Step();
    // The move names the table's current step, so being out of date cannot be why it is refused.
    first.socket.sendTextMessage(
        QString::fromUtf8(Encode(GuestMessage{MoveMessage{Move::Draw(), step}})));
    ASSERT_TRUE(WaitUntil([&] { return first.Refused("watching"); }));
    EXPECT_FALSE(first.closed);
    EXPECT_EQ(table.Step(), step);

    // The second watcher goes; the first watches the game to its end.
    second.socket.close();
    ASSERT_TRUE(WaitUntil([&] { return table.Watchers() == 1; }));
    guest->SetHeld(false);
    ASSERT_TRUE(WaitUntil([&] { return table.Finished(); }, 120000));
    // The table may finish before its last frames reach the watcher. The checks below need the
    // final view, so wait until the newest one carries the table's step.
    ASSERT_TRUE(WaitUntil([&] {
        const auto views = first.OfType("view");
        return !views.empty() && views.back().value("step").toInteger() == table.Step();
    }));
    int closedViews = 0;
    for (const QJsonObject& view : first.OfType("view")) {
        EXPECT_EQ(view.value("seat").toInt(), 0);
        const QString phase = view.value("phase").toString();
        // Hands are shown to everyone at the end of a round, so only views from before that must
        // be without cards.
        if (phase == "round_over" || phase == "game_over") continue;
        ++closedViews;
        for (const QJsonValue& hand : view.value("hands").toArray())
            EXPECT_FALSE(hand.toObject().contains("cards")) << QJsonDocument(view).toJson().data();
    }
    // Without this the loop above would pass just as well had no view of a running round arrived.
    EXPECT_GT(closedViews, 10);
    for (const QJsonObject& event : first.OfType("event")) {
        const QString kind = event.value("event").toString();
        // toInt() gives 0 for a missing field too, so a hidden card passes whether it is sent as 0
        // or left out.
        if (kind == "card_dealt" || kind == "card_drawn") {
            EXPECT_EQ(event.value("card").toInt(), 0);
        }
    }
    bool over = false;
    for (const QJsonObject& event : first.OfType("event"))
        over = over || event.value("event").toString() == "game_over";
    EXPECT_TRUE(over);
    // The array counts from 0 and seats from 1: seat 1 has its score at index 0.
    const QJsonArray scores = first.OfType("view").back().value("scores").toArray();
    for (int seat = 1; seat <= kSeats; ++seat)
        EXPECT_EQ(scores.at(seat - 1).toInt(), table.State().Scores[seat]);
    EXPECT_FALSE(first.OfType("history").empty());
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumo::net
