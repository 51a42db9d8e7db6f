// What the host answers a browser that fetches its table's page: the page's fixed set of files,
// embedded in the executable, and the card pictures drawn at the width the page asks for. A
// request's path is only ever looked up in that fixed set, never joined to a folder, so no request
// can reach a file of the host's. No other site's page may read an answer (no CORS header), and
// the page may load nothing but this host's own files (its Content-Security-Policy).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "net/http_request.h"

namespace lumo::net {

// The card pictures' widths in pixels the host draws; a page asks for one within them.
inline constexpr int kMinPictureWidth = 16;
inline constexpr int kMaxPictureWidth = 512;
// Pictures are drawn at a multiple of this, so that a page asking for every width in turn makes
// few of them; the page shows them at its own size anyway.
inline constexpr int kPictureWidthStep = 8;
// Pictures kept drawn: every card at two or three sizes.
inline constexpr int kMostPicturesKept = 160;
// The highest picture number a page may ask for (see resources/picture_names.h): the faces 1..36,
// the empty place, the back and the dimmed back.
inline constexpr int kMostPictureId = 39;

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool close = false;  // the connection closes once this is written

    // The response as it goes on the wire; a HEAD request's answer carries no body.
    QByteArray Bytes(bool withBody = true) const;
};

// Draws a card-sized picture (its number as in resources/picture_names.h) as a PNG that is
// `width` pixels wide and half as high again; empty when it cannot.
using PictureSource = std::function<QByteArray(int pictureId, int width)>;

class HttpSite {
  public:
    // The page's files are those embedded under :/web; `pictures` may be empty (no card pictures,
    // for tests of the rest).
    explicit HttpSite(PictureSource pictures = {});
    void SetPictures(PictureSource pictures);

    // The answer to a request whose head was read whole. A fault closes the connection after it.
    HttpResponse Answer(const RequestHead& head);
    // The answer to a head that could not be read.
    static HttpResponse Refusal(int status);

    // The paths of the page's files, for the tests.
    QList<QByteArray> Paths() const { return files_.keys(); }
    int PicturesKept() const { return static_cast<int>(kept_.size()); }

  private:
    struct File {
        QByteArray type;
        QByteArray body;
    };
    HttpResponse Picture(const RequestHead& head);
    QByteArray DrawnPicture(int pictureId, int width);
    // Each answer's headers for this request: the type, the policy and the caching.
    void Finish(HttpResponse& response, const RequestHead& head) const;

    PictureSource pictures_;
    QHash<QByteArray, File> files_;
    // The pictures drawn, most recently used first.
    std::list<std::pair<std::pair<int, int>, QByteArray>> kept_;
};

// The Content-Security-Policy of the page: its own files only, and WebSockets to the host it was
// fetched from (`host`, the request's Host when it names an address and a port; otherwise none
// but what "self" allows).
QByteArray PagePolicy(QByteArrayView host);

// The address a friend's browser reaches this host at: the one it listens on, or, listening on
// every interface, the machine's first address on a network (the loopback when it has none).
QHostAddress ReachableAddress(const QHostAddress& listening);
// The invitation: the page's address with the table's code in its fragment, which the page reads
// and which no request carries to the host.
QString InvitationLink(const QHostAddress& listening, quint16 port, const QString& code);

}  // namespace lumo::net
