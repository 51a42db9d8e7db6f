// The window's play across machines as the network library hands it to the window.
#include "ui/network_part.h"

#include "net/net_guest.h"
#include "net/net_host.h"
#include "ui/table_network.h"

namespace lumo {

namespace {

// Hands the window's calls on to the TableNetwork it creates. The last four methods work on the
// table or host passed in instead, because the window sees those types only as forward
// declarations and cannot call them itself.
class WindowNetwork final : public NetworkPart {
  public:
    explicit WindowNetwork(const NetworkPlace& p)
        : network_(new TableNetwork(p.window, p.frame, p.state, p.files, p.dialogs, p.local,
                                    p.scene, p.input, p.table)) {}
    // The guest's connection ends before the window it reports to.
    ~WindowNetwork() override { delete network_; }
    // A copy would delete the same network_ a second time.
    WindowNetwork(const WindowNetwork&) = delete;
    WindowNetwork& operator=(const WindowNetwork&) = delete;

    void OpenNetworkTable() override { network_->OpenNetworkTable(); }
    void JoinNetworkTable() override { network_->JoinNetworkTable(); }
    void LeaveNetworkTable() override { network_->LeaveNetworkTable(); }
    void EndGuestSession(const QString& notice) override { network_->EndGuestSession(notice); }
    bool SeatedAsGuest() const override { return network_->SeatedAsGuest(); }
    net::NetGuest* NetworkGuest() const override { return network_->NetworkGuest(); }
    int HostSeatOf(int seat) const override { return network_->HostSeatOf(seat); }
    bool GuestToMove() const override { return network_->GuestToMove(); }
    int GuestRedraws() const override { return network_->GuestRedraws(); }

    // Goes by the seat's kind, so it is true even while no guest is connected there.
    bool RemoteSeat(const net::NetTable& table, int seat) const override {
        return table.KindOf(seat) == net::SeatKind::Network;
    }
    QString GuestName(const net::NetTable& table, int seat) const override {
        return table.Connected(seat) ? table.NameOf(seat) : QString();
    }
    void Settled(net::NetTable& table) override { table.Settled(); }
    void CloseAll(net::NetHost& host) override { host.CloseAll(QStringLiteral("host_closed")); }

  private:
    // Deleting a QObject takes it off its parent's list, so the window does not delete it again;
    // this part must therefore go before the window's children do.
    TableNetwork* network_;  // a child of the window, gone before it
};

}  // namespace

}  // namespace lumo

// C linkage keeps the name unmangled, and it must match kMakeNetworkPart, by which OpenNetworkPart
// looks it up. The caller owns the result and deletes it through NetworkPart's virtual destructor.
extern "C" lumo::NetworkPart* lumo_make_network_part(const lumo::NetworkPlace& place) {
    return new lumo::WindowNetwork(place);
}
