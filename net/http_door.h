// The first thing a connection to the host says decides what it is: a WebSocket handshake goes on
// to the protocol's server untouched, anything else is a browser fetching the table's page and is
// answered here, one request after another on the same connection. A request's head must come
// whole within its time and its bounds; a slow or oversized one is answered and closed.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <functional>

#include "net/http_site.h"

class QTcpSocket;

namespace lumo::net {

struct DoorLimits {
    int headLimitMs = kRequestHeadLimitMs;
    int requestsPerConnection = 200;
    // Page connections from one address at once: a browser opens six, and several browsers may
    // come from one address (a household behind one router, guests through one tunnel). Each
    // closes once idle for headLimitMs.
    int readersPerAddress = 24;
};

class HttpDoor : public QObject {
    Q_OBJECT

  public:
    explicit HttpDoor(HttpSite& site, QObject* parent = nullptr, DoorLimits limits = {});

    // A new connection, which the door watches until its first head is read. The door owns it
    // from then on only if it is a page's: a handshake is handed to `upgrade` with its bytes
    // still unread, the door's part in it over.
    void Take(QTcpSocket* tcp);

    std::function<void(QTcpSocket*)> upgrade;
    // The connection turned out to be a page's (before its first answer).
    std::function<void(QTcpSocket*)> reading;

    // The connection is a page's that the door answers.
    bool Serves(const QTcpSocket* tcp) const;

    long long RequestsAnswered() const { return answered_; }
    long long SlowRequestsClosed() const { return slowClosed_; }

  private:
    struct Visit {
        int requests = 0;
        bool reader = false;
        QHostAddress address;
    };
    void Look(QTcpSocket* tcp);
    void Overdue(QTcpSocket* tcp);
    void Answer(QTcpSocket* tcp, const HttpResponse& response, bool withBody);
    void Forget(QTcpSocket* tcp);

    HttpSite& site_;
    DoorLimits limits_;
    QHash<const QTcpSocket*, Visit> visits_;
    QHash<QHostAddress, int> readers_;  // by address: page connections open
    long long answered_ = 0, slowClosed_ = 0;
};

}  // namespace lumo::net
