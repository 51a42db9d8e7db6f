/*
 * Builds the answers to page requests from files loaded once into memory and from pictures drawn
 * on demand. The constructor fills the path table from the embedded resources; Answer then picks a
 * refusal, a picture or a table entry, settles whether the connection closes, and has Finish add
 * the protective headers. Picture checks the number and width before DrawnPicture looks in the
 * recently used list or calls the source. HttpResponse::Bytes turns the result into wire form. The
 * last two functions work out the link by which a guest's browser reaches the host.
 */
#include "net/http_site.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

// The page is compiled into a static library, so nothing would pull its registration into the
// executable unless someone calls it by name.
static void RegisterWebResources() {
    // The macro declares a function of the global namespace, so it has to be used outside
    // lumo::net.
    Q_INIT_RESOURCE(lumo_web);
}

namespace lumo::net {

namespace {

QByteArray StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// The type must be right for scripts and styles, because Finish sends "nosniff" and the browser
// will not guess. Suffixes are matched in lower case.
QByteArray TypeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    if (suffix == QLatin1String("html")) return "text/html; charset=utf-8";
    if (suffix == QLatin1String("js")) return "text/javascript; charset=utf-8";
    if (suffix == QLatin1String("css")) return "text/css; charset=utf-8";
    if (suffix == QLatin1String("svg")) return "image/svg+xml";
    if (suffix == QLatin1String("png")) return "image/png";
    if (suffix == QLatin1String("ico")) return "image/x-icon";
    return "application/octet-stream";
}

// Digits only, no sign, no leading zero, at most `maxDigits` of them; -1 otherwise.
int SmallNumber(QByteArrayView text, int maxDigits) {
    // Refusing leading zeros gives each number one spelling: "5" is 5, "05" is -1. The digit
    // bound, 2 or 4 for the callers here, keeps `n` far from overflow.
    if (text.isEmpty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0')) return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Whether the request's Host names an address and a port that may stand in the policy as they
// are: a name, digits, dots, the brackets and colons of IPv6, nothing that could end the header.
bool IsPlainHost(QByteArrayView host) {
    if (host.isEmpty() || host.size() > 64) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == ':' || c == '[' || c == ']' || c == '-'))
            return false;
    return true;
}

}  // namespace

QByteArray HttpResponse::Bytes(bool withBody) const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + StatusText(status) + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    // The body's size is given even when the body is left out, so HEAD reports what GET would
    // send. This header and Connection are added here and must not also be in `headers`.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (withBody) out += body;
    return out;
}

QByteArray PagePolicy(QByteArrayView host) {
    QByteArray connect = "'self'";
    if (IsPlainHost(host)) connect += " ws://" + host.toByteArray();
    return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
           "connect-src " +
           connect +
           "; manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

HttpSite::HttpSite(PictureSource pictures) : pictures_(std::move(pictures)) {
    RegisterWebResources();
    QDirIterator it(QStringLiteral(":/web"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Cuts the prefix but keeps the slash, so ":/web/app.js" is stored as "/app.js", the form
        // Path() returns.
        const QByteArray path = name.mid(QStringLiteral(":/web").size()).toUtf8();
        files_.insert(path, File{TypeOf(name), file.readAll()});
    }
    if (files_.contains("/index.html")) files_.insert("/", files_.value("/index.html"));
}

void HttpSite::SetPictures(PictureSource pictures) {
    pictures_ = std::move(pictures);
    // The kept pictures came from the former source and would otherwise still be served.
    kept_.clear();
}

HttpResponse HttpSite::Refusal(int status) {
    HttpResponse response;
    response.status = status;
    // After a fault it may be unknown where the next request starts, so closing is the default;
    // callers clear it where the head was read soundly.
    response.close = true;
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    response.body = QByteArray::number(status) + ' ' + StatusText(status) + '\n';
    return response;
}

HttpResponse HttpSite::Answer(const RequestHead& head) {
    HttpResponse response;
    if (head.method != "GET" && head.method != "HEAD") {
        response = Refusal(405);
        response.headers.emplace_back("Allow", "GET, HEAD");
    } else if (head.announcesBody) {
        // The body is not read here; on a kept connection its bytes would be taken for the next
        // request's head.
        response = Refusal(400);
    } else if (head.Path().startsWith("/cards/")) {
        response = Picture(head);
    } else if (const auto found = files_.constFind(head.Path());
               found != files_.constEnd() && head.Query().isEmpty()) {
        response.headers.emplace_back("Content-Type", found->type);
        // The page comes new with every start of the game: never kept from another one's.
        response.headers.emplace_back("Cache-Control", "no-cache");
        response.body = found->body;
    } else {
        response = Refusal(404);
        response.close = false;  // an unknown name breaks nothing
    }
    // Can turn closing on but not off, so a refusal closes even if the browser asked to keep the
    // connection.
    if (!response.close) response.close = !head.KeepsAlive();
    Finish(response, head);
    return response;
}

HttpResponse HttpSite::Picture(const RequestHead& head) {
    const QByteArray path = head.Path();
    const QByteArray name = path.mid(QByteArrayView("/cards/").size());
    // The name without ".png" must be one or two digits; anything else gives -1 and ends in the
    // 404 below.
    const int id = name.endsWith(".png") ? SmallNumber(name.chopped(4), 2) : -1;
    const QByteArray query = head.Query();
    const int width = query.startsWith("w=") ? SmallNumber(query.mid(2), 4) : -1;
    // Testing the source here also protects DrawnPicture, as calling an empty std::function
    // throws.
    if (id < 1 || id > kMostPictureId || !pictures_) {
        HttpResponse response = Refusal(404);
        response.close = false;
        return response;
    }
    // A missing or malformed query left the width at -1, so it is refused here too.
    if (width < kMinPictureWidth || width > kMaxPictureWidth) return Refusal(400);
    // Rounds up to the step: 121 becomes 128, while 120 stays. The largest width, 512, is itself a
    // multiple of 8, so rounding cannot pass it.
    const int drawn = (width + kPictureWidthStep - 1) / kPictureWidthStep * kPictureWidthStep;
    QByteArray png = DrawnPicture(id, drawn);
    if (png.isEmpty()) {
        HttpResponse response = Refusal(404);
        response.close = false;
        return response;
    }
    HttpResponse response;
    response.headers.emplace_back("Content-Type", "image/png");
    // A picture of one number and width never changes while the host runs.
    response.headers.emplace_back("Cache-Control", "max-age=86400");
    response.body = std::move(png);
    return response;
}

// A picture found is moved to the front, so the back of the list is the one unused longest. The
// caller must have checked the number, the width and that a source is set.
QByteArray HttpSite::DrawnPicture(int pictureId, int width) {
    const std::pair key{pictureId, width};
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->first == key) {
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().second;
        }
    QByteArray png = pictures_(pictureId, width);
    // A failed drawing is not kept, so the next request tries again.
    if (png.isEmpty()) return png;
    kept_.emplace_front(key, png);
    if (static_cast<int>(kept_.size()) > kMostPicturesKept) kept_.pop_back();
    return png;
}

// Runs for refusals as well as files and pictures. It appends without replacing; the type and
// caching headers were set earlier.
void HttpSite::Finish(HttpResponse& response, const RequestHead& head) const {
    auto& h = response.headers;
    h.emplace_back("Content-Security-Policy", PagePolicy(head.Header("host")));
    h.emplace_back("X-Content-Type-Options", "nosniff");
    // Says the same as frame-ancestors in the policy, for browsers that do not know that
    // directive.
    h.emplace_back("X-Frame-Options", "DENY");
    h.emplace_back("Referrer-Policy", "no-referrer");
    h.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
    h.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
}

// A specific address comes back unchanged. Otherwise the first usable IPv4 address wins at once,
// and the first usable IPv6 one is held in `found` in case no IPv4 turns up.
QHostAddress ReachableAddress(const QHostAddress& listening) {
    const bool every = listening == QHostAddress::Any || listening == QHostAddress::AnyIPv4 ||
                       listening == QHostAddress::AnyIPv6;
    if (!every) return listening;
    QHostAddress found;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal()) continue;
        // A phone on the same network is likelier to reach IPv4.
        if (address.protocol() == QAbstractSocket::IPv4Protocol) return address;
        if (found.isNull()) found = address;
    }
    return found.isNull() ? QHostAddress(QHostAddress::LocalHost) : found;
}

QString InvitationLink(const QHostAddress& listening, quint16 port, const QString& code) {
    const QHostAddress address = ReachableAddress(listening);
    QString host = address.toString();
    // Without brackets the colons of an IPv6 address would run into the one before the port.
    if (address.protocol() == QAbstractSocket::IPv6Protocol) host = '[' + host + ']';
    return QStringLiteral("http://%1:%2/#%3").arg(host).arg(port).arg(code);
}

}  // namespace lumo::net
