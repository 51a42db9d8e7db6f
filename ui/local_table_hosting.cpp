// The window's own table opened to the network: «Открыть стол по сети…». The window's engine
// stays the one authority of the game; a net table beside it hears that engine, sends each guest
// what its seat may see and plays the guests' checked moves on it, as a served table does on its
// own.
#include "net/net_host.h"
#include "ui/local_table.h"

namespace lumo {

bool LocalTable::RemoteSeat(int seat) const {
    return netTable_ != nullptr && seat >= 1 && seat <= kSeats &&
           netTable_->KindOf(seat) == net::SeatKind::Network;
}

void LocalTable::Host(std::unique_ptr<net::NetHost> host, const net::TableSetup& setup,
                      net::TableDriver driver) {
    netHost_ = std::move(host);
    netTable_ = &netHost_->AttachTable(engine_, setup, std::move(driver));
    ApplyHostingMenu();
}

void LocalTable::CloseNetworkTable() {
    if (!Hosting()) return;
    netHost_->CloseAll(QStringLiteral("host_closed"));
    netTable_ = nullptr;
    // The sockets finish closing with the host, after this event.
    netHost_.release()->deleteLater();
    ApplyHostingMenu();
    scene_.ShowSeatNames();
    frame_.GoOnWhenFree();
}

void LocalTable::ShareTable() {
    if (netTable_ != nullptr) netTable_->Settled();
}

// While the table is open to the network its seats and its game stay as the guests know them;
// a table of the window's own may be left for another's, and its advice asked.
void LocalTable::ApplyHostingMenu() {
    frame_.SetCommandEnabled("OpenNetworkTable", !Hosting());
    frame_.SetCommandEnabled("Advise", true);
    frame_.SetCommandEnabled("JoinNetworkTable", !Hosting());
    frame_.SetCommandEnabled("LeaveNetworkTable", false);
    if (!Hosting()) return;
    frame_.SetCommandEnabled("ChoosePlayers", false);
    frame_.SetCommandEnabled("LoadGame", false);
}

}  // namespace lumo
