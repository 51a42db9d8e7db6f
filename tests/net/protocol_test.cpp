// The message codec: every message comes back as it was written, and every kind of bad frame is
// refused with its reason.
#include <gtest/gtest.h>

#include "net/protocol.h"

namespace lumo::net {
namespace {

SeatView SampleView() {
    SeatView v;
    v.step = 41;
    v.seat = 3;
    v.playerCount = 3;
    v.phase = Phase::Drawn;
    v.currentPlayer = 3;
    v.orderedSuit = 2;
    v.handCount = {0, 2, 1, 3, 0};
    v.handSlots = {0, 0b11, 0b100, 0b10011, 0};
    v.handOpen = {false, false, true, true, false};
    v.hands[2][2] = 7;
    v.hands[3] = {4, 5, 0, 0, 30};
    v.pile = {1, 2, 3};
    v.stockLeft = 24;
    v.scores = {0, 12, -20, 101, 0};
    v.letters = {0, 0, 1, 2, 0};
    v.historyRows = 5;
    return v;
}

TEST(Protocol, EveryMessageComesBackAsWritten) {
    Event scored = Event::Of(Event::Kind::RoundScored, 2);
    scored.points = {0, 10, 0, 33, 0};
    scored.letters = {0, 1, 0, 2, 0};
    Event over = Event::Of(Event::Kind::GameOver, 1);
    over.lost = {false, false, true, false, false};
    Event drawn = Event::Of(Event::Kind::CardDrawn, 4, 15, 36);
    drawn.forced = true;

    const std::vector<HostMessage> hostMessages = {
        WelcomeMessage{3,
                       QString(kTokenChars, QLatin1Char('a')),
                       3,
                       {{1, SeatKind::Computer, "Компьютер", false},
                        {2, SeatKind::Network, "Маша", true},
                        {3, SeatKind::Host, "Петя", true}}},
        SampleView(),
        EventMessage{drawn},
        EventMessage{scored},
        EventMessage{over},
        HistoryMessage{2, {{1, 2, 3, 4}, {-1000, 0, 50, -2000}}},
        RefusedMessage{"not_your_turn", "сейчас не ваш ход"},
        ByeMessage{"host_closed"},
        SeatsMessage{{{1, SeatKind::Computer, "Лумик", false},
                      {2, SeatKind::Network, "Маша", false},
                      {3, SeatKind::Network, "", false},
                      {4, SeatKind::Network, "Петя", true}}},
    };
    for (const HostMessage& message : hostMessages) {
        const QByteArray frame = Encode(message);
        const ReadResult<HostMessage> read = ReadHostMessage(frame);
        ASSERT_TRUE(read.ok()) << frame.toStdString() << ": " << read.refusal.text.toStdString();
        EXPECT_EQ(*read.message, message) << frame.toStdString();
        EXPECT_LE(frame.size(), kMaxFrameBytes);
    }

    const std::vector<GuestMessage> guestMessages = {
        JoinMessage{"ABCD2345", "Маша", ""},
        JoinMessage{"ABCD2345", "Маша", QString(kTokenChars, QLatin1Char('f'))},
        JoinMessage{"ABCD2345", "Маша", "", true},
        MoveMessage{Move::Lay(11), 7},
        MoveMessage{Move{Move::Kind::Lay, 2, 4}, 8},
        MoveMessage{Move::Draw(), 9},
        MoveMessage{Move::Pass(), 10},
    };
    for (const GuestMessage& message : guestMessages) {
        const QByteArray frame = Encode(message);
        const ReadResult<GuestMessage> read = ReadGuestMessage(frame);
        ASSERT_TRUE(read.ok()) << frame.toStdString() << ": " << read.refusal.text.toStdString();
        EXPECT_EQ(*read.message, message) << frame.toStdString();
    }
}

struct BadFrame {
    const char* what;
    QByteArray frame;
    const char* reason;
};

TEST(Protocol, BadGuestFramesAreRefusedWithTheirReason) {
    const QByteArray big = "{\"v\":1,\"type\":\"join\",\"code\":\"ABCD2345\",\"name\":\"" +
                           QByteArray(kMaxFrameBytes, 'x') + "\"}";
    const std::vector<BadFrame> cases = {
        {"oversized", big, "too_large"},
        {"not JSON", "hello", "not_json"},
        {"cut short", "{\"v\":1,\"type\":\"move\"", "not_json"},
        {"an array", "[1,2]", "not_object"},
        {"no version", R"({"type":"move","move":"draw","step":1})", "bad_version"},
        {"wrong version", R"({"v":2,"type":"move","move":"draw","step":1})", "bad_version"},
        {"version as text", R"({"v":"1","type":"move","move":"draw","step":1})", "bad_version"},
        {"no type", R"({"v":1})", "missing_field"},
        {"unknown type", R"({"v":1,"type":"cheat"})", "unknown_type"},
        {"a host's type", R"({"v":1,"type":"bye","reason":"x"})", "unknown_type"},
        {"no step", R"({"v":1,"type":"move","move":"draw"})", "missing_field"},
        {"step as text", R"({"v":1,"type":"move","move":"draw","step":"1"})", "bad_field"},
        {"unknown move", R"({"v":1,"type":"move","move":"deal","step":1})", "bad_field"},
        {"lay without card", R"({"v":1,"type":"move","move":"lay","step":1})", "missing_field"},
        {"card 0", R"({"v":1,"type":"move","move":"lay","card":0,"step":1})", "bad_field"},
        {"card 37", R"({"v":1,"type":"move","move":"lay","card":37,"step":1})", "bad_field"},
        {"card 1.5", R"({"v":1,"type":"move","move":"lay","card":1.5,"step":1})", "bad_field"},
        {"suit 5", R"({"v":1,"type":"move","move":"lay","card":2,"suit":5,"step":1})", "bad_field"},
        {"negative step", R"({"v":1,"type":"move","move":"pass","step":-1})", "bad_field"},
        {"huge step", R"({"v":1,"type":"move","move":"pass","step":1e300})", "bad_field"},
        {"short code", R"({"v":1,"type":"join","code":"ABC","name":"a"})", "bad_field"},
        {"code in lowercase", R"({"v":1,"type":"join","code":"abcd2345","name":"a"})", "bad_field"},
        {"long name", R"({"v":1,"type":"join","code":"ABCD2345","name":"abcdefghijk"})",
         "bad_field"},
        {"blank name", R"({"v":1,"type":"join","code":"ABCD2345","name":"  "})", "bad_field"},
        {"control in name",
         "{\"v\":1,\"type\":\"join\",\"code\":\"ABCD2345\",\"name\":\"a\\u0007\"}", "bad_field"},
        {"name as number", R"({"v":1,"type":"join","code":"ABCD2345","name":5})", "bad_field"},
        {"bad token", R"({"v":1,"type":"join","code":"ABCD2345","name":"a","token":"xyz"})",
         "bad_field"},
    };
    for (const BadFrame& c : cases) {
        const ReadResult<GuestMessage> read = ReadGuestMessage(c.frame);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.refusal.reason.toStdString(), c.reason) << c.what;
        EXPECT_FALSE(read.refusal.text.isEmpty()) << c.what;
    }
}

// A name with an invisible mark in it would show as another name, or turn the text beside it
// around: the join is refused for it, whichever mark it is; plain names, even with dashes and
// spaces, are taken.
TEST(Protocol, NamesWithInvisibleMarksAreRefused) {
    const char16_t marks[] = {u'\u202a', u'\u202b', u'\u202c', u'\u202d', u'\u202e', u'\u2066',
                              u'\u2067', u'\u2068', u'\u2069', u'\u200b', u'\u200c', u'\u200d',
                              u'\u200e', u'\u200f', u'\u2060', u'\ufeff', u'\u00ad', u'\u061c'};
    auto join = [](const QString& name) {
        return ReadGuestMessage(Encode(GuestMessage{JoinMessage{"ABCD2345", name, {}}}));
    };
    for (char16_t mark : marks) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<int>(mark));
        const QString escaped =
            QStringLiteral("\\u%1").arg(static_cast<int>(mark), 4, 16, QLatin1Char('0'));
        const QByteArray first = "{\"v\":1,\"type\":\"join\",\"code\":\"ABCD2345\",\"name\":\"" +
                                 escaped.toUtf8() + "Вася\"}";
        for (const ReadResult<GuestMessage>& read :
             {ReadGuestMessage(first), join("Ва" + QString(QChar(mark)) + "ся"),
              join("Вася" + QString(QChar(mark)))}) {
            EXPECT_FALSE(read.ok());
            EXPECT_EQ(read.refusal.reason.toStdString(), "bad_name");
            EXPECT_FALSE(read.refusal.text.isEmpty());
        }
    }
    for (const QString& name : {QStringLiteral("Вася"), QStringLiteral("Анна-Мария"),
                                QStringLiteral("Player 2"), QStringLiteral("Ёж №1 «Ю»")})
        EXPECT_TRUE(join(name).ok()) << name.toStdString();
}

TEST(Protocol, BadHostFramesAreRefused) {
    QByteArray view = Encode(HostMessage{SampleView()});
    auto with = [&](const char* from, const char* to) {
        QByteArray changed = view;
        changed.replace(from, to);
        EXPECT_NE(changed, view) << from;
        return changed;
    };
    const std::vector<BadFrame> cases = {
        {"pile card twice", with("\"pile\":[1,2,3]", "\"pile\":[1,2,2]"), "bad_field"},
        {"pile card 40", with("\"pile\":[1,2,3]", "\"pile\":[1,2,40]"), "bad_field"},
        {"count against slots", with("\"count\":3", "\"count\":4"), "bad_field"},
        {"hand of a seat not in play", with("\"seat\":1,\"slots\"", "\"seat\":4,\"slots\""),
         "bad_field"},
        {"unknown phase", with("\"drawn\"", "\"dancing\""), "bad_field"},
        {"seat 5", with("\"seat\":3,\"step\"", "\"seat\":5,\"step\""), "bad_field"},
        {"seat out of play", with("\"seat\":3,\"step\"", "\"seat\":4,\"step\""), "bad_field"},
        {"history row short", R"({"v":1,"type":"history","from":0,"rows":[[1,2,3]]})", "bad_field"},
        {"event kind unknown",
         R"({"v":1,"type":"event","event":"boom","seat":1,"slot":0,"card":0,"suit":0,"count":0})",
         "bad_field"},
        {"event slot 16",
         R"({"v":1,"type":"event","event":"card_drawn","seat":1,"slot":16,"card":0,"suit":0,"count":0})",
         "bad_field"},
    };
    for (const BadFrame& c : cases) {
        const ReadResult<HostMessage> read = ReadHostMessage(c.frame);
        EXPECT_FALSE(read.ok()) << c.what << ": " << c.frame.toStdString();
        EXPECT_EQ(read.refusal.reason.toStdString(), c.reason) << c.what;
    }
}

}  // namespace
}  // namespace lumo::net
