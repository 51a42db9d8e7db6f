// Any bytes at all as what a connection sends the host before its WebSocket handshake: the head's
// reader never fails and never reads past its bounds, a head it takes is whole at the length it
// gives and no sooner, and every answer the page's site makes of it is a well-formed response that
// carries nothing of the request but a checked host in its policy, and no CORS header.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "net/http_request.h"
#include "net/http_site.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "request reader: %s\n", what);
    std::abort();
}

lumo::net::HttpSite& Site() {
    // The site's pictures are a stand-in: the fuzzer is after the reader and the answers.
    static lumo::net::HttpSite site(
        [](int id, int width) { return QByteArray::number(id) + 'x' + QByteArray::number(width); });
    return site;
}

void CheckAnswer(const lumo::net::HttpResponse& response) {
    Check(response.status >= 200 && response.status < 600, "a status out of range");
    const QByteArray bytes = response.Bytes(false);
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    Check(end > 0 && end + 4 == bytes.size(), "an answer's head not ended once");
    const QByteArray head = bytes.left(end);
    Check(!head.contains('\n') || head.count("\r\n") == head.count('\n'), "a bare line feed");
    Check(!head.toLower().contains("access-control-"), "a CORS header");
    Check(response.body.size() <= 4 << 20, "a body too large");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const lumo::net::HeadReading reading = lumo::net::ReadRequestHead(bytes);
    using lumo::net::HeadState;
    switch (reading.state) {
        case HeadState::Incomplete:
            Check(bytes.size() <= lumo::net::kMaxRequestHeadBytes, "an endless head waited for");
            break;
        case HeadState::Bad:
        case HeadState::TooLarge:
            Check(reading.status >= 400 && reading.status < 500, "a fault without its status");
            CheckAnswer(lumo::net::HttpSite::Refusal(reading.status));
            break;
        case HeadState::Complete: {
            const lumo::net::RequestHead& head = reading.head;
            Check(head.length > 0 && head.length <= bytes.size(), "a head past the bytes");
            Check(head.length <= lumo::net::kMaxRequestHeadBytes, "a head past its bound");
            Check(head.target.startsWith('/'), "a target that is not a path");
            Check(static_cast<int>(head.headers.size()) <= lumo::net::kMaxHeaderCount,
                  "too many headers");
            Check(lumo::net::ReadRequestHead(bytes.first(head.length - 1)).state !=
                      HeadState::Complete,
                  "a head whole before its end");
            CheckAnswer(Site().Answer(head));
            break;
        }
    }
    return 0;
}
