#include "net/http_door.h"

#include <QTcpSocket>
#include <QTimer>

namespace lumo::net {

namespace {

// The timer of a connection's deadline lives on the socket, so that it goes with it.
QTimer* DeadlineOf(QTcpSocket* tcp) {
    return tcp->findChild<QTimer*>(QStringLiteral("lumo-http-deadline"),
                                   Qt::FindDirectChildrenOnly);
}

}  // namespace

HttpDoor::HttpDoor(HttpSite& site, QObject* parent, DoorLimits limits)
    : QObject(parent), site_(site), limits_(limits) {}

bool HttpDoor::Serves(const QTcpSocket* tcp) const {
    const auto visit = visits_.constFind(tcp);
    return visit != visits_.constEnd() && visit->reader;
}

void HttpDoor::Take(QTcpSocket* tcp) {
    // A head larger than its bound is refused as soon as that much of it is in; more is not read.
    tcp->setReadBufferSize(kMaxRequestHeadBytes + 1024);
    visits_.insert(tcp, Visit{0, false, tcp->peerAddress()});
    auto* deadline = new QTimer(tcp);
    deadline->setObjectName(QStringLiteral("lumo-http-deadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, tcp] { Overdue(tcp); });
    deadline->start(limits_.headLimitMs);
    connect(tcp, &QTcpSocket::readyRead, this, [this, tcp] { Look(tcp); });
    connect(tcp, &QObject::destroyed, this, [this, tcp] { Forget(tcp); });
    connect(tcp, &QTcpSocket::disconnected, this, [tcp] { tcp->deleteLater(); });
    if (tcp->bytesAvailable() > 0) Look(tcp);
}

void HttpDoor::Look(QTcpSocket* tcp) {
    const auto visit = visits_.find(tcp);
    if (visit == visits_.end()) return;
    while (tcp->state() == QAbstractSocket::ConnectedState) {
        const QByteArray bytes = tcp->peek(kMaxRequestHeadBytes + 1);
        if (bytes.isEmpty()) return;
        const HeadReading read = ReadRequestHead(bytes);
        if (read.state == HeadState::Incomplete) return;
        if (read.state != HeadState::Complete) {
            Answer(tcp, HttpSite::Refusal(read.status), true);
            return;
        }
        if (visit->requests == 0 && read.head.IsWebSocketUpgrade()) {
            // The handshake's bytes stay in the socket for the WebSocket server to read.
            disconnect(tcp, nullptr, this, nullptr);
            delete DeadlineOf(tcp);
            visits_.erase(visit);
            tcp->setReadBufferSize(0);
            if (upgrade) upgrade(tcp);
            return;
        }
        if (!visit->reader) {
            visit->reader = true;
            const int open = ++readers_[visit->address];
            if (reading) reading(tcp);
            if (open > limits_.readersPerAddress) {
                Answer(tcp, HttpSite::Refusal(503), true);
                return;
            }
        }
        tcp->skip(read.head.length);
        ++visit->requests;
        HttpResponse response = site_.Answer(read.head);
        if (visit->requests >= limits_.requestsPerConnection) response.close = true;
        Answer(tcp, response, read.head.method != "HEAD");
        if (response.close) return;
        if (QTimer* deadline = DeadlineOf(tcp)) deadline->start(limits_.headLimitMs);
    }
}

// A request that has not come whole in its time is answered so and closed; a connection kept open
// with nothing more to ask is only closed.
void HttpDoor::Overdue(QTcpSocket* tcp) {
    if (!visits_.contains(tcp)) return;
    if (tcp->bytesAvailable() > 0) {
        ++slowClosed_;
        Answer(tcp, HttpSite::Refusal(408), true);
    } else {
        tcp->disconnectFromHost();
        if (tcp->state() == QAbstractSocket::UnconnectedState) tcp->deleteLater();
    }
}

void HttpDoor::Answer(QTcpSocket* tcp, const HttpResponse& response, bool withBody) {
    ++answered_;
    tcp->write(response.Bytes(withBody));
    if (!response.close) return;
    // Nothing more of this connection is read: what it still sends would only be buffered.
    disconnect(tcp, &QTcpSocket::readyRead, this, nullptr);
    if (QTimer* deadline = DeadlineOf(tcp)) deadline->stop();
    tcp->disconnectFromHost();
    if (tcp->state() == QAbstractSocket::UnconnectedState) tcp->deleteLater();
}

void HttpDoor::Forget(QTcpSocket* tcp) {
    const auto visit = visits_.find(tcp);
    if (visit == visits_.end()) return;
    if (visit->reader) {
        const auto count = readers_.find(visit->address);
        if (count != readers_.end() && --count.value() <= 0) readers_.erase(count);
    }
    visits_.erase(visit);
}

}  // namespace lumo::net
