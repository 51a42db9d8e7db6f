/*
 * Turns the bytes at the front of a connection's stream into a request head, or into a fault
 * carrying the status to answer. ReadRequestHead goes line by line, checks each piece with the
 * small text tests before storing it, and keeps nothing between calls: while the head is
 * unfinished, the caller must pass the same bytes again from the start, with more added. The
 * RequestHead methods then work on the stored fields and rely on header names having been lowered
 * during reading.
 */
#include "net/http_request.h"

namespace lumo::net {

namespace {

bool IsTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127) return false;
    return QByteArrayView("()<>@,;:\\\"/[]?={}").indexOf(c) < 0;
}

bool IsToken(QByteArrayView text) {
    if (text.isEmpty()) return false;
    for (char c : text)
        if (!IsTokenChar(c)) return false;
    return true;
}

// A target's bytes are visible ASCII only: no space, no control character, nothing above 126.
bool IsTargetText(QByteArrayView text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127) return false;
    }
    return true;
}

// Lines are split at CR LF pairs, so a lone CR or LF can still sit inside a value; it is refused
// here. Tabs and bytes above 127 pass.
bool IsHeaderValueText(QByteArrayView text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 32 && c != '\t') || u == 127) return false;
    }
    return true;
}

HeadReading Fault(HeadState state, int status) {
    HeadReading reading;
    reading.state = state;
    reading.status = status;
    return reading;
}

// Compares whole elements, so "Upgrade, Keep-Alive" has "keep-alive" but not "alive". `word` must
// be lower case, since just the list's parts are lowered.
bool ListHas(QByteArrayView list, QByteArrayView word) {
    for (const QByteArray& part : QByteArray(list.data(), list.size()).split(','))
        if (part.trimmed().toLower() == word) return true;
    return false;
}

}  // namespace

QByteArray RequestHead::Header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return {};
}

// Tells a header sent with an empty value from one not sent, which Header cannot.
bool RequestHead::Has(QByteArrayView name) const {
    for (const auto& header : headers)
        if (header.first == name) return true;
    return false;
}

QByteArray RequestHead::Path() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray RequestHead::Query() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? QByteArray() : target.mid(query + 1);
}

bool RequestHead::IsWebSocketUpgrade() const {
    return method == "GET" && ListHas(Header("upgrade"), "websocket");
}

bool RequestHead::KeepsAlive() const {
    const QByteArray connection = Header("connection");
    // HTTP/1.0 closes unless asked to stay open; HTTP/1.1 stays open unless asked to close.
    if (version == "HTTP/1.0") return ListHas(connection, "keep-alive");
    return !ListHas(connection, "close");
}

HeadReading ReadRequestHead(QByteArrayView bytes) {
    const qsizetype firstEnd = bytes.indexOf(QByteArrayView("\r\n"));
    if (firstEnd < 0) {
        // Without this bound a line that never ends would be awaited for ever; exactly 2048 bytes
        // may still wait.
        if (bytes.size() > kMaxRequestLineBytes) return Fault(HeadState::TooLarge, 414);
        return {};
    }
    if (firstEnd > kMaxRequestLineBytes) return Fault(HeadState::TooLarge, 414);

    HeadReading reading;
    RequestHead& head = reading.head;
    const QByteArrayView line = bytes.first(firstEnd);
    const qsizetype space1 = line.indexOf(' ');
    // Counted from just after the first space: "GET / HTTP/1.1" gives space1 = 3 and space2 = 1,
    // so the version starts at 6. A space2 of 0 means an empty target.
    const qsizetype space2 = space1 < 0 ? -1 : line.sliced(space1 + 1).indexOf(' ');
    if (space1 <= 0 || space2 <= 0) return Fault(HeadState::Bad, 400);
    const QByteArrayView method = line.first(space1);
    const QByteArrayView target = line.sliced(space1 + 1, space2);
    const QByteArrayView version = line.sliced(space1 + 1 + space2 + 1);
    if (!IsToken(method) || !IsTargetText(target) || !target.startsWith('/'))
        return Fault(HeadState::Bad, 400);
    // A further space in the line would fall into the version and fail here.
    if (version != QByteArrayView("HTTP/1.1") && version != QByteArrayView("HTTP/1.0"))
        return Fault(HeadState::Bad, 400);
    head.method = method.toByteArray();
    head.target = target.toByteArray();
    head.version = version.toByteArray();

    qsizetype at = firstEnd + 2;
    for (;;) {
        const qsizetype end = bytes.sliced(at).indexOf(QByteArrayView("\r\n"));
        if (end < 0) {
            if (bytes.size() - at > kMaxHeaderLineBytes || bytes.size() > kMaxRequestHeadBytes)
                return Fault(HeadState::TooLarge, 431);
            return {};
        }
        // Measured to the end of this line, so a body or a next request already in `bytes` does
        // not count against the head.
        if (end > kMaxHeaderLineBytes || at + end + 2 > kMaxRequestHeadBytes)
            return Fault(HeadState::TooLarge, 431);
        const QByteArrayView header = bytes.sliced(at, end);
        at += end + 2;
        if (header.isEmpty()) break;
        // Tested after the empty line has ended the loop, so 48 headers pass and a 49th is
        // refused.
        if (static_cast<int>(head.headers.size()) >= kMaxHeaderCount)
            return Fault(HeadState::TooLarge, 431);
        // A folded line (obsolete) or a space before the colon could hide a header from one
        // reader and show it to another: neither is taken.
        const qsizetype colon = header.indexOf(':');
        if (colon <= 0 || !IsToken(header.first(colon))) return Fault(HeadState::Bad, 400);
        const QByteArrayView value = header.sliced(colon + 1);
        if (!IsHeaderValueText(value)) return Fault(HeadState::Bad, 400);
        head.headers.emplace_back(header.first(colon).toByteArray().toLower(),
                                  value.toByteArray().trimmed());
    }
    head.length = at;
    const QByteArray length = head.Header("content-length");
    // The length is compared as text: anything but an absent, empty or plain "0" value counts as a
    // body.
    head.announcesBody = head.Has("transfer-encoding") || (!length.isEmpty() && length != "0");
    reading.state = HeadState::Complete;
    return reading;
}

}  // namespace lumo::net
