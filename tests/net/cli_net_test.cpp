// lumo-cli serve and join as a person runs them: separate processes on the loopback.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QWebSocket>
#include <QWebSocketServer>
#include <array>

#include "net/loopback.h"

namespace {

// The lines of `text` that start with `prefix`.
QStringList LinesStarting(const QString& text, const QString& prefix) {
    // Lines come back whole, prefix included; callers cut it off by its length in characters.
    QStringList found;
    for (const QString& line : text.split('\n'))
        if (line.startsWith(prefix)) found << line;
    return found;
}

// A table served on the loopback: what serve printed up to its code, and the port and the code in
// it (empty when it printed none).
struct ServedTable {
    QString printed, port, code;
};

// Port 0 lets the system pick a free port, so tests running side by side do not collide; the real
// one is read from the output. The caller owns the process and must check port and code, since a
// failed start shows only as empty strings.
ServedTable Serve(QProcess& serve, const QStringList& options = {}) {
    serve.start(LUMO_CLI_PATH,
                QStringList{"serve", "--address", "127.0.0.1", "--port", "0"} + options);
    ServedTable table;
    if (!serve.waitForStarted(10000)) return table;
    // Ends at the code line, or when ten seconds pass without output or the process ends. What is
    // read here is gone from the process, so a test that wants the full output must start from
    // table.printed.
    while (LinesStarting(table.printed, "код: ").isEmpty() && serve.waitForReadyRead(10000))
        table.printed += QString::fromUtf8(serve.readAllStandardOutput());
    const QStringList port = LinesStarting(table.printed, "порт: ");
    const QStringList code = LinesStarting(table.printed, "код: ");
    // The prefixes are six and five characters long; QString counts characters here, not the bytes
    // of their UTF-8 form.
    if (port.size() == 1) table.port = port[0].mid(6);
    if (code.size() == 1) table.code = code[0].mid(5);
    return table;
}

// Seats 2 and 3 are left to the network and seat 1 to a computer, so the game passes through all
// three processes.
TEST(CliNet, TwoJoinedGuestsPlayAServedGameToTheSameEnd) {
    QProcess serve;
    const ServedTable table = Serve(serve, {"--players", "3", "--network", "2,3", "--seed", "9"});
    ASSERT_FALSE(table.port.isEmpty()) << table.printed.toStdString();
    ASSERT_FALSE(table.code.isEmpty()) << table.printed.toStdString();
    QString served = table.printed;

    std::array<QProcess, 2> guests;
    const std::array<const char*, 2> levels = {"classic", "strong"};
    // Both are started before either is waited for, since they play in the same game. Name, level
    // and seed differ, which lets the output show who is who.
    for (size_t i = 0; i < guests.size(); ++i)
        guests[i].start(LUMO_CLI_PATH,
                        {"join", "--host", "127.0.0.1", "--port", table.port, "--code", table.code,
                         "--name", QStringLiteral("Гость%1").arg(i), "--level", levels[i],
                         "--pause", "10", "--seed", QString::number(i)});
    for (QProcess& guest : guests) {
        ASSERT_TRUE(guest.waitForFinished(120000));
        EXPECT_EQ(guest.exitCode(), 0) << guest.readAllStandardError().toStdString();
    }
    // Nobody stops serve here: it must end by itself once the game is over.
    ASSERT_TRUE(serve.waitForFinished(30000));
    EXPECT_EQ(serve.exitCode(), 0);
    served += QString::fromUtf8(serve.readAllStandardOutput());

    // Each guest names its own seat and ends with the host's final scores.
    const QStringList hostEnd = LinesStarting(served, "стол ");
    ASSERT_EQ(hostEnd.size(), 1) << served.toStdString();
    // Host and guest begin this line differently, so only the part from the scores on is compared.
    const QString hostScores = hostEnd[0].mid(hostEnd[0].indexOf("счёт"));
    QStringList seats;
    std::array<QString, 2> outs;
    for (size_t i = 0; i < guests.size(); ++i) {
        const QString out = outs[i] = QString::fromUtf8(guests[i].readAllStandardOutput());
        const QStringList end = LinesStarting(out, "игра окончена; ");
        ASSERT_EQ(end.size(), 1) << out.toStdString();
        EXPECT_EQ(end[0].mid(end[0].indexOf("счёт")), hostScores);
        seats << LinesStarting(out, "место: ");
    }
    // Whichever sat down first, each names the other guest, and the computer by its name.
    for (size_t i = 0; i < guests.size(); ++i) {
        // Seven characters are the prefix, leaving the other guest's seat number. value(0) gives
        // an empty string when the line is absent, so the test fails on a comparison instead of an
        // index out of range.
        const QString other = LinesStarting(outs[1 - i], "место: ").value(0).mid(7);
        EXPECT_TRUE(LinesStarting(outs[i], "место " + other + ": ")
                        .contains(QStringLiteral("место %1: Гость%2").arg(other).arg(1 - i)))
            << outs[i].toStdString();
        EXPECT_EQ(LinesStarting(outs[i], "место 1: ").value(0),
                  QStringLiteral("место 1: Лумик (компьютер)"))
            << outs[i].toStdString();
    }
    // Which guest gets which seat depends on which process connects first, so only the pair is
    // fixed.
    seats.sort();
    EXPECT_EQ(seats, QStringList({"место: 2", "место: 3"}));
}

TEST(CliNet, AJoinWithAWrongCodeIsRefusedWithItsReason) {
    QProcess serve;
    const ServedTable table = Serve(serve);
    ASSERT_FALSE(table.port.isEmpty()) << table.printed.toStdString();
    QProcess guest;
    // Without --host the guest must find the loopback by itself.
    guest.start(LUMO_CLI_PATH, {"join", "--port", table.port, "--code", "AAAAAAAA"});
    ASSERT_TRUE(guest.waitForFinished(30000));
    // A refusal ends the guest with code 2 and its reason on the error stream, apart from the
    // ordinary output.
    EXPECT_EQ(guest.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(guest.readAllStandardError()).trimmed(),
              QStringLiteral("lumo-cli: хост отказал: неверный код стола"));
    serve.terminate();  // SIGTERM: the table closes
    ASSERT_TRUE(serve.waitForFinished(10000));
    EXPECT_EQ(serve.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(serve.readAllStandardOutput()).contains("остановлено"));
}

// A host of the test's own that seats the guest and then, its turn come, shows it a table of
// more cards than the deck: the guest leaves and says why, before its computer player looks.
TEST(CliNet, AJoinShownAnImpossibleTableLeavesWithItsReason) {
    using namespace lumo;
    using namespace lumo::net;
    // The server lives in this process, so it answers only while this thread runs its event loop.
    QWebSocketServer server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket* peer = server.nextPendingConnection();
        peer->setParent(&server);  // the server gives its sockets away: they go with it
        // Captured by value: the handler runs for later messages, when the local pointer of the
        // outer function is gone.
        QObject::connect(peer, &QWebSocket::textMessageReceived, [peer](const QString& text) {
            const ReadResult<GuestMessage> read = ReadGuestMessage(text.toUtf8());
            // Only a join is answered, so no other message brings a second welcome.
            if (!read.ok() || !std::holds_alternative<JoinMessage>(*read.message)) return;
            auto send = [peer](const HostMessage& message) {
                peer->sendTextMessage(QString::fromUtf8(Encode(message)));
            };
            // The welcome is a proper one, with a token of full length and a seat for the guest,
            // so that the guest goes on to the view and fails there.
            send(WelcomeMessage{1,
                                QString(kTokenChars, QLatin1Char('a')),
                                4,
                                {{1, SeatKind::Network, QStringLiteral("Гость"), true}}});
            // Each hand is sound by itself: 16 slots marked and 16 cards counted. Only the sum is
            // impossible: 1 + 3 × 16 in the hands, 1 on the pile and 36 in the stock make 86.
            SeatView view;
            view.step = 1;
            view.seat = 1;
            view.playerCount = 4;
            view.phase = Phase::ToMove;
            view.currentPlayer = 1;
            view.handOpen[1] = true;
            view.hands[1][0] = 1;
            view.handSlots = {0, 1, 0xFFFF, 0xFFFF, 0xFFFF};
            view.handCount = {0, 1, 16, 16, 16};
            view.pile = {2};
            view.stockLeft = kCardCount;
            send(view);
        });
    });
    QProcess guest;
    guest.start(LUMO_CLI_PATH,
                {"join", "--host", "127.0.0.1", "--port", QString::number(server.serverPort()),
                 "--code", "ABCDEFGH", "--pause", "10"});
    ASSERT_TRUE(guest.waitForStarted(10000));
    // Waits by running events, not with waitForFinished, which would block this thread and leave
    // the guest without an answer from the server above.
    ASSERT_TRUE(
        lumo::net::testing::WaitUntil([&] { return guest.state() == QProcess::NotRunning; }));
    EXPECT_EQ(guest.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(guest.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(guest.readAllStandardError()).trimmed().toStdString(),
              "lumo-cli: хост нарушил протокол: карт на столе 86, а в колоде 36");
}

// Both guests killed at once: serve keeps the table, and a join started again with the token
// each one printed takes its own seat back and plays the game to its end.
TEST(CliNet, GuestsKilledAtOnceComeBackWithTheirTokens) {
    QProcess serve;
    const ServedTable table = Serve(serve, {"--players", "3", "--network", "1,2", "--seed", "4"});
    ASSERT_FALSE(table.code.isEmpty()) << table.printed.toStdString();
    // Shared by both rounds of guests; only the second adds a token.
    const QStringList where = {"join",   "--host",   "127.0.0.1", "--port", table.port,
                               "--code", table.code, "--pause",   "10"};

    std::array<QProcess, 2> first;
    std::array<QString, 2> printed;
    for (QProcess& guest : first)
        guest.start(LUMO_CLI_PATH, where);
    // Each guest must have printed its key before any is killed, as the second round has no other
    // way to learn it.
    for (size_t i = 0; i < first.size(); ++i) {
        while (LinesStarting(printed[i], "ключ: ").isEmpty() && first[i].waitForReadyRead(10000))
            printed[i] += QString::fromUtf8(first[i].readAllStandardOutput());
        ASSERT_EQ(LinesStarting(printed[i], "ключ: ").size(), 1) << printed[i].toStdString();
    }
    // A killed process cannot say goodbye, so the host only sees the connection drop. Waiting for
    // each makes sure that both are gone before serve is watched.
    for (QProcess& guest : first) {
        guest.kill();
        guest.waitForFinished(10000);
    }
    // False means that serve was still running after a second and a half, which is what is wanted.
    EXPECT_FALSE(serve.waitForFinished(1500)) << "serve ended with its guests away";

    std::array<QProcess, 2> again;
    for (size_t i = 0; i < again.size(); ++i)
        again[i].start(LUMO_CLI_PATH, QStringList(where)
                                          << "--token"
                                          << LinesStarting(printed[i], "ключ: ")[0].mid(6));
    for (size_t i = 0; i < again.size(); ++i) {
        ASSERT_TRUE(again[i].waitForFinished(120000));
        EXPECT_EQ(again[i].exitCode(), 0) << again[i].readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(again[i].readAllStandardOutput());
        // The token decides the seat, not the order of arrival, so each guest must print the same
        // seat line as before.
        EXPECT_EQ(LinesStarting(out, "место: "), LinesStarting(printed[i], "место: "));
        EXPECT_EQ(LinesStarting(out, "игра окончена; ").size(), 1) << out.toStdString();
    }
    // With the game played out, serve ends by itself and reports success despite the break.
    ASSERT_TRUE(serve.waitForFinished(30000));
    EXPECT_EQ(serve.exitCode(), 0);
}

}  // namespace
