// The table opened to the network from the window: guests over the loopback take its network
// seats, the window's engine plays the whole game with them, a guest never sees a card its seat
// may not, the window never moves for a network seat, a saved game keeps such a seat as the
// computer's, and a guest who drops is played by the computer until the table closes.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "net/loopback.h"
#include "resources/picture_names.h"
#include "storage/saved_game.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/network_dialogs.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;
using lumo::net::GuestSetup;
using lumo::net::NetGuest;
using lumo::net::testing::SightCheck;
using lumo::net::testing::WaitUntil;

namespace {

constexpr int kGameMs = 120000;

// A window of `players` seats, the given ones played from the network, ready to open its table
// on the loopback; the guests join (held, when asked) while the invitation is shown.
struct HostedTable {
    HostedTable(int players, std::vector<Seat> seats, std::vector<int> network, bool held = false)
        : window(OpenTable(players, std::move(seats))) {
        for (int seat : network)
            window->PlayersBox()->SetNetworkSeat(seat, true);
        window->listenOnLoopbackOnly = true;
        window->askHostPort = [] { return std::optional<int>(0); };
        window->tellHostInvitation = [this, network, held](const QString& text) {
            invitation = text;
            sight = std::make_unique<SightCheck>(*window->NetworkHost());
            for (size_t i = 0; i < network.size(); ++i) {
                GuestSetup setup;
                setup.port = window->NetworkHost()->Port();
                setup.code = window->NetworkTable()->Code();
                setup.name = i == 0 ? QStringLiteral("Аня") : QStringLiteral("Боря");
                setup.pauseMs = 0;
                setup.seed = i + 1;
                guests.push_back(std::make_unique<NetGuest>(setup));
                guests.back()->SetHeld(held);
                guests.back()->Connect();
            }
            seated = WaitUntil([this] {
                for (const auto& guest : guests)
                    if (!guest->HasView()) return false;
                return true;
            });
        };
        window->OpenNetworkTable();
    }

    // Plays on, dealing each round as the host would, until `done`.
    bool PlayUntil(const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                if (window->State().phase == Phase::RoundOver && !window->TableMoving() &&
                    QApplication::activeModalWidget() == nullptr)
                    window->DealClicked();
                return done();
            },
            kGameMs);
    }

    // The check outlives the window: the window's host still sends its farewells to the guests
    // as it closes, through the check.
    std::unique_ptr<SightCheck> sight;
    std::unique_ptr<WatchedWindow> window;
    std::vector<std::unique_ptr<NetGuest>> guests;
    QString invitation;
    bool seated = false;
};

}  // namespace

class NetworkTableTest : public QObject {
    Q_OBJECT
  private slots:
    void AWholeGameIsPlayedWithTwoGuestsAndAComputer();
    void TheWindowNeverMovesForANetworkSeatAndSavesItAsTheComputers();
    void AGuestMovesWhileTheWindowStillShowsTheMoveBefore();
    void APersonsHandIsForTheirEyesOnly();
    void ThePeekShowsNothingAGuestCannotSee();
    void WithoutANetworkSeatTheTableIsNotOpened();
    void ANetworkSeatIsKeptBesideTheSettings();
    void TheTableListensWhereTheHostChose();
    void TheInvitationIsALinkAndItsQrCode();
    void ANewGameDuringAGameKeepsTheGuests();
};

void NetworkTableTest::AWholeGameIsPlayedWithTwoGuestsAndAComputer() {
    ModalAnswerer answerer;  // the game over dialog
    HostedTable table(3, {{1, 0}, {1, 1}, {1, 1}}, {2, 3});
    QVERIFY(table.seated);
    QVERIFY(table.invitation.contains(table.window->NetworkTable()->Code()));
    QVERIFY(table.invitation.contains(QString::number(table.window->NetworkHost()->Port())));
    QCOMPARE(table.window->State().PlayerKind[2], 0);
    QCOMPARE(table.window->State().PlayerKind[3], 0);
    QVERIFY(!table.window->Command("OpenNetworkTable")->isEnabled());
    QVERIFY(!table.window->Command("ChoosePlayers")->isEnabled());

    // The test waits in an event loop of its own: the level a timer sees there.
    int waiting = -1;
    QTimer::singleShot(0, [&waiting] { waiting = QThread::currentThread()->loopLevel(); });
    QVERIFY(WaitUntil([&] { return waiting >= 0; }));

    QVERIFY(table.PlayUntil([&] { return table.window->State().phase == Phase::GameOver; }));
    QVERIFY(WaitUntil([&] {
        for (const auto& guest : table.guests)
            if (!guest->GameOver()) return false;
        return true;
    }));
    for (const auto& guest : table.guests) {
        QVERIFY(guest->MovesSent() > 0);
        QVERIFY(guest->Fault().isEmpty());
        for (int seat = 1; seat <= 3; ++seat)
            QCOMPARE(guest->View().scores[seat], table.window->State().Scores[seat]);
        QCOMPARE(guest->History().size(), table.window->State().ScoreHistory.size());
    }
    QVERIFY(table.sight->FramesChecked() > 0);
    for (const std::string& fault : table.sight->Faults())
        QFAIL(fault.c_str());
    // The guests' names are on the table.
    QCOMPARE(table.window->NameLabel(2)->text(), QStringLiteral("Аня"));
    // Their moves came in at the level of the loop that waits, as the window's were played.
    QCOMPARE(table.window->deepestLoop, waiting);
    QCOMPARE(table.window->eventsDrawn, table.window->eventsTold);
}

// The guest to move sees the table as soon as the engine has played the move before its turn,
// and answers while the window still plays that move out: its move is played on the engine
// behind those events, never refused. The host's dialogs hold nothing back from it.
void NetworkTableTest::AGuestMovesWhileTheWindowStillShowsTheMoveBefore() {
    ModalAnswerer answerer;  // the game over dialog
    HostedTable table(2, {{1, 0}, {}, {1, 1}}, {3});
    QVERIFY(table.seated);
    WatchedWindow& window = *table.window;
    net::NetHost& host = *window.NetworkHost();
    // The first event after a frame came in is the first of a guest's move.
    struct GuestMoves : TableView {
        GuestMoves(WatchedWindow& w, net::NetHost& h) : window(w), host(h) {}
        void Show(const Event&) override {
            if (host.FramesRead() == framesSeen) return;
            framesSeen = host.FramesRead();
            ++moves;
            // The window heard this event already; any other not drawn yet is the move before.
            if (window.eventsTold - window.eventsDrawn > 1) ++whileShowing;
        }
        WatchedWindow& window;
        net::NetHost& host;
        long long framesSeen = 0;
        int moves = 0, whileShowing = 0;
    } guestMoves(window, host);
    guestMoves.framesSeen = host.FramesRead();
    window.Game().Subscribe(guestMoves);
    // The game's end reaches the guest while the host's game over box is open.
    const NetGuest& guest = *table.guests.front();
    bool endShownBehindTheBox = false;
    answerer.beforeAnswer = [&](QWidget* box) {
        if (qobject_cast<GameOverDialog*>(box) == nullptr) return;
        endShownBehindTheBox =
            WaitUntil([&] {
                return guest.GameOver() && guest.View().step == window.NetworkTable()->Step();
            }) &&
            box->isVisible();
    };
    QVERIFY(table.PlayUntil([&] { return answerer.answered > 0; }));
    QCOMPARE(window.State().phase, Phase::GameOver);
    QVERIFY(endShownBehindTheBox);
    window.Game().Unsubscribe(guestMoves);
    QVERIFY(guest.Fault().isEmpty());
    QCOMPARE(guest.LastRefusal().reason, QString());
    QVERIFY(guestMoves.moves > 10);
    QVERIFY2(
        guestMoves.whileShowing > 0,
        qPrintable(
            QStringLiteral("%1 of %2 moves").arg(guestMoves.whileShowing).arg(guestMoves.moves)));
}

void NetworkTableTest::TheWindowNeverMovesForANetworkSeatAndSavesItAsTheComputers() {
    ModalAnswerer answerer;  // the game the computers finish once the table has closed
    HostedTable table(3, {{1, 0}, {1, 1}, {1, 0}}, {2}, true);
    QVERIFY(table.seated);
    TableWindow& window = *table.window;
    NetGuest& guest = *table.guests.front();
    QVERIFY(table.PlayUntil([&] {
        return window.State().RoundRunning() && window.State().CurrentPlayer == 2 &&
               window.State().IsPerson(2) && !window.TableMoving();
    }));

    // Clicks on the waiting network seat's cards, the stock and "Пас" change nothing.
    const GameState before = window.State();
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const int image = HandImage(2, slot);
        if (window.State().Hands[2][slot] == 0) continue;
        QCOMPARE(
            window.Picture(image)->PictureName(),
            QString::fromStdString(PictureResourceName(kPictureBack, window.State().BackDesign)));
        window.HandCardClicked(image);
    }
    window.StockClicked();
    window.PassClicked();
    QCOMPARE(window.State().Hands, before.Hands);
    QCOMPARE(window.State().CurrentPlayer, 2);
    QCOMPARE(window.State().PileCount, before.PileCount);

    // Saved, the network seat is the computer's.
    QTemporaryDir folder;
    const QString path = folder.filePath("network.lsf");
    window.askSaveFileName = [&] { return path; };
    window.SaveGame();
    GameState saved;
    Options options;
    QVERIFY(LoadGameFile(QFile::encodeName(path).toStdString(), saved, options));
    QCOMPARE(saved.PlayerKind[2], 1);
    QCOMPARE(saved.PlayerKind[1], 1);
    QCOMPARE(window.State().PlayerKind[2], 0);

    // The guest leaves: the computer plays its seat on.
    guest.Leave();
    QVERIFY(table.PlayUntil([&] { return window.State().CurrentPlayer != 2; }));
    QCOMPARE(window.State().PlayerKind[2], 1);

    // It comes back with its token; then the table closes and it is told so.
    guest.SetHeld(true);
    guest.Return();
    QVERIFY(WaitUntil([&] { return window.NetworkTable()->Connected(2); }));
    window.CloseNetworkTable();
    QVERIFY(WaitUntil([&] { return guest.ByeReason() == QStringLiteral("host_closed"); }));
    QVERIFY(!window.Hosting());
    QCOMPARE(window.State().PlayerKind[2], 1);
    QVERIFY(window.Command("OpenNetworkTable")->isEnabled());
    QVERIFY(table.PlayUntil([&] { return window.State().CurrentPlayer != 2; }));
}

// The host's own hand lies open on the host's screen and the guest's was left open in the players
// dialog: neither travels to anyone else.
void NetworkTableTest::APersonsHandIsForTheirEyesOnly() {
    ModalAnswerer answerer;
    HostedTable table(3, {{0, 0}, {1, 0}, {1, 1}}, {2}, true);
    QVERIFY(table.seated);
    TableWindow& window = *table.window;
    NetGuest& guest = *table.guests.front();
    QVERIFY(WaitUntil([&] {
        return !window.TableMoving() && window.State().HandCount[1] > 0 &&
               guest.View().handCount[1] == window.State().HandCount[1] &&
               guest.View().handCount[2] == window.State().HandCount[2];
    }));
    QVERIFY(!guest.View().handOpen[1]);
    QCOMPARE(guest.View().hands[1], Hand{});
    QVERIFY(guest.View().handOpen[2]);
    QCOMPARE(window.State().CardsClosed[1], 0);
    QCOMPARE(window.State().CardsClosed[2], 1);
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (window.State().Hands[2][slot] != 0)
            QCOMPARE(window.Picture(HandImage(2, slot))->PictureName(),
                     QString::fromStdString(
                         PictureResourceName(kPictureBack, window.State().BackDesign)));
    QVERIFY(table.sight->FramesChecked() > 0);
    for (const std::string& fault : table.sight->Faults())
        QFAIL(fault.c_str());
}

// The host's peek at a table with guests: no face-down card of a guest or of the computer, nor
// the stock's next card, shows on the host's screen.
void NetworkTableTest::ThePeekShowsNothingAGuestCannotSee() {
    ModalAnswerer answerer;
    HostedTable table(3, {{0, 0}, {1, 1}, {1, 1}}, {2}, true);
    QVERIFY(table.seated);
    TableWindow& window = *table.window;
    QVERIFY(WaitUntil([&] {
        return !window.TableMoving() && window.State().RoundRunning() &&
               window.State().HandCount[2] > 0 && window.State().HandCount[3] > 0;
    }));
    QTest::keyClick(&window, Qt::Key_F5, Qt::ControlModifier);
    for (const int image : {HandImage(2, 0), HandImage(3, 0), int(kStockImage)}) {
        const QString before = window.Picture(image)->PictureName();
        table.window->watched = image;
        table.window->seenAtPauses.clear();
        QTest::mousePress(window.Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        QTest::mouseRelease(window.Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        QCOMPARE(table.window->seenAtPauses, std::vector<QString>{});
        QCOMPARE(window.Picture(image)->PictureName(), before);
    }
}

void NetworkTableTest::WithoutANetworkSeatTheTableIsNotOpened() {
    ModalAnswerer answerer;
    auto window = OpenTable(2, {{0, 0}, {1, 1}, {1, 1}});
    bool asked = false;
    window->askHostPort = [&] {
        asked = true;
        return std::optional<int>(0);
    };
    window->OpenNetworkTable();
    QVERIFY(!asked);
    QVERIFY(!window->Hosting());
    QVERIFY(answerer.lastText.contains(QStringLiteral("«Игрок по сети»")));
}

// "lumo.ini" knows only people and computers: the network seat is a computer there, and
// "lumo-extra.ini" remembers it for the players dialog.
void NetworkTableTest::ANetworkSeatIsKeptBesideTheSettings() {
    {
        auto window = OpenTable(3, {{0, 0}, {1, 1}, {1, 1}});
        window->PlayersBox()->SetNetworkSeat(3, true);
        window->PlayersBox()->CopyInto(window->State());
        QCOMPARE(window->State().PlayerKind[3], 1);
        QVERIFY(window->WriteSettings());
    }
    WatchedWindow window({});
    window.show();
    window.ParametersBox()->SetResumeGame(false);
    window.PrepareFirstGame();
    QVERIFY(window.PlayersBox()->NetworkSeat(3));
    QVERIFY(!window.PlayersBox()->NetworkSeat(2));
    QCOMPARE(window.PlayersBox()->PlayerKind(3), 1);
    window.PlayersBox()->SetNetworkSeat(3, false);
    QVERIFY(window.WriteSettings());
}

// The host chooses where friends may reach the table: from every network, by one address, or
// from this computer alone; the window listens there, says that address only, and offers the
// same choice and port next time, kept beside the settings.
void NetworkTableTest::TheTableListensWhereTheHostChose() {
    quint16 port = 0;
    {
        QTcpServer probe;  // a free port of the loopback
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QStringList offered;
    QString chosenBefore;
    auto choose = [&](QWidget* modal) {
        auto* where = modal->findChild<QComboBox*>(QStringLiteral("AddressBox"));
        if (where == nullptr) return;
        offered.clear();
        for (int i = 0; i < where->count(); ++i)
            offered << where->itemData(i).toString();
        chosenBefore = where->currentData().toString();
        where->setCurrentIndex(where->findData(QStringLiteral("127.0.0.1")));
        modal->findChild<QSpinBox*>(QStringLiteral("PortBox"))->setValue(port);
    };
    {
        ModalAnswerer answerer(QStringLiteral("Открыть стол"));
        answerer.beforeAnswer = choose;
        auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
        window->PlayersBox()->SetNetworkSeat(3, true);
        QString invitation;
        window->tellHostInvitation = [&](const QString& text) { invitation = text; };
        window->OpenNetworkTable();
        QVERIFY(window->Hosting());
        QCOMPARE(offered.value(0), QString());  // every network comes first
        QVERIFY(offered.contains(QStringLiteral("127.0.0.1")));
        QCOMPARE(window->NetworkHost()->Address(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(window->NetworkHost()->Port(), port);
        QVERIFY2(invitation.contains(QStringLiteral("адрес: 127.0.0.1\n")), qPrintable(invitation));
        QCOMPARE(window->Extra().hostAddress, QStringLiteral("127.0.0.1"));
        window->CloseNetworkTable();
    }
    ModalAnswerer answerer;  // looks, and cancels
    answerer.beforeAnswer = choose;
    auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
    window->PlayersBox()->SetNetworkSeat(3, true);
    window->OpenNetworkTable();
    QVERIFY(!window->Hosting());
    QCOMPARE(chosenBefore, QStringLiteral("127.0.0.1"));
    QCOMPARE(window->Extra().hostPort, port);
}

// The invitation gives the link a browser opens the table with, the code in its fragment, and
// shows it as a QR code; the window's host serves the page and the deck's pictures there.
void NetworkTableTest::TheInvitationIsALinkAndItsQrCode() {
    QString text;
    QImage code;
    ModalAnswerer answerer;
    answerer.beforeAnswer = [&](QWidget* modal) {
        if (auto* picture = modal->findChild<QLabel*>(QStringLiteral("InvitationCode")))
            code = picture->pixmap().toImage();
        for (auto* label : modal->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("Стол открыт"))) text = label->text();
    };
    auto window = OpenTable(2, {{0, 0}, {}, {1, 1}});
    window->PlayersBox()->SetNetworkSeat(3, true);
    window->listenOnLoopbackOnly = true;
    window->askHostPort = [] { return std::optional<int>(0); };
    window->OpenNetworkTable();
    QVERIFY(window->Hosting());
    const QString link = QStringLiteral("http://127.0.0.1:%1/#%2")
                             .arg(window->NetworkHost()->Port())
                             .arg(window->NetworkTable()->Code());
    QVERIFY2(text.contains(QStringLiteral("Из браузера — по ссылке: ") + link), qPrintable(text));
    // The QR code is the link's: the same picture as drawn from it, with its three finder
    // squares (a dark ring, a light one, a dark middle) in the corners.
    QVERIFY(!code.isNull());
    const QImage expected = QrCode(link);
    QCOMPARE(code.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    auto dark = [&](int x, int y) { return qGray(expected.pixel(x * 6 + 3, y * 6 + 3)) < 128; };
    for (const auto& [x0, y0] : {std::pair{4, 4}, std::pair{expected.width() / 6 - 11, 4},
                                 std::pair{4, expected.width() / 6 - 11}}) {
        QVERIFY(dark(x0, y0) && dark(x0 + 6, y0 + 6) && !dark(x0 + 1, y0 + 1) &&
                dark(x0 + 3, y0 + 3) && !dark(x0 - 1, y0 - 1));
    }
    QVERIFY(QrCode(QString(4000, QLatin1Char('x'))).isNull());

    // The page and a card picture come from the table's own port.
    for (const auto& [target, type] :
         {std::pair{QByteArray("/"), QByteArray("text/html")},
          std::pair{QByteArray("/cards/1.png?w=64"), QByteArray("image/png")}}) {
        QTcpSocket page;
        page.connectToHost(QHostAddress::LocalHost, window->NetworkHost()->Port());
        QVERIFY(page.waitForConnected(5000));
        page.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        QVERIFY(WaitUntil([&] {
            answer += page.readAll();
            return page.state() == QAbstractSocket::UnconnectedState;
        }));
        answer += page.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK"), answer.left(200).constData());
        QVERIFY(answer.contains("Content-Type: " + type));
    }
    window->CloseNetworkTable();
}

// «Начать новую игру» asked during a game at an open table gives the game up and deals the next
// one to the same guests, who play it on.
void NetworkTableTest::ANewGameDuringAGameKeepsTheGuests() {
    ModalAnswerer answerer;
    HostedTable table(2, {{1, 0}, {}, {1, 0}}, {3});
    QVERIFY(table.seated);
    const GameState& s = table.window->State();
    QVERIFY(table.PlayUntil([&] { return s.ScoreHistory.size() >= 1; }));
    table.window->confirmAbandon = [] { return true; };
    table.window->Command("NewGame")->trigger();
    QVERIFY(table.window->Hosting());
    QVERIFY(s.RoundRunning());
    QVERIFY(s.ScoreHistory.empty());
    const auto movesBefore = table.guests[0]->MovesSent();
    QVERIFY(table.PlayUntil([&] {
        return s.ScoreHistory.size() >= 1 && table.guests[0]->MovesSent() > movesBefore &&
               table.guests[0]->History().size() == s.ScoreHistory.size();
    }));
    QVERIFY(table.window->NetworkTable()->Connected(3));
    QVERIFY(table.guests[0]->Fault().isEmpty());
    for (const std::string& fault : table.sight->Faults())
        QFAIL(fault.c_str());
}

QTEST_MAIN(NetworkTableTest)
#include "network_table_test.moc"
