// The window's own table opened to the network: «Открыть стол по сети…». The window's engine
// stays the one authority of the game; a net table beside it hears that engine, sends each guest
// what its seat may see and plays the guests' checked moves on it, as a served table does on its
// own. What the table asks of it at every step goes through the network library's part.
#include "net/net_host.h"
#include "ui/local_table.h"

namespace lumo {

void LocalTable::Host(std::unique_ptr<net::NetHost> host, const net::TableSetup& setup,
                      net::TableDriver driver) {
    netHost_ = std::move(host);
    netTable_ = &netHost_->AttachTable(engine_, setup, std::move(driver));
    ApplyHostingMenu();
}

}  // namespace lumo
