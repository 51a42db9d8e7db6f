// The game as the player starts it, without the network library linked in: Qt's network
// libraries stay out of the process until a table is first opened to the network; then the
// library is found beside the program and hosts the table.
#include <QFile>
#include <QLabel>
#include <QtTest>

#include "ui/dialogs/players_dialog.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

bool Loaded(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

class NetworkOpeningTest : public QObject {
    Q_OBJECT
  private slots:
    void NetworkLibrariesComeWithTheFirstNetworkTable();
};

void NetworkOpeningTest::NetworkLibrariesComeWithTheFirstNetworkTable() {
    auto window = OpenTable(2, {});
    for (const char* library : {"libQt6Network", "libQt6WebSockets", "liblumo-network"})
        QVERIFY2(!Loaded(library), library);
    for (int seat = 2; seat <= kSeats; ++seat)
        window->PlayersBox()->SetNetworkSeat(seat, true);
    window->listenOnLoopbackOnly = true;
    window->askHostPort = [] { return std::optional<int>(0); };
    QString invitation;
    window->tellHostInvitation = [&invitation](const QString& text) { invitation = text; };
    window->OpenNetworkTable();
    QVERIFY(window->Hosting());
    QVERIFY(!invitation.isEmpty());
    for (const char* library : {"libQt6Network", "libQt6WebSockets", "liblumo-network"})
        QVERIFY2(Loaded(library), library);
    QVERIFY(window->RemoteSeat(SeatInPlay(window->PlayersBox()->PlayerCount(), 1)));
    window->CloseNetworkTable();
    QVERIFY(!window->Hosting());
    QVERIFY(SettleAll());
}

QTEST_MAIN(NetworkOpeningTest)
#include "network_opening_test.moc"
