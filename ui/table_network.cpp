/*
 * Moves the window between its own table, that table opened to guests, and a seat at a table
 * hosted elsewhere. Opening and joining do nothing while the local table is hosting or the current
 * table does not own its game. The switch itself is table_, a reference to the window's own
 * pointer: joining points it at a new GuestSeat, and EndGuestSession points it back at the local
 * table. Both tables work on the same state_, so one game is ended or reset before the other takes
 * over. Answers are checked before anything changes, so a cancelled dialog leaves the table as it
 * was.
 */
#include "ui/table_network.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QMessageBox>

#include "net/net_guest.h"
#include "net/net_host.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/guest_seat.h"
#include "ui/local_table.h"
#include "ui/network_dialogs.h"
#include "ui/table_files.h"
#include "ui/table_input.h"
#include "ui/table_window.h"

namespace lumo {

TableNetwork::TableNetwork(TableWindow& window, TableFrame& frame, GameState& state,
                           TableFiles& files, TableDialogs dialogs, LocalTable& local,
                           TableScene& scene, TableInput& input, SeatedTable*& table)
    : QObject(&window),
      window_(window),
      frame_(frame),
      state_(state),
      files_(files),
      dialogs_(dialogs),
      players_(*dialogs.players),
      local_(local),
      scene_(scene),
      input_(input),
      table_(table) {}

// Defaulted here rather than in the header, where GuestSeat is only declared: unique_ptr needs the
// whole type to delete it.
TableNetwork::~TableNetwork() = default;

net::NetGuest* TableNetwork::NetworkGuest() const {
    return guest_ ? guest_->Guest() : nullptr;
}

int TableNetwork::HostSeatOf(int seat) const {
    // Seats count from 1, so 0 stands for no seat.
    return guest_ ? guest_->HostSeatOf(seat) : 0;
}

int TableNetwork::GuestRedraws() const {
    return guest_ ? guest_->Redraws() : 0;
}

bool TableNetwork::GuestToMove() const {
    return guest_ && guest_->GuestToMove();
}

void TableNetwork::OpenNetworkTable() {
    if (local_.Hosting() || !table_->OwnsGame()) return;
    bool anyNetworkSeat = false;
    // Only seats in play are asked: a network seat left over beyond the chosen number of players
    // does not open the table.
    for (int i = 0; i < players_.PlayerCount(); ++i)
        anyNetworkSeat =
            anyNetworkSeat || players_.NetworkSeat(SeatInPlay(players_.PlayerCount(), i));
    if (!anyNetworkSeat) {
        QMessageBox::information(
            &window_, QStringLiteral("Открыть стол по сети"),
            QStringLiteral("За столом нет мест «Игрок по сети».\n"
                           "Выберите их в «Настройки → Игроки» и откройте стол снова."));
        return;
    }
    std::optional<HostPlace> place;
    // A hook of the window answers in place of the dialog, askHostPlace before askHostPort. The
    // latter gives a port only, so the stored address goes with it. No answer from whichever was
    // asked ends the method below with nothing changed.
    if (window_.askHostPlace) {
        place = window_.askHostPlace();
    } else if (window_.askHostPort) {
        if (const std::optional<int> port = window_.askHostPort())
            place = HostPlace{files_.Extra().hostAddress, *port};
    } else {
        place = AskHostPlace(&window_, files_.Extra().hostAddress, files_.Extra().hostPort);
    }
    if (!place) return;
    const int port = place->port;

    // The host stays local to this method until it listens. When the port cannot be opened, it is
    // destroyed on return, and neither the settings nor the game on the table has been touched.
    auto host = std::make_unique<net::NetHost>();
    host->ServePictures(window_.CardPicturesForBrowsers());
    QString error;
    QHostAddress address =
        place->address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(place->address);
    // Overrides the chosen address for listening only; the settings below still keep the address
    // as it was given.
    if (window_.listenOnLoopbackOnly) address = QHostAddress(QHostAddress::LocalHost);
    if (!host->Listen(address, static_cast<quint16>(port), &error)) {
        QMessageBox::warning(&window_, QStringLiteral("Открыть стол по сети"),
                             QStringLiteral("Не удалось открыть порт %1: %2").arg(port).arg(error));
        return;
    }
    // The place is offered again next time, kept beside the settings.
    ExtraSettings& extra = files_.Extra();
    // Port 0 never replaces the stored port. With 4000 stored, an answer of 0 and the same address
    // writes nothing; 0 with a new address saves the address and keeps 4000.
    if ((port != 0 && port != extra.hostPort) || place->address != extra.hostAddress) {
        if (port != 0) extra.hostPort = static_cast<quint16>(port);
        extra.hostAddress = place->address;
        files_.WriteExtra();
    }

    // The game starts afresh, with the seats as the players dialog has them.
    players_.CopyInto(state_);
    window_.PlayAtChosenLevels();
    local_.Game().ResetTable();
    // Filled only after the players dialog was copied into state_, since the player count and the
    // kinds of the seats are read from there.
    net::TableSetup setup;
    setup.playerCount = state_.PlayerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        // The network mark is tested first, so it wins over whatever state_ holds for that seat.
        setup.kinds[seat] = players_.NetworkSeat(seat) ? net::SeatKind::Network
                            : state_.IsPerson(seat)    ? net::SeatKind::Host
                                                       : net::SeatKind::Computer;
        setup.names[seat] = QString::fromStdString(window_.SeatName(seat));
    }
    // A guest's move is on the engine already when the window hears of it; its events play out
    // after those still on their way. A seat changes hands at once: a computer's move thought
    // for it meanwhile is not played.
    net::TableDriver driver;
    driver.moved = [this] { frame_.GoOnWhenFree(); };
    driver.seatsChanged = [this] {
        scene_.ShowSeatNames();
        frame_.GoOnWhenFree();
    };
    // The host now belongs to the local table, so the invitation below reaches it through local_.
    local_.Host(std::move(host), setup, std::move(driver));

    // The friends may take their seats while the invitation is read; the first deal follows it.
    const QString invitation = InvitationText(*local_.NetworkHost(), *local_.NetworkTable());
    if (window_.tellHostInvitation)
        window_.tellHostInvitation(invitation);
    else
        ShowInvitation(&window_, invitation,
                       InvitationLink(*local_.NetworkHost(), *local_.NetworkTable()));
    // Asked again, because the table may no longer be open once the invitation has been put away.
    if (local_.Hosting()) window_.NewGame();
}

void TableNetwork::JoinNetworkTable() {
    if (local_.Hosting() || !table_->OwnsGame()) return;
    // Agreeing here ends nothing yet. The game is abandoned only after a request was given and
    // passed its check, so backing out of the next dialog keeps it.
    if (state_.GameRunning() &&
        !frame_.Confirm(QStringLiteral("Идущая игра будет закончена. Подключиться к столу?")))
        return;
    ExtraSettings& extra = files_.Extra();
    // Address, port and name are remembered from the last time, but the code is not and starts
    // empty. The loop below runs only while the name is empty and stops at the first seat that
    // supplies one.
    JoinRequest last{extra.joinAddress, extra.joinPort, QString(), extra.joinName};
    // The first time, the name typed for the player at this screen.
    for (int i = 0; i < players_.PlayerCount() && last.name.isEmpty(); ++i)
        if (const int seat = SeatInPlay(players_.PlayerCount(), i);
            players_.PlayerKind(seat) == 0 && !players_.NetworkSeat(seat))
            last.name = players_.NameEdit(seat)->text().trimmed().left(net::kMaxNameChars);
    const std::optional<JoinRequest> asked =
        window_.askJoinTable ? window_.askJoinTable() : AskJoin(&window_, last);
    if (!asked) return;
    // Whoever answered, nothing the host would refuse unread goes out.
    const JoinFields fields{asked->address, QString::number(asked->port), asked->code, asked->name,
                            asked->watch};
    if (const QString problem = JoinProblem(fields); !problem.isEmpty()) {
        QMessageBox::warning(&window_, QStringLiteral("Подключиться к столу"), problem);
        return;
    }
    // From here on the checked fields count, not the raw answer: both the saved settings and the
    // guest's seat take this request.
    const JoinRequest request = JoinRequestOf(fields);
    if (extra.joinAddress != request.address || extra.joinPort != request.port ||
        (!request.watch && extra.joinName != request.name)) {
        extra.joinAddress = request.address;
        extra.joinPort = request.port;
        if (!request.watch) extra.joinName = request.name;  // a watcher gave none
        files_.WriteExtra();
    }
    // The guest's seat is given the same state_, so the local game has to be over before the seat
    // is made.
    if (state_.GameRunning()) local_.Game().AbandonGame();
    input_.EndPeek();
    guest_ = std::make_unique<GuestSeat>(state_, frame_, scene_, dialogs_, files_);
    // Set before Join, so that whatever Join sets off already finds the guest's seat as the
    // window's table.
    table_ = guest_.get();
    guest_->Join(request, window_.guestLinkTimes);
}

void TableNetwork::LeaveNetworkTable() {
    if (!guest_) return;
    // A watcher leaves no seat behind.
    if (guest_->EverWelcomed() && !guest_->Watching() && state_.GameRunning() &&
        !frame_.Confirm(
            QStringLiteral("Покинуть стол? За ваше место будет играть компьютер хозяина.\n"
                           "Пока стол открыт, вы сможете вернуться на своё место: "
                           "подключитесь к нему снова с тем же кодом.")))
        return;
    EndGuestSession({});
}

void TableNetwork::EndGuestSession(const QString& notice) {
    // A second call finds no guest and does nothing, so the end of a session may be told more than
    // once.
    if (!guest_) return;
    // The seat may be the one telling: it goes once the event loop has it again.
    table_ = &local_;
    // table_ is back on the local table by now, so nothing reaches the leaving seat through it.
    guest_->Leave();
    // release() empties guest_ at once, so SeatedAsGuest and the other queries answer as without a
    // seat, while the object itself lives until the event loop deletes it.
    guest_.release()->deleteLater();
    // An empty table of the window's own, as at the start.
    players_.CopyInto(state_);
    window_.PlayAtChosenLevels();
    local_.Game().ResetTable();
    window_.ApplyMenuSet(MenuSet::NoGame);
    scene_.SetPassButton(false, false);
    scene_.SetDealButton(true);
    scene_.ScoreTableSetColour(ScoreColour::Menu);
    scene_.Marks().RefreshHints();
    scene_.Tell("");
    scene_.RepaintTable();
    // Shown last: the box holds this method until it is closed, and the window behind it should
    // already show its own empty table.
    if (!notice.isEmpty())
        QMessageBox::information(&window_, QStringLiteral("Игра по сети"), notice);
}

}  // namespace lumo
