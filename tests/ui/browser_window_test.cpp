// A table hosted by a window, with a desktop guest and a browser in headless chromium at its
// seats: the whole game is played, the browser's page is reloaded in the middle and takes its
// seat back, and what the page shows at the end is the window's scores and history.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "net/loopback.h"
#include "ui/network_dialogs.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;
using lumo::net::GuestSetup;
using lumo::net::NetGuest;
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
    void ABrowserAndADesktopGuestPlayAWholeGameAtAWindowsTable();
};

void BrowserWindowTest::ABrowserAndADesktopGuestPlayAWholeGameAtAWindowsTable() {
    ModalAnswerer answerer;  // the game over dialog
    // Every hand closed: the page may see none but its own until a round ends.
    auto window = OpenTable(3, {{1, 1}, {1, 1}, {1, 1}});
    window->PlayersBox()->SetNetworkSeat(2, true);
    window->PlayersBox()->SetNetworkSeat(kBrowserSeat, true);
    window->listenOnLoopbackOnly = true;
    window->askHostPort = [] { return std::optional<int>(0); };
    std::unique_ptr<SightCheck> sight;
    std::unique_ptr<NetGuest> guest;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QString link;
    bool seated = false;
    window->tellHostInvitation = [&](const QString&) {
        sight = std::make_unique<SightCheck>(*window->NetworkHost());
        link = InvitationLink(*window->NetworkHost(), *window->NetworkTable());
        GuestSetup setup;
        setup.port = window->NetworkHost()->Port();
        setup.code = window->NetworkTable()->Code();
        setup.name = QStringLiteral("Аня");
        setup.pauseMs = 0;
        guest = std::make_unique<NetGuest>(setup);
        guest->Connect();
        QStringList arguments{QStringLiteral(LUMO_BROWSER_GAME), QStringLiteral("--link"), link};
        if (const QByteArray shots = qgetenv("LUMO_SHOTS"); !shots.isEmpty())
            arguments << QStringLiteral("--shots") << QString::fromLocal8Bit(shots);
        browser.start(QStringLiteral(LUMO_SYSTEM_PYTHON), arguments);
        seated = WaitUntil(
            [&] { return guest->HasView() && window->NetworkTable()->Connected(kBrowserSeat); },
            60000);
    };
    window->OpenNetworkTable();
    QVERIFY(window->Hosting());
    QVERIFY(seated);

    const bool over = WaitUntil(
        [&] {
            if (window->State().phase == Phase::RoundOver && !window->TableMoving() &&
                QApplication::activeModalWidget() == nullptr)
                window->DealClicked();
            return window->State().phase == Phase::GameOver &&
                   browser.state() == QProcess::NotRunning;
        },
        kGameMs);
    if (const QByteArray shots = qgetenv("LUMO_SHOTS"); !shots.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/window-host.png"));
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
    QVERIFY(WaitUntil([&] { return guest->GameOver(); }));
    for (int seat = 1; seat <= 3; ++seat)
        QCOMPARE(guest->View().scores[seat], s.Scores[seat]);
    for (const std::string& fault : sight->Faults())
        QFAIL(fault.c_str());
    window->CloseNetworkTable();
}

QTEST_MAIN(BrowserWindowTest)
#include "browser_window_test.moc"
