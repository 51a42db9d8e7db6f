// The table opened to the network: «Открыть стол по сети…». The window's own engine stays the one
// authority of the game; a net table beside it hears that engine, sends each guest what its seat
// may see and plays the guests' checked moves on it, as a served table does on its own.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "net/net_host.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/table_window.h"

namespace lumo {

namespace {

// The addresses friends may reach this computer at: every IPv4 address that is up and not the
// loopback's; the loopback alone when there is no other.
QStringList OwnAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (!(face.flags() & QNetworkInterface::IsUp) ||
            (face.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses << entry.ip().toString();
    }
    if (addresses.isEmpty()) addresses << QStringLiteral("127.0.0.1");
    return addresses;
}

// Where to open the table, asked with the last place offered; nullopt when cancelled. The
// friends may reach it from every network this computer is on, by one address of it only, or
// from this computer alone.
std::optional<TableWindow::HostPlace> AskHostPlace(QWidget* parent, const QString& address,
                                                   quint16 offered) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Открыть стол по сети"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text =
        new QLabel(QStringLiteral("Места «Игрок по сети» займут друзья со своих компьютеров.\n"
                                  "Пока место не занято, за него играет компьютер."),
                   &dialog);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    auto* port = new QSpinBox(&dialog);
    port->setObjectName(QStringLiteral("PortBox"));
    port->setRange(1024, 65535);
    port->setValue(offered);
    form->addRow(QStringLiteral("Порт:"), port);
    auto* where = new QComboBox(&dialog);
    where->setObjectName(QStringLiteral("AddressBox"));
    where->addItem(QStringLiteral("из всех сетей этого компьютера"), QString());
    for (const QString& own : OwnAddresses())
        if (own != QLatin1String("127.0.0.1"))
            where->addItem(QStringLiteral("только по адресу %1").arg(own), own);
    where->addItem(QStringLiteral("только с этого компьютера"), QStringLiteral("127.0.0.1"));
    where->setCurrentIndex(std::max(0, where->findData(address)));
    form->addRow(QStringLiteral("Гости подключаются:"), where);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Открыть стол"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return TableWindow::HostPlace{where->currentData().toString(), port->value()};
}

}  // namespace

bool TableWindow::RemoteSeat(int seat) const {
    return netTable_ != nullptr && seat >= 1 && seat <= kSeats &&
           netTable_->KindOf(seat) == net::SeatKind::Network;
}

void TableWindow::OpenNetworkTable() {
    if (Hosting() || Joined()) return;
    bool anyNetworkSeat = false;
    for (int i = 0; i < playersBox_->PlayerCount(); ++i)
        anyNetworkSeat =
            anyNetworkSeat || playersBox_->NetworkSeat(SeatInPlay(playersBox_->PlayerCount(), i));
    if (!anyNetworkSeat) {
        QMessageBox::information(
            this, QStringLiteral("Открыть стол по сети"),
            QStringLiteral("За столом нет мест «Игрок по сети».\n"
                           "Выберите их в «Настройки → Игроки» и откройте стол снова."));
        return;
    }
    std::optional<HostPlace> place;
    if (askHostPlace) {
        place = askHostPlace();
    } else if (askHostPort) {
        if (const std::optional<int> port = askHostPort())
            place = HostPlace{files_.Extra().hostAddress, *port};
    } else {
        place = AskHostPlace(this, files_.Extra().hostAddress, files_.Extra().hostPort);
    }
    if (!place) return;
    const int port = place->port;

    auto host = std::make_unique<net::NetHost>();
    QString error;
    QHostAddress address =
        place->address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(place->address);
    if (listenOnLoopbackOnly) address = QHostAddress(QHostAddress::LocalHost);
    if (!host->Listen(address, static_cast<quint16>(port), &error)) {
        QMessageBox::warning(this, QStringLiteral("Открыть стол по сети"),
                             QStringLiteral("Не удалось открыть порт %1: %2").arg(port).arg(error));
        return;
    }
    // The place is offered again next time, kept beside the settings.
    ExtraSettings& extra = files_.Extra();
    if ((port != 0 && port != extra.hostPort) || place->address != extra.hostAddress) {
        if (port != 0) extra.hostPort = static_cast<quint16>(port);
        extra.hostAddress = place->address;
        files_.WriteExtra();
    }

    // The game starts afresh, with the seats as the players dialog has them.
    playersBox_->CopyInto(state_);
    PlayAtChosenLevels();
    engine_.ResetTable();
    net::TableSetup setup;
    setup.playerCount = state_.PlayerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        setup.kinds[seat] = playersBox_->NetworkSeat(seat) ? net::SeatKind::Network
                            : state_.IsPerson(seat)        ? net::SeatKind::Host
                                                           : net::SeatKind::Computer;
        setup.names[seat] = QString::fromStdString(SeatName(seat));
    }
    // A guest's move is on the engine already when the window hears of it; its events play out
    // after those still on their way. A seat changes hands at once: a computer's move thought
    // for it meanwhile is not played (PlayComputerMove).
    net::TableDriver driver;
    driver.moved = [this] { GoOnWhenFree(); };
    driver.seatsChanged = [this] {
        ShowSeatNames();
        GoOnWhenFree();
    };
    netHost_ = std::move(host);
    netTable_ = &netHost_->AttachTable(engine_, setup, std::move(driver));
    ApplyHostingMenu();

    // The friends may take their seats while the invitation is read; the first deal follows it.
    const QString invitation = Invitation();
    if (tellHostInvitation)
        tellHostInvitation(invitation);
    else
        QMessageBox::information(this, QStringLiteral("Стол открыт"), invitation);
    if (Hosting()) NewGame();
}

QString TableWindow::Invitation() const {
    return QStringLiteral(
               "Стол открыт. Скажите друзьям:\n\n"
               "адрес: %1\nпорт: %2\nкод стола: %3\n\n"
               "Код показан один раз.\n"
               "Соединение не шифруется: через интернет играйте по туннелю SSH или VPN.")
        .arg(netHost_->Address() == QHostAddress(QHostAddress::Any)
                 ? OwnAddresses().join(QStringLiteral(" или "))
                 : netHost_->Address().toString())
        .arg(netHost_->Port())
        .arg(netTable_->Code());
}

void TableWindow::CloseNetworkTable() {
    if (!Hosting()) return;
    netHost_->CloseAll(QStringLiteral("host_closed"));
    netTable_ = nullptr;
    // The sockets finish closing with the host, after this event.
    netHost_.release()->deleteLater();
    ApplyHostingMenu();
    ShowSeatNames();
    GoOnWhenFree();
}

void TableWindow::ShareTable() {
    if (netTable_ != nullptr) netTable_->Settled();
}

// While the table is open to the network its seats and its game stay as the guests know them.
void TableWindow::ApplyHostingMenu() {
    SetCommandEnabled("OpenNetworkTable", !Hosting() && !Joined());
    ApplyGuestMenu();
    if (!Hosting()) return;
    SetCommandEnabled("ChoosePlayers", false);
    SetCommandEnabled("LoadGame", false);
}

}  // namespace lumo
