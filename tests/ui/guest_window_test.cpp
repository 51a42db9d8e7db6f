// A window that sits down at a table another window hosts, both in this process over the
// loopback: whole games played from the guest's seat by its own clicks and keys end with the
// host's scores; the guest's table never holds a card its seat may not see; a broken connection
// is mended by itself; the host closing, a refused join and bad fields are told; and a guest's
// game is neither saved nor counted.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include "net/loopback.h"
#include "storage/statistics_file.h"
#include "ui/guest_session.h"
#include "ui/guest_table.h"
#include "ui/join_dialog.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;
using lumo::net::testing::WaitUntil;

namespace {

constexpr int kGameMs = 180000;

const char* const kGuestOnlyOff[] = {"NewGame",       "EndGame",         "Advise",
                                     "SaveGame",      "LoadGame",        "OpenNetworkTable",
                                     "ChoosePlayers", "JoinNetworkTable"};

// A window hosting `players` seats with its seat `networkSeat` offered to the network, and a
// second window of its own that joins at that seat under the name «Гость».
struct SharedTable {
    SharedTable(int players, std::vector<Seat> seats, int networkSeat)
        : host(OpenTable(players, std::move(seats))),
          guest(OpenTable(2, {{0, 0}, {}, {1, 1}})),
          seat(networkSeat) {
        host->PlayersBox()->SetNetworkSeat(networkSeat, true);
        host->listenOnLoopbackOnly = true;
        host->askHostPort = [] { return std::optional<int>(0); };
        host->tellHostInvitation = [this](const QString&) {
            guest->askJoinTable = [this] { return Invitation(); };
            guest->JoinNetworkTable();
            seated = WaitUntil([this] { return guest->GuestRedraws() > 0; });
        };
        host->OpenNetworkTable();
    }

    JoinRequest Invitation(const QString& code = {}) const {
        return {QStringLiteral("127.0.0.1"), host->NetworkHost()->Port(),
                code.isEmpty() ? host->NetworkTable()->Code() : code, QStringLiteral("Гость")};
    }

    // Plays on until `done`: the host deals each round, the guest makes its moves at its table,
    // by a click or by the keys in turn, and its table is checked whenever it waits for one.
    bool PlayUntil(const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                if (done()) return true;
                if (QApplication::activeModalWidget() == nullptr) {
                    if (host->State().phase == Phase::RoundOver && !host->TableMoving())
                        host->DealClicked();
                    MoveForHost();
                    if (guest->GuestToMove()) {
                        CheckSight();
                        MoveForGuest();
                    }
                }
                return done();
            },
            kGameMs);
    }

    void MoveForGuest() {
        const MoveList moves = LegalMoves(guest->State(), kGuestSeat);
        if (moves.AnyCard() && ++guestMoves % 2 == 0) {
            guest->HandCardClicked(HandImage(kGuestSeat, moves.FirstSlot()));
        } else if (moves.AnyCard()) {
            // The keys: Enter lays the focused card, which is one that may be laid.
            QTest::keyClick(guest.get(), Qt::Key_Return);
        } else if (moves.draw) {
            QTest::keyClick(guest.get(), Qt::Key_Plus);
        } else {
            guest->PassClicked();
        }
    }

    // The host's own person, when the table waits for it, lays the first card it may or draws
    // or passes.
    void MoveForHost() {
        const GameState& s = host->State();
        const int mover = s.CurrentPlayer;
        if (!s.RoundRunning() || s.IsComputer(mover) || host->RemoteSeat(mover) ||
            host->TableMoving())
            return;
        const MoveList moves = LegalMoves(s, mover);
        if (moves.AnyCard())
            host->HandCardClicked(HandImage(mover, moves.FirstSlot()));
        else if (moves.draw)
            host->StockClicked();
        else
            host->PassClicked();
    }

    // The guest's table against the host's real cards, while the table waits for the guest: its
    // own hand as the host has it, every other closed hand only as hidden places, face down on
    // the table, and nothing of the stock.
    void CheckSight() {
        const GameState& seen = guest->State();
        const GameState& real = host->State();
        ++sightChecks;
        if (seen.Hands[kGuestSeat] != real.Hands[seat])
            faults << QStringLiteral("своя рука не та, что у хозяина, на шаге %1")
                          .arg(guest->NetworkGuest()->View().step);
        for (int local = 1; local <= kSeats; ++local) {
            const int other = guest->HostSeatOf(local);
            // Only a computer's hand laid open at the host lies open for the guests.
            const bool openToAll =
                real.HandOpen(other) && real.IsComputer(other) && !host->RemoteSeat(other);
            if (local == kGuestSeat || other == 0 || openToAll) continue;
            for (int slot = 0; slot < kHandSlots; ++slot) {
                const int card = seen.Hands[local][slot];
                if (card != 0 && card != kHiddenCard)
                    faults << QStringLiteral("карта %1 места %2").arg(card).arg(other);
                if ((card != 0) != (real.Hands[other][slot] != 0))
                    faults << QStringLiteral("место %1 слот %2").arg(other).arg(slot);
                const QString shown = guest->Picture(HandImage(local, slot))->PictureName();
                if (card != 0 && shown != QString::fromStdString(
                                              PictureResourceName(kPictureBack, seen.BackDesign)))
                    faults << QStringLiteral("открыта карта места %1: %2").arg(other).arg(shown);
            }
        }
        for (int card : seen.Stock)
            if (card != 0) faults << QStringLiteral("карта %1 в колоде").arg(card);
        // The badge says whose move it is.
        if (BadgeOf(*guest, kGuestSeat) != QStringLiteral("ВАШ ХОД"))
            faults << QStringLiteral("ход гостя, а отметка хода не у него");
    }

    // The guest's scores, letters and history are the host's, seat for seat.
    void CompareScores() const {
        const GameState& seen = guest->State();
        const GameState& real = host->State();
        const SeatTurn turn(real.PlayerCount, seat);
        QCOMPARE(seen.ScoreHistory.size(), real.ScoreHistory.size());
        for (size_t row = 0; row < real.ScoreHistory.size(); ++row)
            QCOMPARE(seen.ScoreHistory[row], turn.LocalRow(real.ScoreHistory[row]));
        for (int other = 1; other <= kSeats; ++other) {
            if (!IsSeatInPlay(real.PlayerCount, other)) continue;
            QCOMPARE(seen.Scores[turn.Local(other)], real.Scores[other]);
            QCOMPARE(seen.Letters[turn.Local(other)], real.Letters[other]);
        }
    }

    std::unique_ptr<WatchedWindow> host;
    std::unique_ptr<WatchedWindow> guest;
    int seat;
    bool seated = false;
    int guestMoves = 0;
    int sightChecks = 0;
    QStringList faults;
};

}  // namespace

class GuestWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Fresh folders for every test: what a guest writes, or does not, is seen there alone.
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(QDir().mkpath(root_->filePath("start")));
        QVERIFY(QDir::setCurrent(root_->filePath("start")));
        qputenv("XDG_CONFIG_HOME", root_->filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", root_->filePath("data").toUtf8());
    }
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void AGuestWindowPlaysAWholeGameWithTheHost();
    void AHostedGamePlaysAtTheTopLevelOnBothSides();
    void AGuestThatLosesItsConnectionTakesItsSeatBack();
    void AtARoundsEndEveryScreenShowsTheHandsLeft();
    void TheHostClosingSendsTheGuestBackToItsOwnTable();
    void AGuestWindowClosedLeavesTheSeatAndSavesNothing();
    void AGuestWindowStartedAgainTakesItsSeatBack();
    void AJoinTheHostRefusesIsToldWithItsReason_data();
    void AJoinTheHostRefusesIsToldWithItsReason();
    void AHostThatNeverAnswersIsTriedAgainAndSaidSo();
    void AHostOutOfStepIsSetRightAndABrokenOneLeft_data();
    void AHostOutOfStepIsSetRightAndABrokenOneLeft();
    void BadFieldsAreRefusedBeforeAnythingIsSent_data();
    void BadFieldsAreRefusedBeforeAnythingIsSent();
    void AGuestWhoComesLaterIsShownByName();
    void AWindowWatchesAWholeGameAndNeverMoves();
    void AWatcherNeedsNoName();

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

// Two seats: the host's computer at seat 1 and the guest at seat 3, which its own window draws
// at the bottom as its seat 1.
void GuestWindowTest::AGuestWindowPlaysAWholeGameWithTheHost() {
    QStringList winners;  // as each game over dialog shows it
    ModalAnswerer answerer;
    answerer.beforeAnswer = [&](QWidget* modal) {
        if (auto* over = qobject_cast<GameOverDialog*>(modal)) winners << over->Winner->text();
    };
    SharedTable table(2, {{1, 0}, {}, {1, 0}}, 3);
    QVERIFY(table.seated);
    TableWindow& guest = *table.guest;
    QVERIFY(guest.SeatedAsGuest());
    QCOMPARE(guest.HostSeatOf(kGuestSeat), 3);
    QCOMPARE(guest.NameLabel(kGuestSeat)->text(), QStringLiteral("Гость"));
    QVERIFY(!guest.DealButton()->isVisible());  // the host deals
    for (const char* name : kGuestOnlyOff)
        QVERIFY2(!guest.Command(name)->isEnabled(), name);
    QVERIFY(guest.Command("LeaveNetworkTable")->isEnabled());
    QVERIFY(guest.Command("ChooseParameters")->isEnabled());
    // The address, port and name are kept for the next time; the code never is.
    QCOMPARE(guest.Extra().joinAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(guest.Extra().joinPort, table.host->NetworkHost()->Port());
    QCOMPARE(guest.Extra().joinName, QStringLiteral("Гость"));
    QFile extra(QDir(root_->filePath("config/lumo")).filePath("lumo-extra.ini"));
    QVERIFY(extra.open(QIODevice::ReadOnly));
    QVERIFY(!extra.readAll().contains(table.host->NetworkTable()->Code().toLatin1()));

    QVERIFY(table.PlayUntil([&] {
        return table.host->State().phase == Phase::GameOver &&
               guest.State().phase == Phase::GameOver && winners.size() == 2 &&
               !guest.TableMoving();
    }));
    for (const QString& fault : table.faults)
        QFAIL(qPrintable(fault));
    QVERIFY(table.sightChecks > 10);
    QVERIFY(table.guestMoves > 10);
    table.CompareScores();
    QCOMPARE(winners[0], winners[1]);
    // The next game is the host's to deal: the table says so, and so does Enter.
    auto* line = guest.Felt()->findChild<QLabel*>(QStringLiteral("GameEndLine"));
    QVERIFY(line != nullptr);
    QTRY_VERIFY(line->isVisible());
    QVERIFY(line->text().endsWith(QStringLiteral("\nНовую игру раздаёт хозяин стола")));
    QVERIFY(!guest.DealButton()->isVisible());
    QTest::keyClick(&guest, Qt::Key_Return);
    QCOMPARE(guest.statusBar()->currentMessage(),
             QStringLiteral("Новую игру раздаёт хозяин стола"));
    QCOMPARE(guest.State().phase, Phase::GameOver);
    // Every event was shown as the host played it: only the first view drew the table.
    QCOMPARE(guest.GuestRedraws(), 1);
    // The game is counted once, by its host.
    Statistics counted;
    QVERIFY(ReadStatisticsFile(table.host->Places().Statistics(), counted).ok());
    QVERIFY(!counted.players.empty());
    for (const PlayerStatistics& player : counted.players)
        QCOMPARE(player.games, 1);
}

// A person at the host's screen, the computer and the guest: on both windows every move is
// applied and every event drawn at the event loop's own level, none in a loop nested in a call.
void GuestWindowTest::AHostedGamePlaysAtTheTopLevelOnBothSides() {
    int top = -1;
    QTimer::singleShot(0, [&top] { top = QThread::currentThread()->loopLevel(); });
    QVERIFY(WaitUntil([&top] { return top >= 0; }));
    ModalAnswerer answerer;  // the suit dialogs and the game over boxes
    SharedTable table(3, {{0, 0}, {1, 1}, {1, 0}}, 3);
    QVERIFY(table.seated);
    WatchedWindow& host = *table.host;
    WatchedWindow& guest = *table.guest;
    QVERIFY(table.PlayUntil([&] {
        return host.State().phase == Phase::GameOver && guest.State().phase == Phase::GameOver &&
               !guest.TableMoving() && !host.TableMoving() && answerer.answered >= 2;
    }));
    for (const QString& fault : table.faults)
        QFAIL(qPrintable(fault));
    QVERIFY(host.eventsTold > 100);
    QCOMPARE(host.eventsDrawn, host.eventsTold);
    QVERIFY(guest.eventsDrawn > 100);
    QCOMPARE(host.deepestLoop, top);
    QCOMPARE(guest.deepestLoop, top);
}

// Three seats: a person at the host's screen, the guest at the host's seat 2, the computer. The
// guest's connection breaks while the table waits for it: the host's computer plays the seat
// (up to the host's person), the window says so and comes back with its token, and the game goes
// on to its end with the guest at its seat.
void GuestWindowTest::AGuestThatLosesItsConnectionTakesItsSeatBack() {
    ModalAnswerer answerer;
    SharedTable table(3, {{0, 0}, {1, 0}, {1, 1}}, 2);
    QVERIFY(table.seated);
    TableWindow& guest = *table.guest;
    QVERIFY(table.PlayUntil([&] { return table.guestMoves >= 3 && guest.GuestToMove(); }));
    QStringList told;  // every line of the status bar from now on
    QObject::connect(guest.statusBar(), &QStatusBar::messageChanged,
                     [&](const QString& text) { told << text; });
    const QString token = guest.NetworkGuest()->Token();
    auto* socket = guest.NetworkGuest()->findChild<QWebSocket*>();
    QVERIFY(socket != nullptr);
    socket->abort();
    QVERIFY(WaitUntil([&] { return !guest.NetworkGuest()->Connected(); }));
    QVERIFY(guest.SeatedAsGuest());
    QVERIFY(!guest.GuestToMove());
    QVERIFY(WaitUntil([&] {
        return table.host->NetworkTable()->Connected(2) && table.host->State().IsPerson(2);
    }));
    QCOMPARE(guest.NetworkGuest()->Token(), token);
    QCOMPARE(guest.NetworkGuest()->Seat(), 2);
    // The host's computer moved for the seat meanwhile: the table is drawn as it stands now.
    QVERIFY(WaitUntil([&] { return guest.GuestRedraws() == 2; }));
    QVERIFY(told.contains(QStringLiteral("Соединение потеряно, подключаюсь снова…")));
    QVERIFY(told.contains(QStringLiteral("Вы снова за столом")));

    const int movesBefore = table.guestMoves;
    QVERIFY(table.PlayUntil([&] {
        return table.host->State().phase == Phase::GameOver &&
               guest.State().phase == Phase::GameOver && !guest.TableMoving();
    }));
    QVERIFY(table.guestMoves > movesBefore);
    for (const QString& fault : table.faults)
        QFAIL(qPrintable(fault));
    table.CompareScores();
}

// Three seats: the host's own person, face up on its screen only, its computer, face down, and
// the guest. Once the round is scored both screens show every hand left face up, card for card,
// and the guest's table took them without being drawn anew.
void GuestWindowTest::AtARoundsEndEveryScreenShowsTheHandsLeft() {
    ModalAnswerer answerer;
    SharedTable table(3, {{0, 0}, {1, 1}, {1, 1}}, 3);
    QVERIFY(table.seated);
    TableWindow& guest = *table.guest;
    QVERIFY(table.PlayUntil([&] { return table.host->State().phase == Phase::RoundOver; }));
    QVERIFY(WaitUntil([&] {
        return guest.NetworkGuest()->View().phase == Phase::RoundOver && !guest.TableMoving() &&
               !table.host->TableMoving();
    }));
    const GameState& real = table.host->State();
    const SeatTurn turn(real.PlayerCount, table.seat);
    const QString back =
        QString::fromStdString(PictureResourceName(kPictureBack, guest.State().BackDesign));
    int othersShown = 0;
    for (int seat = 1; seat <= 3; ++seat) {
        for (int slot = 0; slot < kHandSlots; ++slot) {
            const int card = real.Hands[seat][slot];
            if (card == 0) continue;
            const QString there = table.host->Picture(HandImage(seat, slot))->PictureName();
            const QString here = guest.Picture(HandImage(turn.Local(seat), slot))->PictureName();
            QCOMPARE(there, Face(card));
            QCOMPARE(here, Face(card));
            QVERIFY(here != back);
            if (seat != table.seat) ++othersShown;
        }
    }
    QVERIFY(othersShown > 0);
    QCOMPARE(guest.GuestRedraws(), 1);
}

void GuestWindowTest::TheHostClosingSendsTheGuestBackToItsOwnTable() {
    ModalAnswerer answerer;
    QStringList told;  // the host's computers play on, and its game over dialog comes too
    answerer.beforeAnswer = [&](QWidget*) { told << answerer.lastText; };
    SharedTable table(2, {{1, 0}, {}, {1, 1}}, 1);
    QVERIFY(table.seated);
    TableWindow& guest = *table.guest;
    QVERIFY(WaitUntil([&] { return guest.State().RoundRunning() && !guest.TableMoving(); }));
    table.host->CloseNetworkTable();
    QVERIFY(WaitUntil([&] { return !guest.SeatedAsGuest(); }));
    QVERIFY2(!told.filter(QStringLiteral("Хозяин закрыл стол")).isEmpty(),
             qPrintable(told.join(QLatin1Char('|'))));
    // Its own table, empty, with its own players and its whole menu.
    QCOMPARE(guest.State().phase, Phase::NoGame);
    QCOMPARE(guest.State().PlayerCount, 2);
    QCOMPARE(guest.NameLabel(1)->text(), guest.PlayersBox()->ShownName(1));
    for (int image = 1; image <= kLastHandImage; ++image)
        QVERIFY(guest.Picture(image)->Empty());
    for (const char* name :
         {"NewGame", "LoadGame", "ChoosePlayers", "OpenNetworkTable", "JoinNetworkTable", "Advise"})
        QVERIFY2(guest.Command(name)->isEnabled(), name);
    QVERIFY(!guest.Command("LeaveNetworkTable")->isEnabled());
}

// Closed in the middle of a game, the guest window leaves the seat to the host's computer and
// writes no game of its own to resume.
void GuestWindowTest::AGuestWindowClosedLeavesTheSeatAndSavesNothing() {
    ModalAnswerer answerer;
    SharedTable table(2, {{1, 0}, {}, {1, 1}}, 1);
    QVERIFY(table.seated);
    QVERIFY(WaitUntil([&] { return table.guest->State().RoundRunning(); }));
    table.guest->close();
    QVERIFY(WaitUntil([&] { return table.host->State().IsComputer(1); }));
    QVERIFY(!table.host->NetworkTable()->Connected(1));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(table.guest->Places().AutoSave())));
    QVERIFY(!table.guest->Extra().openGameSaved);
}

// «Покинуть стол» says what leaving means and may be taken back; the window closed instead keeps
// the seat's token in its settings, and a window started again that joins the same table is
// given that seat, not told the table is full.
void GuestWindowTest::AGuestWindowStartedAgainTakesItsSeatBack() {
    ModalAnswerer answerer(QStringLiteral("Нет"));
    SharedTable table(2, {{1, 0}, {}, {1, 1}}, 1);
    QVERIFY(table.seated);
    QVERIFY(WaitUntil([&] { return table.guest->State().RoundRunning(); }));
    table.guest->Command("LeaveNetworkTable")->trigger();
    QVERIFY2(answerer.lastText.contains(QStringLiteral("компьютер хозяина")) &&
                 answerer.lastText.contains(QStringLiteral("вернуться на своё место")),
             qPrintable(answerer.lastText));
    QVERIFY(table.guest->SeatedAsGuest());
    QVERIFY(table.host->NetworkTable()->Connected(1));

    const QString token = table.guest->NetworkGuest()->Token();
    QFile extra(QDir(root_->filePath("config/lumo")).filePath("lumo-extra.ini"));
    QVERIFY(extra.open(QIODevice::ReadOnly));
    QVERIFY(extra.readAll().contains(token.toLatin1()));
    table.guest->close();
    QVERIFY(WaitUntil([&] { return !table.host->NetworkTable()->Connected(1); }));

    auto again = OpenTable(2, {{0, 0}, {}, {1, 1}});
    again->askJoinTable = [&] { return std::optional<JoinRequest>(table.Invitation()); };
    again->JoinNetworkTable();
    QVERIFY(WaitUntil([&] { return again->GuestRedraws() > 0 || !again->SeatedAsGuest(); }));
    QVERIFY2(again->SeatedAsGuest(), qPrintable(answerer.lastText));
    QCOMPARE(again->NetworkGuest()->Token(), token);
    QCOMPARE(again->HostSeatOf(kGuestSeat), 1);
    QVERIFY(WaitUntil([&] {
        return table.host->NetworkTable()->Connected(1) && table.host->State().IsPerson(1);
    }));
}

void GuestWindowTest::AJoinTheHostRefusesIsToldWithItsReason_data() {
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong code") << "code" << QStringLiteral("неверный код стола");
    QTest::newRow("no free seat") << "full" << QStringLiteral("свободных мест нет");
    QTest::newRow("nobody listening") << "port" << QStringLiteral("Не удалось подключиться");
}

void GuestWindowTest::AJoinTheHostRefusesIsToldWithItsReason() {
    QFETCH(QString, why);
    QFETCH(QString, told);
    ModalAnswerer answerer;
    SharedTable table(2, {{1, 1}, {}, {1, 1}}, 1);
    QVERIFY(table.seated);
    // A port nobody listens on: one the system gave, and took back.
    quint16 freePort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    // Another player's window: without the seat the first guest's settings keep.
    QVERIFY(QFile::remove(QDir(root_->filePath("config/lumo")).filePath("lumo-extra.ini")));
    auto late = OpenTable(2, {{0, 0}, {}, {1, 1}});
    late->askJoinTable = [&] {
        JoinRequest request =
            table.Invitation(why == "code" ? QStringLiteral("ABCDEFGH") : QString());
        if (why == "port") request.port = freePort;
        return std::optional<JoinRequest>(request);
    };
    late->JoinNetworkTable();
    QVERIFY(late->SeatedAsGuest());
    QVERIFY(WaitUntil([&] { return !late->SeatedAsGuest(); }));
    QVERIFY2(answerer.lastText.contains(told), qPrintable(answerer.lastText));
    QCOMPARE(late->State().phase, Phase::NoGame);
    QVERIFY(table.guest->SeatedAsGuest());  // the seated guest stays
}

// A host that accepts and says nothing: the window does not wait on it for ever, it tries again
// as after a drop and says so, until the player leaves.
void GuestWindowTest::AHostThatNeverAnswersIsTriedAgainAndSaidSo() {
    ModalAnswerer answerer;
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.nextPendingConnection() != nullptr)
            ++connections;
    });
    auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
    window->guestLinkTimes.handshakeLimitMs = 200;
    QStringList told;
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged,
                     [&](const QString& text) { told << text; });
    window->askJoinTable = [&] {
        return std::optional<JoinRequest>(JoinRequest{
            QStringLiteral("127.0.0.1"), silent.serverPort(), QStringLiteral("ABCDEFGH"), "Гость"});
    };
    window->JoinNetworkTable();
    QVERIFY(WaitUntil([&] { return connections >= 2; }, 10000));
    QVERIFY(window->SeatedAsGuest());
    QVERIFY2(told.contains(QStringLiteral("Хозяин стола не отвечает, подключаюсь снова…")),
             qPrintable(told.join(QLatin1Char('|'))));
    window->LeaveNetworkTable();
    QVERIFY(!window->SeatedAsGuest());
    QCOMPARE(window->State().phase, Phase::NoGame);
}

void GuestWindowTest::AHostOutOfStepIsSetRightAndABrokenOneLeft_data() {
    QTest::addColumn<QString>("breach");
    QTest::newRow("a frame that breaks the protocol") << QStringLiteral("frame");
    QTest::newRow("a history longer than any game") << QStringLiteral("history");
    QTest::newRow("a table of more cards than the deck") << QStringLiteral("table");
}

// A host of the test's own making: an event that does not fit the table is let go and the next
// view draws the table anew; a host that breaks the protocol, or sends more history than any
// game has, is left, and the player is told why.
void GuestWindowTest::AHostOutOfStepIsSetRightAndABrokenOneLeft() {
    QFETCH(QString, breach);
    using namespace lumo::net;
    ModalAnswerer answerer;
    QWebSocketServer server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QWebSocket* peer = nullptr;
    bool joined = false;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        peer->setParent(&server);  // the server gives its sockets away: they go with it
        QObject::connect(peer, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const ReadResult<GuestMessage> read = ReadGuestMessage(text.toUtf8());
            joined = joined || (read.ok() && std::holds_alternative<JoinMessage>(*read.message));
        });
    });
    auto send = [&](const HostMessage& message) {
        peer->sendTextMessage(QString::fromUtf8(Encode(message)));
    };
    auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
    window->askJoinTable = [&] {
        return std::optional<JoinRequest>(JoinRequest{
            QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("ABCDEFGH"), "Гость"});
    };
    window->JoinNetworkTable();
    QVERIFY(WaitUntil([&] { return joined; }));

    send(WelcomeMessage{1,
                        QString(kTokenChars, QLatin1Char('a')),
                        2,
                        {{1, SeatKind::Network, QStringLiteral("Гость"), true},
                         {3, SeatKind::Computer, QStringLiteral("Лумик"), false}}});
    send(HistoryMessage{0, {}});
    SeatView view;
    view.step = 1;
    view.seat = 1;
    view.playerCount = 2;
    view.phase = Phase::ToMove;
    view.currentPlayer = 3;
    view.handOpen[1] = true;
    view.hands[1] = {1, 2, 3, 4};
    view.handSlots = {0, 0xF, 0, 0xF, 0};
    view.handCount = {0, 4, 0, 4, 0};
    view.pile = {10};
    view.stockLeft = 27;
    send(view);
    QVERIFY(WaitUntil([&] { return window->GuestRedraws() == 1; }));
    QCOMPARE(window->State().Hands[kGuestSeat][0], 1);
    QCOMPARE(window->State().Hands[3][0], kHiddenCard);

    // A card laid from a slot that holds none; the view after it has the card on the pile.
    send(EventMessage{Event::Of(Event::Kind::CardLaid, 3, 9, 11)});
    view.step = 2;
    view.pile = {10, 11};
    view.handSlots[3] = 0x7;
    view.handCount[3] = 3;
    send(view);
    QVERIFY(WaitUntil([&] { return window->GuestRedraws() == 2; }));
    QCOMPARE(window->State().TopCard(), 11);
    QCOMPARE(window->State().HandCount[3], 3);
    QVERIFY(window->SeatedAsGuest());

    if (breach == QLatin1String("history")) {
        for (size_t from = 0; from <= kMostHistoryRows; from += kHistoryRowsPerMessage)
            send(HistoryMessage{static_cast<int>(from),
                                std::vector<ScoreRow>(kHistoryRowsPerMessage, ScoreRow{})});
        view.step = 3;
        send(view);
    } else if (breach == QLatin1String("table")) {
        // The guest's turn, and every slot of the host's hand taken besides a whole stock.
        view.step = 3;
        view.currentPlayer = 1;
        view.handSlots[3] = 0xFFFF;
        view.handCount[3] = 16;
        view.stockLeft = kCardCount;
        send(view);
    } else {
        peer->sendTextMessage(QStringLiteral(R"({"v":1,"type":"view"})"));
    }
    QVERIFY(WaitUntil([&] { return !window->SeatedAsGuest(); }));
    QVERIFY2(answerer.lastText.contains(QStringLiteral("не договориться")),
             qPrintable(answerer.lastText));
    QCOMPARE(window->State().phase, Phase::NoGame);
}

void GuestWindowTest::BadFieldsAreRefusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");  // "" when the fields will do
    const QString a = QStringLiteral("192.168.1.5");
    const QString p = QStringLiteral("47036");
    const QString c = QStringLiteral("K7QX2MPA");
    const QString n = QStringLiteral("Аня");
    QTest::newRow("all good") << a << p << c << n << QString();
    QTest::newRow("spaces and small letters are taken") << " host.lan "
                                                        << " 80 "
                                                        << " k7qx2mpa "
                                                        << " Аня " << QString();
    QTest::newRow("no address") << "  " << p << c << n << "Укажите адрес";
    QTest::newRow("address with a space") << "my host" << p << c << n << "не годится";
    QTest::newRow("address that is a URL") << "ws://host:80/" << p << c << n << "не годится";
    QTest::newRow("port 0") << a << "0" << c << n << "от 1 до 65535";
    QTest::newRow("port too large") << a << "65536" << c << n << "от 1 до 65535";
    QTest::newRow("port not a number") << a << "порт" << c << n << "от 1 до 65535";
    QTest::newRow("no code") << a << p << "" << n << "Введите код стола";
    QTest::newRow("short code") << a << p << "K7QX2" << n << "5 знаков, а нужно 8";
    QTest::newRow("code of two") << a << p << "K7" << n << "2 знака, а нужно 8";
    QTest::newRow("code in Russian letters") << a << p << "К7QХ2МРА" << n << "русская буква";
    QTest::newRow("code with a dash") << a << p << "K7QX-2MP" << n << "знак «-»";
    QTest::newRow("no name") << a << p << c << " "
                             << "Введите своё имя";
    QTest::newRow("name too long") << a << p << c << "Александрина"
                                   << "не длиннее 10";
    QTest::newRow("name beyond the game's letters") << a << p << c << "Ann☃"
                                                    << "недопустимый знак";
    QTest::newRow("name with a control character") << a << p << c << "An\tn"
                                                   << "недопустимый";
    QTest::newRow("name with a soft hyphen")
        << a << p << c << QStringLiteral("А\u00adня") << "недопустимый";
    QTest::newRow("name turned right to left")
        << a << p << c << QStringLiteral("\u202eянА") << "недопустимый";
}

// Each bad field is told under the fields and the button stays off; a request with one never
// reaches the network.
void GuestWindowTest::BadFieldsAreRefusedBeforeAnythingIsSent() {
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, told);
    const JoinFields fields{address, port, code, name};
    const QString problem = JoinProblem(fields);
    if (told.isEmpty())
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
        QVERIFY2(problem.contains(told), qPrintable(problem));

    // The dialog says the same under its fields, and its button stays off; a field that cuts
    // what it is given short (a name past its length) refuses the rest as it is typed.
    JoinDialog dialog(JoinRequest{});
    dialog.AddressEdit->setText(address);
    dialog.PortEdit->setText(port);
    dialog.CodeEdit->setText(code);
    dialog.NameEdit->setText(name);
    const JoinFields taken = dialog.Fields();
    const bool takenWhole =
        taken.address == address && taken.port == port && taken.code == code && taken.name == name;
    QCOMPARE(takenWhole, told != QStringLiteral("не длиннее 10"));
    if (takenWhole) QCOMPARE(dialog.ProblemLabel->text(), problem);
    QCOMPARE(dialog.OkButton->isEnabled(), JoinProblem(taken).isEmpty());
    if (problem.isEmpty()) {
        const JoinRequest request = dialog.Request();
        QCOMPARE(request.code, QStringLiteral("K7QX2MPA"));
        QCOMPARE(request.address, address.trimmed());
        QCOMPARE(request.name, name.trimmed());
        return;
    }

    // Answered in place of the dialog, the window refuses it too, and connects nowhere.
    ModalAnswerer answerer;
    auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
    window->askJoinTable = [&] { return std::optional<JoinRequest>(JoinRequestOf(fields)); };
    window->JoinNetworkTable();
    QVERIFY(!window->SeatedAsGuest());
    QVERIFY(window->NetworkGuest() == nullptr);
    QVERIFY(!answerer.lastText.isEmpty());
}

// The window sits down first of two guests; the second, who joins while the table waits for the
// window's move, shows under the name it joined with at once.
void GuestWindowTest::AGuestWhoComesLaterIsShownByName() {
    ModalAnswerer answerer;
    bool seated = false;
    auto host = OpenTable(3, {{1, 0}, {1, 0}, {1, 0}});
    auto guest = OpenTable(2, {{0, 0}, {}, {1, 1}});
    host->PlayersBox()->SetNetworkSeat(2, true);
    host->PlayersBox()->SetNetworkSeat(3, true);
    host->listenOnLoopbackOnly = true;
    host->askHostPort = [] { return std::optional<int>(0); };
    host->tellHostInvitation = [&](const QString&) {
        guest->askJoinTable = [&] {
            return std::optional<JoinRequest>(
                JoinRequest{QStringLiteral("127.0.0.1"), host->NetworkHost()->Port(),
                            host->NetworkTable()->Code(), QStringLiteral("Гость")});
        };
        guest->JoinNetworkTable();
        seated = WaitUntil([&] { return guest->GuestRedraws() > 0; });
    };
    host->OpenNetworkTable();
    QVERIFY(seated);
    const int other = guest->HostSeatOf(kGuestSeat) == 2 ? 3 : 2;
    int local = 0;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (guest->HostSeatOf(seat) == other) local = seat;
    QVERIFY(local != 0);
    QVERIFY(guest->NameLabel(local)->text() != QStringLiteral("Борис"));

    // The table waits for the window's move: no view comes to bring the name along.
    QVERIFY(WaitUntil([&] { return guest->GuestToMove(); }));
    net::GuestSetup setup;
    setup.port = host->NetworkHost()->Port();
    setup.code = host->NetworkTable()->Code();
    setup.name = QStringLiteral("Борис");
    setup.pauseMs = 10;
    net::NetGuest later(setup);
    later.Connect();
    QVERIFY(WaitUntil([&] { return later.Welcomed(); }));
    QVERIFY(WaitUntil([&] { return guest->NameLabel(local)->text() == QStringLiteral("Борис"); }));
    later.Leave();
}

// A third window only watches the game of the host's computer and its guest: it sees no closed
// hand, its clicks send nothing, and it ends with the host's scores.
void GuestWindowTest::AWindowWatchesAWholeGameAndNeverMoves() {
    ModalAnswerer answerer;
    SharedTable table(2, {{1, 0}, {}, {1, 0}}, 3);
    QVERIFY(table.seated);
    auto watcher = OpenTable(2, {{0, 0}, {}, {1, 1}});
    watcher->askJoinTable = [&] {
        JoinRequest request = table.Invitation();
        request.name.clear();
        request.watch = true;
        return std::optional<JoinRequest>(request);
    };
    watcher->JoinNetworkTable();
    // Said in the status bar for as long as the window watches: the status line's own message is
    // soon taken by the first card's effect.
    QTRY_VERIFY([&] {
        const auto* note = watcher->statusBar()->findChild<QLabel*>(QStringLiteral("WatchNote"));
        return note != nullptr && note->text() == QStringLiteral("Вы смотрите игру");
    }());
    QVERIFY(WaitUntil([&] { return watcher->GuestRedraws() > 0; }));
    QVERIFY(watcher->SeatedAsGuest());
    QVERIFY(watcher->NetworkGuest()->Watching());
    QCOMPARE(watcher->HostSeatOf(kGuestSeat), 1);
    // A watcher gives no name: the one of the last join stays.
    QCOMPARE(watcher->Extra().joinName, QStringLiteral("Гость"));

    QStringList faults;
    int looks = 0, clicks = 0;
    const auto look = [&] {
        const GameState& seen = watcher->State();
        const GameState& real = table.host->State();
        if (watcher->TableMoving() || !seen.RoundRunning() || !real.RoundRunning()) return;
        ++looks;
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!IsSeatInPlay(seen.PlayerCount, seat)) continue;
            const bool openToAll =
                real.HandOpen(seat) && real.IsComputer(seat) && !table.host->RemoteSeat(seat);
            if (openToAll) continue;
            for (int slot = 0; slot < kHandSlots; ++slot) {
                const int card = seen.Hands[seat][slot];
                if (card != 0 && card != kHiddenCard)
                    faults << QStringLiteral("карта %1 места %2").arg(card).arg(seat);
                const QString shown = watcher->Picture(HandImage(seat, slot))->PictureName();
                if (card != 0 && shown != QString::fromStdString(
                                              PictureResourceName(kPictureBack, seen.BackDesign)))
                    faults << QStringLiteral("открыта карта места %1: %2").arg(seat).arg(shown);
            }
        }
        for (int card : seen.Stock)
            if (card != 0) faults << QStringLiteral("карта %1 в колоде").arg(card);
        // Its clicks, even at the seat it sees at the bottom when that seat is to move, send
        // nothing.
        if (seen.CurrentPlayer == kGuestSeat && ++clicks % 5 == 0) {
            const MoveList moves = LegalMoves(seen, kGuestSeat);
            watcher->StockClicked();
            watcher->PassClicked();
            if (moves.AnyCard()) watcher->HandCardClicked(HandImage(kGuestSeat, moves.FirstSlot()));
            QTest::keyClick(watcher.get(), Qt::Key_Plus);
        }
    };
    QVERIFY(table.PlayUntil([&] {
        look();
        // After every deal the status line still says that the window watches.
        const auto* note = watcher->statusBar()->findChild<QLabel*>(QStringLiteral("WatchNote"));
        if (note == nullptr || note->text() != QStringLiteral("Вы смотрите игру"))
            faults << QStringLiteral("строка состояния не говорит, что окно смотрит");
        return table.host->State().phase == Phase::GameOver &&
               table.guest->State().phase == Phase::GameOver &&
               watcher->State().phase == Phase::GameOver && !watcher->TableMoving();
    }));
    for (const QString& fault : faults)
        QFAIL(qPrintable(fault));
    QVERIFY(looks > 10);
    QVERIFY(clicks > 0);
    QCOMPARE(watcher->NetworkGuest()->MovesSent(), 0);
    QVERIFY(!watcher->GuestToMove());
    const GameState& seen = watcher->State();
    const GameState& real = table.host->State();
    QCOMPARE(seen.ScoreHistory, real.ScoreHistory);
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!IsSeatInPlay(real.PlayerCount, seat)) continue;
        QCOMPARE(seen.Scores[seat], real.Scores[seat]);
        QCOMPARE(seen.Letters[seat], real.Letters[seat]);
    }

    // Leaving asks nothing: no seat is left behind.
    answerer.lastText.clear();
    watcher->LeaveNetworkTable();
    QVERIFY(!watcher->SeatedAsGuest());
    QVERIFY(answerer.lastText.isEmpty());
    QTRY_VERIFY(watcher->statusBar()->findChild<QLabel*>(QStringLiteral("WatchNote")) == nullptr);
}

// «Только смотреть» asks for the code and not for a name, which the dialog then leaves out.
void GuestWindowTest::AWatcherNeedsNoName() {
    JoinDialog dialog(JoinRequest{});
    dialog.AddressEdit->setText(QStringLiteral("127.0.0.1"));
    dialog.PortEdit->setText(QStringLiteral("7000"));
    dialog.CodeEdit->setText(QStringLiteral("K7QX2MPA"));
    QVERIFY(!dialog.OkButton->isEnabled());
    dialog.NameEdit->setText(QStringLiteral("Гость"));
    dialog.WatchBox->setChecked(true);
    QVERIFY(!dialog.NameEdit->isEnabled());
    dialog.NameEdit->clear();
    QVERIFY(dialog.OkButton->isEnabled());
    QCOMPARE(dialog.Request().watch, true);
    QCOMPARE(dialog.Request().name, QString());
    dialog.CodeEdit->clear();
    QVERIFY(!dialog.OkButton->isEnabled());  // the code is still asked for
    dialog.WatchBox->setChecked(false);
    dialog.CodeEdit->setText(QStringLiteral("K7QX2MPA"));
    QVERIFY(!dialog.OkButton->isEnabled());  // a player needs a name
}

QTEST_MAIN(GuestWindowTest)
#include "guest_window_test.moc"
