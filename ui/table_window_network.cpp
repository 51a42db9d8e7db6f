// The window's commands of play across machines: «Открыть стол по сети…», which opens the
// window's own table to guests (LocalTable hosts it), and «Подключиться к столу…» and «Покинуть
// стол», which seat the window at a table hosted elsewhere (GuestSeat) and take it back.
#include <QLineEdit>
#include <QMessageBox>

#include "net/net_guest.h"
#include "net/net_host.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/guest_seat.h"
#include "ui/local_table.h"
#include "ui/network_dialogs.h"
#include "ui/table_input.h"
#include "ui/table_window.h"

namespace lumo {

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
    network_->OpenNetworkTable();
}

void TableWindow::CloseNetworkTable() {
    local_->CloseNetworkTable();
}

void TableWindow::EndGuestSession(const QString& notice) {
    network_->EndGuestSession(notice);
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
