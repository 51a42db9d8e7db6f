// The message codec: every message comes back as it was written, and every kind of bad frame is
// refused with its reason.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "model/seen_by_seat.h"
#include "net/protocol.h"
#include "net/seat_view.h"

namespace lumo::net {
namespace {

// Runs the message codec both ways: messages are encoded, read back and compared, and spoiled
// frames must be refused with the exact reason code. Most view tests start from this one valid
// table of three players, which they copy and then change in a single respect, so its numbers have
// to agree with each other: the slot masks with the counts, and 27 + 6 + 3 cards with the deck of
// 36. The last test plays whole games through the engine and sends the views of every seat in play
// through the same encoder and reader.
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
    v.pile = {1, 2, 6};  // the jack of spades on top, its suit ordered
    v.stockLeft = 27;    // with the 9 cards in hands and on the pile, the deck
    v.scores = {0, 12, -20, 101, 0};
    v.letters = {0, 0, 1, 2, 0};
    v.historyRows = 5;
    return v;
}

// What every seat sees of the same table: no hand of its own, the closed ones only counted.
SeatView WatchersView() {
    SeatView v = SampleView();
    v.seat = 0;
    // Seat 3's hand is closed and its cards blanked, but its count and slot mask stay, so the
    // table still adds up to 36 cards. Seat 2 stays open to watchers too.
    v.handOpen[3] = false;
    v.hands[3] = {};
    return v;
}

TEST(Protocol, EveryMessageComesBackAsWritten) {
    Event scored = Event::Of(Event::Kind::RoundScored, 2);
    // These arrays are indexed by seat, 1 to 4; entry 0 belongs to no seat and stays zero.
    scored.points = {0, 10, 0, 33, 0};
    scored.letters = {0, 1, 0, 2, 0};
    Event over = Event::Of(Event::Kind::GameOver, 1);
    over.lost = {false, false, true, false, false};
    Event drawn = Event::Of(Event::Kind::CardDrawn, 4, 15, 36);
    drawn.forced = true;

    // The welcome comes in two shapes: a seat with a token of kTokenChars characters, and a
    // watcher at seat 0 with none. The view is sent in both shapes as well, and one of the seats
    // in the last message has an empty name.
    const std::vector<HostMessage> hostMessages = {
        WelcomeMessage{3,
                       QString(kTokenChars, QLatin1Char('a')),
                       3,
                       {{1, SeatKind::Computer, "Компьютер", false},
                        {2, SeatKind::Network, "Маша", true},
                        {3, SeatKind::Host, "Петя", true}}},
        SampleView(),
        WelcomeMessage{0, QString(), 3, {{1, SeatKind::Computer, "Компьютер", false}}},
        WatchersView(),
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
        // ASSERT and not EXPECT, because the next line dereferences a message that a refused read
        // does not give.
        ASSERT_TRUE(read.ok()) << frame.toStdString() << ": " << read.refusal.text.toStdString();
        EXPECT_EQ(*read.message, message) << frame.toStdString();
        EXPECT_LE(frame.size(), kMaxFrameBytes);
    }

    // Joins go without a token, with one, and with the last flag set. The second lay orders suit
    // 4, the highest the reader takes: suit 5 is among the bad frames below.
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

// The wire writes a card the seat may not see as 0, as a peer expects it. A dealt card always is
// one, so it reads back hidden; for a drawn one 0 also says that none came, which only the seat's
// table can tell apart.
TEST(Protocol, AHiddenCardTravelsAsNoCard) {
    const std::pair<Event::Kind, int> cases[] = {{Event::Kind::CardDealt, kHiddenCard},
                                                 {Event::Kind::CardDrawn, 0}};
    for (const auto& [kind, readBack] : cases) {
        const Event hidden = Event::Of(kind, 2, 5, kHiddenCard);
        const QByteArray frame = Encode(HostMessage{EventMessage{hidden}});
        // The default of -99 tells a card written as 0 from one that is missing or is not a
        // number, which a plain toInt() would also turn into 0.
        EXPECT_EQ(QJsonDocument::fromJson(frame).object()["card"].toInt(-99), 0)
            << frame.toStdString();
        const ReadResult<HostMessage> read = ReadHostMessage(frame);
        ASSERT_TRUE(read.ok()) << frame.toStdString();
        EXPECT_EQ(std::get<EventMessage>(*read.message).event.card, readBack)
            << frame.toStdString();
    }
}

// One spoiled frame for the tests below: what names it in a failure message, and reason is the
// exact code the reader has to give.
struct BadFrame {
    const char* what;
    QByteArray frame;
    const char* reason;
};

TEST(Protocol, BadGuestFramesAreRefusedWithTheirReason) {
    // The name alone is as long as the whole frame may be, so the frame is sure to pass the limit.
    // Such a name would also be a bad_field; expecting too_large shows that the size is checked
    // before the contents.
    const QByteArray big = "{\"v\":1,\"type\":\"join\",\"code\":\"ABCD2345\",\"name\":\"" +
                           QByteArray(kMaxFrameBytes, 'x') + "\"}";
    // The expected codes follow the order of the checks: size, JSON, object, version, type, then
    // fields. A missing field and a wrong one have different codes, and numbers are neither
    // rounded nor converted from text: card 1.5 and step "1" are both bad_field. The long name has
    // 11 letters, one more than the 10 of Анна-Мария, which a later test expects to be taken.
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
    // Marks that turn the direction of text, zero-width characters, the byte order mark and the
    // soft hyphen. A new mark the reader is to refuse belongs in this list too.
    const char16_t marks[] = {u'\u202a', u'\u202b', u'\u202c', u'\u202d', u'\u202e', u'\u2066',
                              u'\u2067', u'\u2068', u'\u2069', u'\u200b', u'\u200c', u'\u200d',
                              u'\u200e', u'\u200f', u'\u2060', u'\ufeff', u'\u00ad', u'\u061c'};
    // The name passes through Encode unrefused, so the refusal the test looks for comes from the
    // reader.
    auto join = [](const QString& name) {
        return ReadGuestMessage(Encode(GuestMessage{JoinMessage{"ABCD2345", name, {}}}));
    };
    for (char16_t mark : marks) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<int>(mark));
        const QString escaped =
            QStringLiteral("\\u%1").arg(static_cast<int>(mark), 4, 16, QLatin1Char('0'));
        const QByteArray first = "{\"v\":1,\"type\":\"join\",\"code\":\"ABCD2345\",\"name\":\"" +
                                 escaped.toUtf8() + "Вася\"}";
        // The mark is tried at the start, in the middle and at the end of the name, so a check of
        // one place only would fail. The reason is bad_name, while a control character such as
        // U+0007 gives bad_field.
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
    // Edits the encoded bytes, and replace changes every match, so a pattern includes the next key
    // where "seat" alone would be ambiguous: "seat":3,"step" is the view's own seat,
    // "seat":1,"slots" a hand's. If the encoder's layout changes and a pattern no longer matches,
    // EXPECT_NE says so; otherwise the case would send a valid frame.
    auto with = [&](const char* from, const char* to) {
        QByteArray changed = view;
        changed.replace(from, to);
        EXPECT_NE(changed, view) << from;
        return changed;
    };
    // The sample has three players, so seat 4 is a real seat number but out of play. Its only hand
    // of three has slots 0, 1 and 4 taken, and a count of 4 contradicts that mask. Slots run from
    // 0 to 15, which makes 16 the first one out of range.
    const std::vector<BadFrame> cases = {
        {"pile card twice", with("\"pile\":[1,2,6]", "\"pile\":[1,2,2]"), "bad_field"},
        {"pile card 40", with("\"pile\":[1,2,6]", "\"pile\":[1,2,40]"), "bad_field"},
        {"count against slots", with("\"count\":3", "\"count\":4"), "bad_field"},
        {"hand of a seat not in play", with("\"seat\":1,\"slots\"", "\"seat\":4,\"slots\""),
         "bad_field"},
        {"unknown phase", with("\"drawn\"", "\"dancing\""), "bad_field"},
        {"seat 5", with("\"seat\":3,\"step\"", "\"seat\":5,\"step\""), "bad_field"},
        {"seat out of play", with("\"seat\":3,\"step\"", "\"seat\":4,\"step\""), "bad_field"},
        {"watcher with a bad token",
         R"({"v":1,"type":"welcome","seat":0,"token":"xyz","player_count":2,"players":[]})",
         "bad_field"},
        {"seat without a token",
         R"({"v":1,"type":"welcome","seat":2,"player_count":2,"players":[]})", "missing_field"},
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

// The frame of `view` with its JSON changed by `edit`: what no writer of ours would send.
QByteArray EditedView(const SeatView& view, const std::function<void(QJsonObject&)>& edit) {
    // A SeatView has one place per seat, so it cannot express a hand that is missing or listed
    // twice. Such frames have to be made in the JSON itself.
    QJsonObject o = QJsonDocument::fromJson(Encode(HostMessage{view})).object();
    edit(o);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Every field in range, the whole no table the rules could make. A guest deals the cards it
// cannot see into the closed slots and the stock: more of them than the deck has cards must never
// reach it.
TEST(Protocol, AViewOfNoPossibleTableIsRefused) {
    // Each case gets a fresh sample, so changes do not add up. Encode has to write an impossible
    // view as it is, for the refusal to come from the reader.
    auto changed = [](const std::function<void(SeatView&)>& change) {
        SeatView v = SampleView();
        change(v);
        return Encode(HostMessage{v});
    };
    // Four seats, three of them closed with every slot taken, and a whole deck still to draw.
    SeatView overflowing;
    // Each mask agrees with its count and each number is in range on its own, yet the cards come
    // to 1 + 3 × 16 + 36 = 85 against a deck of 36.
    overflowing.seat = 1;
    overflowing.playerCount = 4;
    overflowing.phase = Phase::ToMove;
    overflowing.handOpen[1] = true;
    overflowing.hands[1][0] = 1;
    overflowing.handSlots = {0, 1, 0xFFFF, 0xFFFF, 0xFFFF};
    overflowing.handCount = {0, 1, 16, 16, 16};
    overflowing.stockLeft = kCardCount;
    // The sample holds 9 cards outside the stock, so only a stock of 27 makes 36 while the round
    // runs: 28 gives 37, 26 gives 35 and the whole deck 45.
    const std::vector<BadFrame> cases = {
        {"closed slots and stock past the deck", Encode(HostMessage{overflowing}), "bad_field"},
        {"a closed hand of every slot", changed([](SeatView& v) {
             // The mask and the count change together, so they still agree and only the sum is
             // wrong: 16 + 1 + 3 + 3 + 27 = 50.
             v.handSlots[1] = 0xFFFF;
             v.handCount[1] = 16;
         }),
         "bad_field"},
        {"a stock of the whole deck", changed([](SeatView& v) { v.stockLeft = kCardCount; }),
         "bad_field"},
        {"a card too many", changed([](SeatView& v) { v.stockLeft = 28; }), "bad_field"},
        {"a card missing while the round runs", changed([](SeatView& v) { v.stockLeft = 26; }),
         "bad_field"},
        {"over the deck after the round", changed([](SeatView& v) {
             // The end of the round does not lift the upper limit: 30 + 9 = 39 cards.
             v.phase = Phase::RoundOver;
             v.stockLeft = 30;
         }),
         "bad_field"},
        {"a seat in play without its hand",
         EditedView(SampleView(),
                    [](QJsonObject& o) {
                        // The first entry is seat 1's, and with three players seats 1 to 3 each
                        // need one.
                        QJsonArray hands = o["hands"].toArray();
                        hands.removeAt(0);
                        o["hands"] = hands;
                    }),
         "bad_field"},
        {"an empty hand before the seat's own",
         EditedView(SampleView(),
                    [](QJsonObject& o) {
                        QJsonArray hands = o["hands"].toArray();
                        // Seat 1 is now listed twice, first empty and then with its two cards. A
                        // reader that kept either entry without noticing the other would take the
                        // frame.
                        hands.prepend(QJsonObject{{"seat", 1}, {"count", 0}, {"slots", 0}});
                        o["hands"] = hands;
                    }),
         "bad_field"},
        {"the turn of a seat not in play", changed([](SeatView& v) { v.currentPlayer = 4; }),
         "bad_field"},
        {"laying on an empty pile while cards lie on it",
         changed([](SeatView& v) { v.phase = Phase::MustLay; }), "bad_field"},
        {"a suit ordered on no jack", changed([](SeatView& v) {
             // Still three cards, so the sum stays right; but card 3 on top is no jack, while the
             // sample's ordered suit 2 remains.
             v.pile = {1, 2, 3};
         }),
         "bad_field"},
        {"an empty pile with nobody to lay on it", changed([](SeatView& v) {
             // The three pile cards move to the stock, 6 + 30 = 36, so the sum cannot be the
             // reason for the refusal. The phase is still Drawn, not MustLay.
             v.pile.clear();
             v.stockLeft = 30;
         }),
         "bad_field"},
    };
    for (const BadFrame& c : cases) {
        const ReadResult<HostMessage> read = ReadHostMessage(c.frame);
        EXPECT_FALSE(read.ok()) << c.what << ": " << c.frame.toStdString();
        EXPECT_EQ(read.refusal.reason.toStdString(), c.reason) << c.what;
        EXPECT_FALSE(read.refusal.text.isEmpty()) << c.what;
    }
}

// After every event of whole games, the view of every seat the host could send reads back, and
// while a round is played the guest builds from it a table the rules allow.
class ViewReader : public HeadlessView {
  public:
    explicit ViewReader(const GameState& s) : s_(s) {}
    void Show(const Event& event) override {
        HeadlessView::Show(event);
        for (int i = 0; i < s_.PlayerCount; ++i) {
            const int seat = SeatInPlay(s_.PlayerCount, i);
            // Each seat's view is made twice, once with no hand marked hidden and once with all
            // four, so both open and closed hands pass through the codec after every event.
            for (const SeatMask& hidden : {SeatMask{}, SeatMask{false, true, true, true, true}}) {
                const QByteArray frame = Encode(HostMessage{ViewOf(s_, seat, views, hidden)});
                ++views;
                const ReadResult<HostMessage> read = ReadHostMessage(frame);
                std::string fault = read.ok() ? "" : read.refusal.text.toStdString();
                // The round's invariants are checked only while a round runs; between rounds it is
                // enough that the view reads back.
                if (read.ok() && s_.RoundRunning())
                    fault = CheckRoundInvariants(
                        TableFromView(std::get<SeatView>(*read.message), {}, views));
                // Five faults are enough to see what went wrong; one mistake could otherwise
                // repeat after every event and flood the output.
                if (!fault.empty() && faults.size() < 5)
                    faults.push_back(fault + ": " + frame.toStdString());
            }
        }
    }
    long long views = 0;
    std::vector<std::string> faults;

  private:
    // A reference to the state the engine is changing, so each Show sees the table as it stands at
    // that event. The state has to outlive this reader.
    const GameState& s_;
};

TEST(Protocol, EveryViewOfWholeGamesIsTaken) {
    for (int players = 2; players <= 4; ++players) {
        // Games are played with every seat's CardsClosed set and with only seats 2 and 4 set, so
        // the views come from mixed tables too.
        for (const std::array<int32_t, kSeats + 1>& closed :
             {std::array<int32_t, kSeats + 1>{0, 1, 1, 1, 1}, {0, 0, 1, 0, 1}}) {
            GameState s;
            s.PlayerCount = players;
            s.PlayerKind = {0, 1, 1, 1, 1};
            s.CardsClosed = closed;
            s.MovePause = 0;
            ViewReader view(s);
            // A fixed seed for each pairing, so a failure can be repeated: two players give 63 and
            // 62, four give 125 and 124.
            GeneratorSource random(static_cast<uint64_t>(players * 31 + closed[1]));
            Engine engine(s, view, random);
            engine.Play(Move::Deal());
            PlayOn(engine);
            // The limit of 200 rounds keeps a game that does not finish from hanging the test; the
            // check for GameOver below then fails.
            for (int rounds = 0; s.phase == Phase::RoundOver && rounds < 200; ++rounds) {
                engine.Play(Move::Deal());
                PlayOn(engine);
            }
            EXPECT_EQ(s.phase, Phase::GameOver) << players;
            // Guards against an empty pass: without views there would be no faults either. Two
            // players make 2 × 2 = 4 views per event, so this asks for more than 250 events.
            EXPECT_GT(view.views, 1000) << players;
            EXPECT_EQ(view.faults, std::vector<std::string>{}) << players;
        }
    }
}

}  // namespace
}  // namespace lumo::net
