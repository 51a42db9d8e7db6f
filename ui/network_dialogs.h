// The dialogs of play across machines that ask the player where: the place to open a table on,
// the table to join, and the words to give the friends who join.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/join_dialog.h"

class QWidget;

namespace lumo {

namespace net {
class NetHost;
class NetTable;
}  // namespace net

// Where a table opens: the address to listen on ("" for every interface) and the port (0: any
// free port).
struct HostPlace {
    QString address;
    int port = 0;
};

// The addresses friends may reach this computer at.
QStringList OwnAddresses();
// Where to open the table, asked with the last place offered; nullopt when cancelled.
std::optional<HostPlace> AskHostPlace(QWidget* parent, const QString& address, quint16 offered);
// The table to join and the name to sit down under, asked with the last ones; nullopt when
// cancelled.
std::optional<JoinRequest> AskJoin(QWidget* parent, const JoinRequest& last);
// What the host tells the friends: where the table is, and its code; and the link a browser opens
// it with.
QString InvitationText(const net::NetHost& host, const net::NetTable& table);
QString InvitationLink(const net::NetHost& host, const net::NetTable& table);
// The QR code of `text`, `module` pixels a square with the quiet zone around it; a null image when
// the text is too long for one.
QImage QrCode(const QString& text, int module = 6);
// The invitation, with the link's QR code for a phone's camera.
void ShowInvitation(QWidget* parent, const QString& text, const QString& link);

}  // namespace lumo
