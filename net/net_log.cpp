#include "net/net_log.h"

#include <QWebSocket>

namespace lumo::net {

// Warnings only by default, and the network side logs below that: silent unless enabled.
Q_LOGGING_CATEGORY(HostLog, "lumo.net.host", QtWarningMsg)
Q_LOGGING_CATEGORY(GuestLog, "lumo.net.guest", QtWarningMsg)

QString PeerOf(const QWebSocket& socket) {
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}

QString Loggable(const QString& word) {
    constexpr qsizetype kMostChars = 80;
    QString kept;
    for (const QChar c : word.left(kMostChars))
        kept += c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QLatin1Char('?');
    return word.size() > kMostChars ? kept + QStringLiteral("...") : kept;
}

}  // namespace lumo::net
