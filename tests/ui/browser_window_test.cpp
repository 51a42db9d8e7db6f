// A table hosted by a window, with another window and a browser in headless chromium at its
// seats: the whole game is played, the browser's page is reloaded in the middle and takes its
// seat back, and what the page shows at the end is the window's scores and history.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "net/loopback.h"
#include "ui/guest_table.h"
#include "ui/network_dialogs.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;
using lumo::net::testing::SightCheck;
using lumo::net::testing::WaitUntil;

namespace {

constexpr int kGameMs = 300000;
constexpr int kBrowserSeat = 3;

QString LetterText(int entry) {
    // The window shows the word so far in a letter's row.
    static const QString kWord = QStringLiteral("лумо");
    return entry <= -1000 ? kWord.left(-entry / 1000) : QString::number(entry);
}

}  // namespace

class BrowserWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void ABrowserAndAGuestWindowPlayAWholeGameAtAWindowsTable();
};

// The guest window's move when its table waits for one: the first card it may lay, a draw or a
// pass, as a person clicks them.
void MoveForGuest(TableWindow& guest) {
    const MoveList moves = LegalMoves(guest.State(), kGuestSeat);
    if (moves.AnyCard())
        guest.HandCardClicked(HandImage(kGuestSeat, moves.FirstSlot()));
    else if (moves.draw)
        guest.StockClicked();
    else
        guest.PassClicked();
}

void BrowserWindowTest::ABrowserAndAGuestWindowPlayAWholeGameAtAWindowsTable() {
    ModalAnswerer answerer;  // the game over dialogs and the guest's suit
    // Every hand closed: the page may see none but its own until a round ends.
    auto window = OpenTable(3, {{1, 1}, {1, 1}, {1, 1}});
    window->PlayersBox()->SetNetworkSeat(2, true);
    window->PlayersBox()->SetNetworkSeat(kBrowserSeat, true);
    window->listenOnLoopbackOnly = true;
    window->askHostPort = [] { return std::optional<int>(0); };
    std::unique_ptr<SightCheck> sight;
    auto guest = OpenTable(2, {{0, 0}, {}, {1, 1}});
    QProcess browser;
    browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QString link;
    bool seated = false;
    window->tellHostInvitation = [&](const QString&) {
        sight = std::make_unique<SightCheck>(*window->NetworkHost());
        link = InvitationLink(*window->NetworkHost(), *window->NetworkTable());
        guest->askJoinTable = [&] {
            return JoinRequest{QStringLiteral("127.0.0.1"), window->NetworkHost()->Port(),
                               window->NetworkTable()->Code(), QStringLiteral("Аня")};
        };
        guest->JoinNetworkTable();
        // The window takes the first free seat, the page the other.
        if (!WaitUntil([&] { return guest->GuestRedraws() > 0; })) return;
        QStringList arguments{QStringLiteral(LUMO_BROWSER_GAME), QStringLiteral("--link"), link};
        if (const QByteArray shots = qgetenv("LUMO_SHOTS"); !shots.isEmpty())
            arguments << QStringLiteral("--shots") << QString::fromLocal8Bit(shots);
        browser.start(QStringLiteral(LUMO_SYSTEM_PYTHON), arguments);
        seated = WaitUntil([&] { return window->NetworkTable()->Connected(kBrowserSeat); }, 60000);
    };
    window->OpenNetworkTable();
    QVERIFY(window->Hosting());
    QVERIFY(seated);

    const bool over = WaitUntil(
        [&] {
            if (QApplication::activeModalWidget() == nullptr) {
                if (window->State().phase == Phase::RoundOver && !window->TableMoving())
                    window->DealClicked();
                if (guest->GuestToMove()) MoveForGuest(*guest);
            }
            return window->State().phase == Phase::GameOver &&
                   guest->State().phase == Phase::GameOver && !guest->TableMoving() &&
                   browser.state() == QProcess::NotRunning;
        },
        kGameMs);
    if (const QByteArray shots = qgetenv("LUMO_SHOTS"); !shots.isEmpty()) {
        window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/window-host.png"));
        guest->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/window-guest.png"));
    }
    QVERIFY(over);
    const QByteArray printed = browser.readAllStandardOutput();
    QCOMPARE(browser.exitCode(), 0);
    const qsizetype at = printed.indexOf("PAGE_FINAL ");
    QVERIFY2(at >= 0, printed.constData());
    const QJsonObject page =
        QJsonDocument::fromJson(printed.mid(at + 11, printed.indexOf('\n', at) - at - 11)).object();
    QCOMPARE(page.value("seat").toInt(), kBrowserSeat);

    const GameState& s = window->State();
    for (const QJsonValue& total : page.value("totals").toArray()) {
        const QJsonArray t = total.toArray();
        const int seat = t.at(0).toInt();
        QCOMPARE(t.at(1).toInt(), s.Scores[seat]);
        QCOMPARE(t.at(2).toInt(), s.Letters[seat]);
    }
    const QJsonArray rows = page.value("rows").toArray();
    QCOMPARE(rows.size(), static_cast<qsizetype>(s.ScoreHistory.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (int column = 0; column < s.PlayerCount; ++column)
            QCOMPARE(rows.at(r).toArray().at(column).toString(),
                     LetterText(s.ScoreHistory[static_cast<size_t>(r)][column]));
    // The guest window's scores are the host's, each at its place.
    QCOMPARE(guest->HostSeatOf(kGuestSeat), 2);
    const SeatTurn turn(s.PlayerCount, 2);
    for (int seat = 1; seat <= 3; ++seat)
        QCOMPARE(guest->State().Scores[turn.Local(seat)], s.Scores[seat]);
    for (const std::string& fault : sight->Faults())
        QFAIL(fault.c_str());
    window->CloseNetworkTable();
}

QTEST_MAIN(BrowserWindowTest)
#include "browser_window_test.moc"
