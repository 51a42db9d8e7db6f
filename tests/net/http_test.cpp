// The host's page on the table's own port: the fixed files with their policy, the pictures within
// their widths, and bad requests (a path with "..", a huge header, a slow request, an unknown
// method) answered and closed while the table plays on and its guests join as ever.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <vector>

#include "loopback.h"
#include "net/http_door.h"
#include "net/http_request.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

// A connection that sends its request and keeps what comes back.
struct PageClient {
    explicit PageClient(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
        opened = socket.waitForConnected(5000);
    }
    void Send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    // The first answer whole: its head and as many bytes of body as it says.
    bool Answered() const {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const qsizetype at = answer.indexOf("Content-Length: ");
        if (at < 0 || at > end) return true;
        const qsizetype length =
            answer.mid(at + 16, answer.indexOf("\r\n", at) - at - 16).toLongLong();
        return answer.size() >= end + 4 + length;
    }
    int Status() const { return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0; }
    QByteArray Head() const { return answer.left(answer.indexOf("\r\n\r\n") + 2); }

    QTcpSocket socket;
    QByteArray answer;
    bool opened = false;
    bool closed = false;
};

QByteArray Get(const QByteArray& target, const QByteArray& extra = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

struct BadRequest {
    const char* what;
    QByteArray request;
    int status;
    bool closes;
};

// The pictures a test's host draws: the number and the width it was asked for, as text.
PictureSource FakePictures(std::vector<std::pair<int, int>>& asked) {
    return [&asked](int id, int width) {
        asked.emplace_back(id, width);
        return QByteArray("png ") + QByteArray::number(id) + ' ' + QByteArray::number(width);
    };
}

TEST(Http, ThePageIsServedWithItsPolicyAndNothingElse) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    std::vector<std::pair<int, int>> asked;
    net.host.ServePictures(FakePictures(asked));
    struct Served {
        QByteArray target;
        int status;
        QByteArray type;
    };
    const std::vector<Served> cases = {
        {"/", 200, "text/html; charset=utf-8"},
        {"/index.html", 200, "text/html; charset=utf-8"},
        {"/main.js", 200, "text/javascript; charset=utf-8"},
        {"/table.css", 200, "text/css; charset=utf-8"},
        {"/cards/5.png?w=100", 200, "image/png"},
        {"/cards/38.png?w=64", 200, "image/png"},
        {"/cards/40.png?w=64", 404, ""},
        {"/cards/05.png?w=64", 404, ""},
        {"/main.js?x=1", 404, ""},
        {"/MAIN.JS", 404, ""},
        {"/package.json", 404, ""},
    };
    for (const Served& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        PageClient page(net.host.Port());
        ASSERT_TRUE(page.opened);
        page.Send(Get(c.target, "Origin: http://evil.example\r\n"));
        ASSERT_TRUE(WaitUntil([&] { return page.Answered(); }, 5000));
        EXPECT_EQ(page.Status(), c.status);
        const QByteArray head = page.Head().toLower();
        if (!c.type.isEmpty()) {
            EXPECT_TRUE(head.contains("content-type: " + c.type));
        }
        EXPECT_TRUE(
            head.contains("content-security-policy: default-src 'none'; script-src 'self'"));
        EXPECT_TRUE(head.contains("x-content-type-options: nosniff"));
        EXPECT_FALSE(head.contains("access-control-"));
    }
    // Drawn at a multiple of eight pixels, once for each width.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{5, 104}, {38, 64}}));
}

TEST(Http, BadRequestsAreAnsweredAndTheTablePlaysOn) {
    HostLimits limits{1000, 10000};
    limits.requestHeadLimitMs = 300;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    std::vector<std::pair<int, int>> asked;
    net.host.ServePictures(FakePictures(asked));
    NetTable& table = net.Open(2, {3}, 5);
    auto guest = net.Guest(table, "Гость");
    guest->SetHeld(true);
    guest->Connect();
    ASSERT_TRUE(WaitUntil([&] { return guest->HasView() && guest->View().step == table.Step(); }));
    const long long step = table.Step();

    const std::vector<BadRequest> cases = {
        {"a path with ..", Get("/../etc/passwd"), 404, false},
        {"a path with .. inside", Get("/cards/../main.js"), 404, false},
        {"a path with an encoded ..", Get("/%2e%2e/main.js"), 404, false},
        {"a 1 MiB header", Get("/", "X-Big: " + QByteArray(1 << 20, 'a') + "\r\n"), 431, true},
        {"too many headers", Get("/", QByteArray("X: 1\r\n").repeated(kMaxHeaderCount + 1)), 431,
         true},
        {"a request line too long", Get("/" + QByteArray(kMaxRequestLineBytes, 'a')), 414, true},
        {"a slow request", "GET / HTTP/1.1\r\nHost: 127.", 408, true},
        {"an unknown method", "BREW / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, true},
        {"a body", "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 405, true},
        {"a body on a GET", Get("/", "Content-Length: 3\r\n") + "abc", 400, true},
        {"a target that is not a path", Get("http://127.0.0.1/"), 400, true},
        {"another protocol", "GET / HTTP/2.0\r\n\r\n", 400, true},
        {"a header without a colon", Get("/", "Broken\r\n"), 400, true},
        {"a picture too wide", Get("/cards/5.png?w=9999"), 400, true},
        {"a picture too narrow", Get("/cards/5.png?w=2"), 400, true},
    };
    for (const BadRequest& c : cases) {
        SCOPED_TRACE(c.what);
        PageClient page(net.host.Port());
        ASSERT_TRUE(page.opened);
        page.Send(c.request);
        ASSERT_TRUE(WaitUntil([&] { return page.Answered() && (!c.closes || page.closed); }, 5000));
        EXPECT_EQ(page.Status(), c.status);
        if (!c.closes) {
            // A wrong name breaks nothing: the connection answers the next request.
            page.answer.clear();
            page.Send(Get("/"));
            ASSERT_TRUE(WaitUntil([&] { return page.Answered(); }, 5000));
            EXPECT_EQ(page.Status(), 200);
        }
        EXPECT_EQ(table.Step(), step);
        EXPECT_TRUE(guest->Connected());
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(net.host.Door().SlowRequestsClosed(), 1);
    guest->SetHeld(false);
    ASSERT_TRUE(WaitUntil([&] { return table.Finished(); }, 120000));
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

// A browser keeps the connections it fetched the page over open while it opens its WebSocket from
// the same address: the page's connections do not count as strangers waiting for a seat.
TEST(Http, ThePageConnectionsLeaveRoomForTheSeat) {
    HostLimits limits{1000, 10000};
    limits.unseatedPerAddress = 2;
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(2, {3}, 5);
    std::vector<std::unique_ptr<PageClient>> pages;
    for (int i = 0; i < 6; ++i) {
        pages.push_back(std::make_unique<PageClient>(net.host.Port()));
        ASSERT_TRUE(pages.back()->opened);
        pages.back()->Send(Get("/main.js"));
        ASSERT_TRUE(WaitUntil([&] { return pages.back()->Answered(); }, 5000));
        EXPECT_EQ(pages.back()->Status(), 200);
    }
    for (const auto& page : pages)
        EXPECT_FALSE(page->closed);
    auto guest = net.Guest(table, "Браузер");
    guest->Connect();
    ASSERT_TRUE(WaitUntil([&] { return guest->HasView(); }));
    EXPECT_EQ(net.host.ConnectionsTurnedAway(), 0);
}

}  // namespace
}  // namespace lumo::net
