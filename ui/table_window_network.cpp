// The window's commands of play across machines: «Открыть стол по сети…», which opens the
// window's own table to guests (LocalTable hosts it), and «Подключиться к столу…» and «Покинуть
// стол», which seat the window at a table hosted elsewhere (GuestSeat) and take it back.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "net/net_guest.h"
#include "net/net_host.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/guest_seat.h"
#include "ui/local_table.h"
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

std::optional<JoinRequest> AskJoin(QWidget* parent, const JoinRequest& last) {
    JoinDialog dialog(last, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
}

}  // namespace

bool TableWindow::RemoteSeat(int seat) const {
    return local_->RemoteSeat(seat);
}

bool TableWindow::Hosting() const {
    return local_->Hosting();
}

net::NetHost* TableWindow::NetworkHost() const {
    return local_->NetworkHost();
}

net::NetTable* TableWindow::NetworkTable() const {
    return local_->NetworkTable();
}

void TableWindow::OpenNetworkTable() {
    if (Hosting() || !table_->OwnsGame()) return;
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
    Game().ResetTable();
    net::TableSetup setup;
    setup.playerCount = state_.PlayerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        setup.kinds[seat] = playersBox_->NetworkSeat(seat) ? net::SeatKind::Network
                            : state_.PlayerKind[seat] == 0 ? net::SeatKind::Host
                                                           : net::SeatKind::Computer;
        setup.names[seat] = QString::fromStdString(SeatName(seat));
    }
    net::TableDriver driver;
    driver.play = [this](const Move& move) { return local_->PlayGuestMove(move); };
    // The state stands at a move boundary whenever the window is called: a seat changes hands
    // at once, and a computer's move thought for it meanwhile is not played.
    driver.betweenMoves = [](std::function<void()> change) { change(); };
    driver.seatsChanged = [this] {
        scene_->ShowSeatNames();
        GoOnWhenFree();
    };
    local_->Host(std::move(host), setup, std::move(driver));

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
        .arg(NetworkHost()->Address() == QHostAddress(QHostAddress::Any)
                 ? OwnAddresses().join(QStringLiteral(" или "))
                 : NetworkHost()->Address().toString())
        .arg(NetworkHost()->Port())
        .arg(NetworkTable()->Code());
}

void TableWindow::CloseNetworkTable() {
    local_->CloseNetworkTable();
}

// ---------------------------------------------------------------------------------------------
// A seat at a table hosted elsewhere

// The queries of the seat at a table hosted elsewhere answer as an empty seat while the window
// has none.
net::NetGuest* TableWindow::NetworkGuest() const {
    return guest_ ? guest_->Guest() : nullptr;
}

int TableWindow::HostSeatOf(int seat) const {
    return guest_ ? guest_->HostSeatOf(seat) : 0;
}

int TableWindow::GuestRedraws() const {
    return guest_ ? guest_->Redraws() : 0;
}

bool TableWindow::GuestToMove() const {
    return guest_ && guest_->GuestToMove();
}

void TableWindow::JoinNetworkTable() {
    if (Hosting() || !table_->OwnsGame()) return;
    if (state_.GameRunning() &&
        !Confirm(QStringLiteral("Идущая игра будет закончена. Подключиться к столу?")))
        return;
    ExtraSettings& extra = files_.Extra();
    JoinRequest last{extra.joinAddress, extra.joinPort, QString(), extra.joinName};
    // The first time, the name typed for the player at this screen.
    for (int i = 0; i < playersBox_->PlayerCount() && last.name.isEmpty(); ++i)
        if (const int seat = SeatInPlay(playersBox_->PlayerCount(), i);
            playersBox_->PlayerKind(seat) == 0 && !playersBox_->NetworkSeat(seat))
            last.name = playersBox_->NameEdit(seat)->text().trimmed().left(net::kMaxNameChars);
    const std::optional<JoinRequest> asked = askJoinTable ? askJoinTable() : AskJoin(this, last);
    if (!asked) return;
    // Whoever answered, nothing the host would refuse unread goes out.
    const JoinFields fields{asked->address, QString::number(asked->port), asked->code, asked->name};
    if (const QString problem = JoinProblem(fields); !problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Подключиться к столу"), problem);
        return;
    }
    const JoinRequest request = JoinRequestOf(fields);
    if (extra.joinAddress != request.address || extra.joinPort != request.port ||
        extra.joinName != request.name) {
        extra.joinAddress = request.address;
        extra.joinPort = request.port;
        extra.joinName = request.name;
        files_.WriteExtra();
    }
    if (state_.GameRunning()) Game().AbandonGame();
    peekMode_ = false;
    guest_ = std::make_unique<GuestSeat>(
        state_, *this, *scene_,
        TableDialogs{suitDialog_, playersBox_, parametersBox_, gameOverBox_}, files_);
    table_ = guest_.get();
    guest_->Join(request, guestLinkTimes);
}

void TableWindow::LeaveNetworkTable() {
    if (!guest_) return;
    if (guest_->EverWelcomed() && state_.GameRunning() &&
        !Confirm(QStringLiteral("Покинуть стол? За ваше место будет играть компьютер хозяина.\n"
                                "Пока стол открыт, вы сможете вернуться на своё место: "
                                "подключитесь к нему снова с тем же кодом.")))
        return;
    EndGuestSession({});
}

void TableWindow::EndGuestSession(const QString& notice) {
    if (!guest_) return;
    // The seat may be the one telling: it goes once the event loop has it again.
    table_ = local_.get();
    guest_->Leave();
    guest_.release()->deleteLater();
    // An empty table of the window's own, as at the start.
    playersBox_->CopyInto(state_);
    PlayAtChosenLevels();
    Game().ResetTable();
    ApplyMenuSet(MenuSet::NoGame);
    scene_->SetPassButton(false, false);
    scene_->SetDealButton(true);
    scene_->ScoreTableSetColour(ScoreColour::Menu);
    scene_->Marks().RefreshHints();
    scene_->Tell("");
    scene_->RepaintTable();
    if (!notice.isEmpty()) QMessageBox::information(this, QStringLiteral("Игра по сети"), notice);
}

bool TableWindow::Confirm(const QString& question) {
    return confirmAbandon ? confirmAbandon() : AskYesNo(this, question);
}

GameState TableWindow::OwnSettings() const {
    GameState own;
    playersBox_->CopyInto(own);
    own.AnimDelay = state_.AnimDelay;
    own.BackDesign = state_.BackDesign;
    return table_->OwnsGame() ? state_ : own;
}

}  // namespace lumo
