// The network side's log: silent by default; enabled, it tells why a guest was refused without
// ever writing the table code or a seat token, the table's only locks.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

#include "loopback.h"
#include "net/net_log.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

// Plays one fixed scene of guests seated and refused, and checks what the network side logged
// meanwhile. While a LogCatcher lives, this pointer leads Keep to its lines. PlayTheMoments drives
// the guests and gathers the codes and tokens they used. One test runs the scene with no filter
// rules and expects no line at all; the other turns info on, looks for the expected phrases and
// makes sure none of the gathered secrets appears.
QStringList* logged = nullptr;

void Keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // The category goes in front because Has tells the host's lines from the guest's by that
    // prefix.
    if (logged != nullptr) logged->push_back(QString::fromUtf8(context.category) + ": " + text);
}

// Catches the log lines of one scope, and puts the categories back as they were.
class LogCatcher {
  public:
    explicit LogCatcher(const QString& rules) {
        // Set before the handler goes in, so the first message has a list to go to. Only one
        // catcher may live at a time: a second would take over the pointer and leave it null.
        logged = &lines;
        previous_ = qInstallMessageHandler(Keep);
        QLoggingCategory::setFilterRules(rules);
    }
    ~LogCatcher() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
        logged = nullptr;
    }
    bool Has(const QString& category, const QString& part) const {
        for (const QString& line : lines)
            if (line.startsWith(category + ": ") && line.contains(part)) return true;
        return false;
    }
    QStringList lines;

  private:
    QtMessageHandler previous_;
};

// A guest seated, one that takes its seat back with the token, and two refused: a wrong token
// at the right table, and a wrong code.
void PlayTheMoments(Loopback& net, NetTable& table, std::vector<QString>& secrets) {
    auto seated = net.Guest(table, "Гость");
    seated->SetHeld(true);
    seated->Connect();
    EXPECT_TRUE(WaitUntil([&] { return seated->Seat() != 0; }));
    secrets.push_back(table.Code());
    secrets.push_back(seated->Token());

    auto withToken = [&](QString code, QString token) {
        GuestSetup setup;
        setup.port = net.host.Port();
        setup.code = std::move(code);
        setup.name = QStringLiteral("Чужой");
        setup.token = std::move(token);
        setup.pauseMs = 0;
        return std::make_unique<NetGuest>(setup);
    };
    auto comesBack = withToken(table.Code(), seated->Token());
    comesBack->SetHeld(true);
    comesBack->Connect();
    EXPECT_TRUE(WaitUntil([&] { return comesBack->Seat() != 0; }));

    const QString forged(kTokenChars, QLatin1Char('7'));
    // One changed letter keeps the code well formed, so the refusal is bad_code and not bad_field:
    // ABCD2345 becomes BBCD2345, and a code that starts with K would start with A.
    QString wrongCode = table.Code();
    wrongCode[0] = wrongCode[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    secrets.push_back(forged);
    secrets.push_back(wrongCode);
    auto forgedToken = withToken(table.Code(), forged);
    auto forgedCode = withToken(wrongCode, QString());
    for (NetGuest* refused : {forgedToken.get(), forgedCode.get()}) {
        refused->Connect();
        EXPECT_TRUE(WaitUntil([&] { return !refused->LastRefusal().reason.isEmpty(); }));
    }
}

TEST(NetLog, IsSilentByDefault) {
    // Braces, since round brackets here would declare a function. The catcher is made before the
    // host and so outlives it.
    LogCatcher log{QString()};
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(2, {3}, 1);
    std::vector<QString> secrets;
    PlayTheMoments(net, table, secrets);
    EXPECT_EQ(log.lines, QStringList()) << log.lines.join('\n').toStdString();
}

TEST(NetLog, TellsWhyAGuestWasRefusedWithoutItsLocks) {
    LogCatcher log(QStringLiteral("lumo.net.*.info=true"));
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(2, {3}, 1);
    std::vector<QString> secrets;
    PlayTheMoments(net, table, secrets);
    ASSERT_TRUE(WaitUntil([&] { return log.Has("lumo.net.guest", "the host refused: bad_code"); }));
    const QString all = log.lines.join('\n');
    SCOPED_TRACE(all.toStdString());
    for (const char* host : {"listening on 127.0.0.1 port", "sat at seat 3", "came back at seat 3",
                             "seat 3 taken back by", "refused 127.0.0.1:", ": bad_token",
                             ": bad_code, connection closed"})
        EXPECT_TRUE(log.Has("lumo.net.host", host)) << host;
    for (const char* guest : {"connecting to 127.0.0.1 port", "seated at seat 3",
                              "the host refused: bad_token", "the host refused: bad_code"})
        EXPECT_TRUE(log.Has("lumo.net.guest", guest)) << guest;
    for (const QString& secret : secrets) {
        // Every text contains an empty string, so an empty secret would fail the next check
        // without any leak.
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(all.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
    }
}

}  // namespace
}  // namespace lumo::net
