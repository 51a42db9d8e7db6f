// The table a guest's window keeps of a game hosted elsewhere: the seats turned so that its own
// is seat 1, the host's events played onto it ending where the host's next view says, for every
// seat of whole games, and never a card the seat may not see. Events that do not fit are refused
// and leave the table as it was.
#include <QtTest>

#include "ai/suit_choice.h"
#include "engine/engine.h"
#include "engine/table_loop.h"
#include "net/seat_view.h"
#include "ui/guest_table.h"

using namespace lumo;

Q_DECLARE_METATYPE(lumo::Event)

namespace {

// Records the events of each move; the seats' suits are the computer's.
class RecordingTable : public TableView {
  public:
    void Show(const Event& event) override { events.push_back(event); }
    std::vector<Event> events;
};

// Which hands of a seen table are face down hold nothing the seat may know, and nor does the
// stock.
QString HiddenCardShown(const GameState& seen) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (seat == kGuestSeat || seen.HandOpen(seat)) continue;
        for (int card : seen.Hands[seat])
            if (card != 0 && card != kHiddenCard)
                return QStringLiteral("карта %1 в закрытой руке места %2").arg(card).arg(seat);
    }
    for (int card : seen.Stock)
        if (card != 0) return QStringLiteral("карта %1 в колоде").arg(card);
    return {};
}

}  // namespace

class SeenTableTest : public QObject {
    Q_OBJECT
  private slots:
    void SeatsAreTurnedSoThatTheGuestSitsFirst_data();
    void SeatsAreTurnedSoThatTheGuestSitsFirst();
    void EventsOfWholeGamesEndWhereTheViewsSay_data();
    void EventsOfWholeGamesEndWhereTheViewsSay();
    void EventsThatDoNotFitAreRefused_data();
    void EventsThatDoNotFitAreRefused();
};

void SeenTableTest::SeatsAreTurnedSoThatTheGuestSitsFirst_data() {
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("hostSeat");
    QTest::addColumn<QList<int>>("localOfHostSeat");  // host seats 1..4
    QTest::newRow("2, the host's seat 1") << 2 << 1 << QList<int>{1, 0, 3, 0};
    QTest::newRow("2, the host's seat 3") << 2 << 3 << QList<int>{3, 0, 1, 0};
    QTest::newRow("3, the host's seat 2") << 3 << 2 << QList<int>{3, 1, 2, 0};
    QTest::newRow("4, the host's seat 4") << 4 << 4 << QList<int>{2, 3, 4, 1};
}

void SeenTableTest::SeatsAreTurnedSoThatTheGuestSitsFirst() {
    QFETCH(int, players);
    QFETCH(int, hostSeat);
    QFETCH(QList<int>, localOfHostSeat);
    const SeatTurn turn(players, hostSeat);
    for (int host = 1; host <= kSeats; ++host) {
        const int local = localOfHostSeat[host - 1];
        QCOMPARE(turn.Local(host), local);
        if (local != 0) QCOMPARE(turn.Host(local), host);
    }
    // A history row keeps each entry with its seat.
    ScoreRow hostRow{};
    for (int column = 0; column < players; ++column)
        hostRow[column] = 10 * SeatInPlay(players, column);
    const ScoreRow local = turn.LocalRow(hostRow);
    for (int column = 0; column < players; ++column)
        QCOMPARE(local[column], 10 * turn.Host(SeatInPlay(players, column)));
}

void SeenTableTest::EventsOfWholeGamesEndWhereTheViewsSay_data() {
    QTest::addColumn<int>("players");
    QTest::addColumn<uint64_t>("seed");
    for (int players = 2; players <= kSeats; ++players)
        for (uint64_t seed : {1u, 2u, 3u})
            QTest::addRow("%d players, seed %d", players, int(seed)) << players << seed;
}

// A whole game at a host, every seat but the last a person and the last the computer, some
// hands lying open. After each move every seat's table, played from the events as that seat
// saw them, is the table of its view.
void SeenTableTest::EventsOfWholeGamesEndWhereTheViewsSay() {
    QFETCH(int, players);
    QFETCH(uint64_t, seed);
    GameState host;
    host.PlayerCount = players;
    for (int seat = 1; seat <= kSeats; ++seat) {
        host.PlayerKind[seat] = seat == SeatInPlay(players, players - 1) ? 1 : 0;
        host.CardsClosed[seat] = (seed + static_cast<uint64_t>(seat)) % 3 == 0 ? 0 : 1;
    }
    RecordingTable recorder;
    GeneratorSource random(seed);
    Engine engine(host, recorder, random);
    engine.SetOptions({true, false, false});
    ChainSearch search;

    std::array<SeatTurn, kSeats + 1> turns;
    std::array<GameState, kSeats + 1> seen;
    for (int column = 0; column < players; ++column) {
        const int seat = SeatInPlay(players, column);
        turns[seat] = SeatTurn(players, seat);
        seen[seat] = SeenTable(net::ViewOf(host, seat, 0), {}, turns[seat]);
    }
    int moves = 0;
    int rounds = 0;
    for (; host.phase != Phase::GameOver && moves < 5000; ++moves) {
        if (!host.RoundRunning()) {
            QVERIFY(engine.Play(Move::Deal()));
            ++rounds;
        } else if (host.phase == Phase::OrderSuit) {
            QVERIFY(engine.Play(Move::OrderSuit(engine.SuitSuggestion())));
        } else {
            const int mover = host.CurrentPlayer;
            QVERIFY(engine.Play(
                ChooseClassicMove(search, host, mover, LegalMoves(host, mover), random)));
        }
        {
            PlayOn(engine);  // the computer seat, and the pass after a draw in vain
        }
        for (int column = 0; column < players; ++column) {
            const int seat = SeatInPlay(players, column);
            for (const Event& event : recorder.events) {
                // As the guest gets it, through the wire.
                const net::ReadResult<net::HostMessage> read = net::ReadHostMessage(
                    net::Encode(net::EventMessage{net::EventForSeat(event, seat, host)}));
                QVERIFY(read.ok());
                Event local =
                    LocalEvent(std::get<net::EventMessage>(*read.message).event, turns[seat]);
                const bool intoHand =
                    event.kind == Event::Kind::CardDealt || event.kind == Event::Kind::CardDrawn;
                const int held = intoHand ? seen[seat].HandCount[local.seat] : 0;
                QVERIFY2(PlaySeenEvent(seen[seat], local),
                         qPrintable(QStringLiteral("место %1, событие %2")
                                        .arg(seat)
                                        .arg(net::EventWord(event.kind))));
                // The window draws a card that came as the table holds it, and none that did not.
                if (!intoHand) continue;
                QCOMPARE(local.card != 0, seen[seat].HandCount[local.seat] != held);
                if (local.card != 0)
                    QCOMPARE(int(local.card), seen[seat].Hands[local.seat][local.slot]);
            }
            GameState viewed =
                SeenTable(net::ViewOf(host, seat, moves), host.ScoreHistory, turns[seat]);
            // A scored round's view shows every hand left, which the table takes as the window
            // does; until then no card of a closed hand is known.
            TakeRoundEndHands(seen[seat], viewed);
            QVERIFY2(SameSeenTable(seen[seat], viewed),
                     qPrintable(QStringLiteral("место %1, ход %2").arg(seat).arg(moves)));
            if (host.RoundRunning() || host.phase == Phase::NoGame) {
                const QString shown = HiddenCardShown(seen[seat]);
                QVERIFY2(shown.isEmpty(), qPrintable(shown));
            } else {
                for (int other = 1; other <= kSeats; ++other)
                    if (IsSeatInPlay(players, other))
                        QCOMPARE(seen[seat].Hands[turns[seat].Local(other)], host.Hands[other]);
            }
            // The own hand is the host's, at the bottom.
            QCOMPARE(seen[seat].Hands[kGuestSeat], host.Hands[seat]);
        }
        recorder.events.clear();
    }
    QCOMPARE(host.phase, Phase::GameOver);
    QVERIFY(rounds > 1);
}

void SeenTableTest::EventsThatDoNotFitAreRefused_data() {
    QTest::addColumn<Event>("event");
    using Kind = Event::Kind;
    auto of = [](Kind kind, int seat, int slot, int card) {
        return Event::Of(kind, seat, slot, card);
    };
    Event refill = of(Kind::StockRefilled, 0, 0, 0);
    refill.count = 9;
    Event badSuit = of(Kind::SuitOrdered, 2, 0, 0);
    badSuit.suit = 0;
    // The table: three players, the guest holding slot 0 and 1, seat 2 (closed) slot 0, a pile of
    // one card and twenty in the stock.
    QTest::newRow("a card laid from an empty slot") << of(Kind::CardLaid, 1, 5, 7);
    QTest::newRow("an own card the hand does not hold") << of(Kind::CardLaid, 1, 0, 8);
    QTest::newRow("a card dealt into a taken slot") << of(Kind::CardDealt, 2, 0, 0);
    QTest::newRow("a seat not in play") << of(Kind::TurnPassed, 4, 0, 0);
    QTest::newRow("an up-card on a pile") << of(Kind::UpCardTurned, 0, 0, 9);
    QTest::newRow("a refill the pile cannot give") << refill;
    QTest::newRow("a suit that is none") << badSuit;
    QTest::newRow("an up-jack not on the pile") << of(Kind::UpJackTaken, 2, 3, 10);
    QTest::newRow("a card into the own hand that is none") << of(Kind::CardDrawn, 1, 2, 0);
    QTest::newRow("a hidden card into the own hand") << of(Kind::CardDealt, 1, 2, kHiddenCard);
    QTest::newRow("a hidden card laid") << of(Kind::CardLaid, 2, 0, kHiddenCard);
    QTest::newRow("an own card shown that the hand does not hold") << of(Kind::CardShown, 1, 1, 7);
    QTest::newRow("a saved game taken up") << of(Kind::TableRestored, 0, 0, 0);
    Event scored = of(Kind::RoundScored, 1, 0, 0);
    scored.points = {0, 0, 30, 5, 0};
    scored.letters = {0, 0, 1, 0, 0};  // 30 points from nothing cost no letter
    QTest::newRow("letters the points do not give") << scored;
}

void SeenTableTest::EventsThatDoNotFitAreRefused() {
    QFETCH(Event, event);
    GameState table;
    table.PlayerCount = 3;
    table.CardsClosed = {1, 0, 1, 1, 1};
    table.phase = Phase::ToMove;
    table.Hands[1][0] = 7;
    table.Hands[1][1] = 11;
    table.HandCount[1] = 2;
    table.Hands[2][0] = kHiddenCard;
    table.HandCount[2] = 1;
    table.Pile[0] = 20;
    table.PileCount = 1;
    table.StockSize = 20;
    table.StockPos = 1;
    const GameState before = table;
    Event tried = event;
    QVERIFY(!PlaySeenEvent(table, tried));
    QVERIFY(SameSeenTable(table, before));
}

QTEST_MAIN(SeenTableTest)
#include "seen_table_test.moc"
