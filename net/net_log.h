// What the network side tells a person finding out why a friend cannot join: the host listening,
// connections turned away and why, greetings refused and why, seats taken, dropped and taken
// back; the guest's connection and what the host answered. Off unless asked for:
//   QT_LOGGING_RULES="lumo.net.*.info=true" lumo-cli serve
// The lines name addresses, ports, seats and the protocol's reason words; never a table code or
// a seat token, which are the table's only locks.
#pragma once

#include <QLoggingCategory>
#include <QString>

class QWebSocket;

namespace lumo::net {

Q_DECLARE_LOGGING_CATEGORY(HostLog)   // lumo.net.host
Q_DECLARE_LOGGING_CATEGORY(GuestLog)  // lumo.net.guest

// The peer of a connection as "address:port".
QString PeerOf(const QWebSocket& socket);

// A word that came from the other side (a reason, an origin), cut short and kept to visible
// ASCII, so that a hostile peer cannot write a terminal's control sequences into the log.
QString Loggable(const QString& word);

}  // namespace lumo::net
