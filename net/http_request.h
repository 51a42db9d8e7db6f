// The head of an HTTP/1.1 request, read from the bytes a connection sent before its body. The
// host reads it only to tell a WebSocket handshake from a page being fetched, and to answer the
// page's fixed set of files: nothing of it is ever used as a file's name, and everything about it
// is bounded (the line, each header, their number, the whole head).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>
#include <vector>

namespace lumo::net {

inline constexpr int kMaxRequestLineBytes = 2048;
inline constexpr int kMaxHeaderLineBytes = 4096;
inline constexpr int kMaxHeaderCount = 48;
inline constexpr int kMaxRequestHeadBytes = 16384;
// From a connection (or its last answer) to a request's whole head: a slower one is closed.
inline constexpr int kRequestHeadLimitMs = 5000;

struct RequestHead {
    QByteArray method;   // as sent: "GET", "HEAD", …
    QByteArray target;   // origin form: "/", "/app.js", "/cards/5.png?w=120"
    QByteArray version;  // "HTTP/1.1" or "HTTP/1.0"
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // names in lower case, values trimmed
    qsizetype length = 0;        // bytes of the head, its closing empty line included
    bool announcesBody = false;  // a length above nothing, or a transfer coding

    // The value of the first header of that name (lower case), empty when there is none.
    QByteArray Header(QByteArrayView name) const;
    bool Has(QByteArrayView name) const;
    // The path of the target, without its query.
    QByteArray Path() const;
    QByteArray Query() const;
    // A WebSocket handshake: "Upgrade: websocket" on a GET.
    bool IsWebSocketUpgrade() const;
    // The connection may carry another request after this one's answer.
    bool KeepsAlive() const;
};

enum class HeadState {
    Incomplete,  // no empty line yet, and nothing wrong so far
    Complete,
    Bad,       // not a request this host reads: 400
    TooLarge,  // a line, a header or the head past its bound: 431 (414 for the request line)
};

struct HeadReading {
    HeadState state = HeadState::Incomplete;
    int status = 0;  // the answer a fault deserves
    RequestHead head;
};

// Reads the head at the start of `bytes`, which may hold more (a body, the next request) or less
// (the head still on its way).
HeadReading ReadRequestHead(QByteArrayView bytes);

}  // namespace lumo::net
