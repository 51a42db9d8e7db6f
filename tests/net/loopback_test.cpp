// Whole games across the loopback: guests that play their seats from what they see, a guest that
// drops and comes back, bad frames refused with the table playing on, and the host's goodbye.
#include <gtest/gtest.h>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "loopback.h"

namespace lumo::net {
namespace {

using testing::Loopback;
using testing::WaitUntil;

// The guest ends the game with the host's table as its seat sees it, and the whole history.
void ExpectSameTable(const NetTable& table, const NetGuest& guest) {
    EXPECT_EQ(guest.View(), ViewOf(table.State(), guest.Seat(), table.Step()))
        << "место " << guest.Seat();
    EXPECT_EQ(guest.History(), table.State().ScoreHistory) << "место " << guest.Seat();
}

struct WholeGame {
    int players;
    std::vector<int> network;
    ComputerLevel level;
    bool openHands;
};

TEST(Loopback, WholeGamesArePlayedToTheEndAndEveryGuestSeesTheHostsTable) {
    const std::vector<WholeGame> games = {
        {4, {2, 3}, ComputerLevel::Classic, false},
        {2, {1, 3}, ComputerLevel::Classic, false},
        {3, {1, 2, 3}, ComputerLevel::Classic, true},
        {3, {3}, ComputerLevel::Strong, false},
    };
    uint64_t seed = 11;
    for (const WholeGame& game : games) {
        Loopback net;
        ASSERT_TRUE(net.listening);
        NetTable& table = net.Open(game.players, game.network, ++seed, game.openHands);
        std::vector<std::unique_ptr<NetGuest>> guests;
        int roundEndsSeen = 0;  // views of a scored round, every hand in them
        for (int seat : game.network) {
            guests.push_back(net.Guest(table, QStringLiteral("Гость %1").arg(seat), game.level,
                                       seed * 10 + static_cast<uint64_t>(seat)));
            NetGuest* guest = guests.back().get();
            QObject::connect(guest, &NetGuest::ViewChanged, [guest, &roundEndsSeen] {
                const SeatView& v = guest->View();
                bool all = v.phase == Phase::RoundOver;
                for (int i = 0; i < v.playerCount; ++i)
                    all = all && v.handOpen[SeatInPlay(v.playerCount, i)];
                roundEndsSeen += all ? 1 : 0;
            });
            guest->Connect();
        }
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& guest : guests)
                    if (!guest->GameOver() || guest->View().step != table.Step()) return false;
                return true;
            },
            120000))
            << "игра " << game.players << " игроков не кончилась";
        EXPECT_TRUE(table.Finished());
        for (const auto& guest : guests) {
            ExpectSameTable(table, *guest);
            EXPECT_GT(guest->MovesSent(), 0);
            EXPECT_TRUE(guest->LastRefusal().reason.isEmpty())
                << guest->LastRefusal().text.toStdString();
            EXPECT_TRUE(guest->Fault().isEmpty()) << guest->Fault().toStdString();
        }
        EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
        EXPECT_GT(net.sight.FramesChecked(), 100);
        EXPECT_EQ(net.host.ConnectionsClosedForFaults(), 0);
        EXPECT_GT(roundEndsSeen, 0);
    }
}

// A served table's computers think on the host's workers: while a search of one table is held
// there, a guest at another table plays its whole game, and the held table goes on when its
// decision is back.
TEST(Loopback, ATableThinkingHoldsNoOtherTableBack) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    std::atomic<bool> released = false;
    net.host.think = [&released](const ComputerDecision& decision) {
        for (int ms = 0; !released && ms < 60000; ms += 2)
            QThread::msleep(2);
        return decision.Run();
    };
    SeatLevels experts = kClassicSeats;
    experts[2] = experts[3] = ComputerLevel::Expert;
    NetTable& thinking = net.Open(3, {1}, 5, false, experts);
    auto first = net.Guest(thinking, QStringLiteral("Аня"));
    first->Connect();
    ASSERT_TRUE(WaitUntil([&] { return net.host.DecisionsUnderWay() == 1; }));
    const long long heldAt = thinking.Step();

    NetTable& quick = net.Open(2, {1}, 6);
    auto second = net.Guest(quick, QStringLiteral("Боря"));
    second->Connect();
    ASSERT_TRUE(WaitUntil([&] { return second->GameOver() && second->View().step == quick.Step(); },
                          120000));
    ExpectSameTable(quick, *second);
    EXPECT_TRUE(thinking.Thinking());
    EXPECT_EQ(net.host.DecisionsUnderWay(), 1);
    EXPECT_EQ(thinking.Step(), heldAt);

    released = true;
    ASSERT_TRUE(WaitUntil(
        [&] { return first->GameOver() && first->View().step == thinking.Step(); }, 120000));
    ExpectSameTable(thinking, *first);
    EXPECT_TRUE(first->LastRefusal().reason.isEmpty()) << first->LastRefusal().text.toStdString();
    EXPECT_EQ(net.host.DecisionsUnderWay(), 0);
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

// A table of a host with loops of its own, as its guest at `seat` sees it, read on its loop.
struct SeenFromSeat {
    SeatView view;
    std::vector<ScoreRow> history;
};

SeenFromSeat SeenOnItsLoop(NetHost& host, const NetTable& table, int seat) {
    SeenFromSeat seen;
    host.OnLoopOf(table, [&] {
        seen.view = ViewOf(table.State(), seat, table.Step());
        seen.history = table.State().ScoreHistory;
    });
    return seen;
}

std::unique_ptr<NetGuest> GuestOf(const NetHost& host, const NetTable& table, const QString& name,
                                  uint64_t seed) {
    GuestSetup setup;
    setup.port = host.Port();
    setup.code = table.Code();
    setup.name = name;
    setup.pauseMs = 0;
    setup.seed = seed;
    return std::make_unique<NetGuest>(setup);
}

// A host with loops of its own serves each table on one of them, the next table on the next:
// while the loop of one table is held, the guest of a table on another plays its whole game, and
// the held table goes on when its loop is let go.
TEST(Loopback, TablesLiveOnSeveralLoopsAndAHeldLoopHoldsNoOtherBack) {
    // Before the host, which still sends its goodbyes as it goes.
    std::mutex seen;
    std::map<const NetTable*, std::set<QThread*>> threadsOf;
    std::atomic<const NetTable*> held = nullptr;
    std::atomic<bool> holding = false, released = false;
    NetHost host(nullptr, HostLimits{1000, 10000}, 2);
    ASSERT_TRUE(host.Listen(QHostAddress::LocalHost, 0));
    ASSERT_EQ(host.TableLoops(), 2);
    host.onSend = [&](const NetTable& table, int, const QByteArray&) {
        {
            const std::lock_guard lock(seen);
            threadsOf[&table].insert(QThread::currentThread());
        }
        if (&table != held.load() || released) return;
        holding = true;
        for (int ms = 0; !released && ms < 60000; ms += 2)
            QThread::msleep(2);
    };
    TableSetup setup;
    setup.playerCount = 2;
    setup.kinds[1] = SeatKind::Network;
    setup.seed = 5;
    NetTable& first = host.OpenTable(setup);
    setup.seed = 6;
    NetTable& second = host.OpenTable(setup);

    auto firstGuest = GuestOf(host, first, QStringLiteral("Аня"), 1);
    firstGuest->Connect();
    ASSERT_TRUE(WaitUntil([&] { return firstGuest->HasView(); }));
    held = &first;  // its next frame holds its loop
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    const long long framesWhenHeld = firstGuest->FramesReceived();

    auto secondGuest = GuestOf(host, second, QStringLiteral("Боря"), 2);
    secondGuest->Connect();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return secondGuest->GameOver() &&
                   secondGuest->View() == SeenOnItsLoop(host, second, 1).view;
        },
        120000));
    EXPECT_EQ(secondGuest->History(), SeenOnItsLoop(host, second, 1).history);
    EXPECT_EQ(firstGuest->FramesReceived(), framesWhenHeld);
    EXPECT_FALSE(firstGuest->GameOver());
    {
        const std::lock_guard lock(seen);
        ASSERT_EQ(threadsOf[&first].size(), 1U);
        ASSERT_EQ(threadsOf[&second].size(), 1U);
        QThread* firstLoop = *threadsOf[&first].begin();
        QThread* secondLoop = *threadsOf[&second].begin();
        EXPECT_NE(firstLoop, secondLoop);
        EXPECT_NE(firstLoop, QThread::currentThread());
        EXPECT_NE(secondLoop, QThread::currentThread());
    }

    released = true;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return firstGuest->GameOver() &&
                   firstGuest->View() == SeenOnItsLoop(host, first, 1).view;
        },
        120000));
    EXPECT_EQ(firstGuest->History(), SeenOnItsLoop(host, first, 1).history);
    EXPECT_TRUE(firstGuest->LastRefusal().reason.isEmpty());
    EXPECT_TRUE(secondGuest->LastRefusal().reason.isEmpty());
}

// A join that names a table of another loop is answered there by the same rules: a second join
// sent right behind it, a join to a table with no free seat and one with a wrong key are
// refused, and the connections are closed.
TEST(Loopback, AJoinToATableOfAnotherLoopKeepsTheHostsRules) {
    NetHost host(nullptr, HostLimits{1000, 10000}, 2);
    ASSERT_TRUE(host.Listen(QHostAddress::LocalHost, 0));
    TableSetup setup;
    setup.playerCount = 3;
    setup.kinds[1] = setup.kinds[2] = SeatKind::Network;
    setup.seed = 5;
    host.OpenTable(setup);  // the first loop's
    const NetTable& table = host.OpenTable(setup);
    const QString code = table.Code();

    auto seated = GuestOf(host, table, QStringLiteral("Сидит"), 1);
    seated->SetHeld(true);
    seated->Connect();
    ASSERT_TRUE(WaitUntil([&] { return seated->Welcomed(); }));

    testing::RawClient twice(host.Port());
    ASSERT_TRUE(twice.opened);
    twice.Send(Encode(JoinMessage{code, "Дважды", ""}));
    twice.Send(Encode(JoinMessage{code, "Дважды", ""}));
    ASSERT_TRUE(WaitUntil([&] { return twice.closed; }));
    EXPECT_EQ(twice.refusals, std::vector<std::string>{"joined_already"});

    // The seat the closed connection took has its key now: no seat is free.
    const std::vector<std::pair<JoinMessage, std::string>> refused = {
        {JoinMessage{code, "Лишний", ""}, "table_full"},
        {JoinMessage{code, "Чужой", QString(kTokenChars, QLatin1Char('0'))}, "bad_token"},
    };
    for (const auto& [join, reason] : refused) {
        SCOPED_TRACE(reason);
        testing::RawClient raw(host.Port());
        ASSERT_TRUE(raw.opened);
        raw.Send(Encode(join));
        ASSERT_TRUE(WaitUntil([&] { return raw.closed; }));
        EXPECT_EQ(raw.refusals, std::vector<std::string>{reason});
    }
    EXPECT_EQ(host.ConnectionsClosedForFaults(), 3);
    EXPECT_TRUE(seated->Connected());
    EXPECT_TRUE(seated->LastRefusal().reason.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return host.OpenConnections() == 1; }));
}

TEST(Loopback, AGuestThatDropsIsPlayedByTheComputerAndTakesItsSeatBack) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {1, 2}, 77);
    auto leaver = net.Guest(table, "Уходит");
    auto stayer = net.Guest(table, "Остаётся");
    stayer->SetHeld(true);
    leaver->Connect();
    stayer->Connect();
    const auto stayerToMove = [&] {
        const SeatView& v = stayer->View();
        return stayer->HasView() && v.step == table.Step() && IsRoundRunning(v.phase) &&
               v.currentPlayer == stayer->Seat();
    };
    ASSERT_TRUE(WaitUntil(stayerToMove));
    const int seat = leaver->Seat();
    const QString token = leaver->Token();
    leaver->Leave();
    ASSERT_TRUE(WaitUntil([&] { return !table.Connected(seat); }));
    EXPECT_EQ(table.State().PlayerKind[seat], 1);

    // The stayer moves, one move at a time, until the computer has played the leaver's seat.
    int movesForLeaver = 0;
    QObject::connect(stayer.get(), &NetGuest::EventArrived, [&](const Event& e) {
        if (e.seat == seat && (e.kind == Event::Kind::CardLaid || e.kind == Event::Kind::CardDrawn))
            ++movesForLeaver;
    });
    QObject::connect(stayer.get(), &NetGuest::MoveSent, [&] { stayer->SetHeld(true); });
    for (int round = 0; round < 20 && movesForLeaver == 0 && !table.Finished(); ++round) {
        const long long before = table.Step();
        stayer->SetHeld(false);
        ASSERT_TRUE(WaitUntil(
            [&] { return table.Step() > before && (stayerToMove() || table.Finished()); }));
    }
    ASSERT_GT(movesForLeaver, 0);
    ASSERT_FALSE(table.Finished()) << "the game ended before the guest came back";

    // Back with its token between two moves: the same seat, played by its guest again.
    leaver->Return();
    ASSERT_TRUE(
        WaitUntil([&] { return leaver->HasView() && leaver->View().step == table.Step(); }));
    EXPECT_EQ(leaver->Seat(), seat);
    EXPECT_EQ(leaver->Token(), token);
    EXPECT_EQ(table.State().PlayerKind[seat], 0);
    ExpectSameTable(table, *leaver);

    QObject::disconnect(stayer.get(), &NetGuest::MoveSent, nullptr, nullptr);
    stayer->SetHeld(false);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return leaver->GameOver() && stayer->GameOver() &&
                   leaver->View().step == table.Step() && stayer->View().step == table.Step();
        },
        120000));
    ExpectSameTable(table, *leaver);
    ExpectSameTable(table, *stayer);
    EXPECT_GT(leaver->MovesSent(), 0);
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

// Every guest's connection cut at once: the table waits for them with the computers playing
// their seats at a person's pace, and one that comes back within the limit with its token gets
// its seat in a game still going; when nobody comes back, the game ends after the limit.
TEST(Loopback, ATableWhoseGuestsAllDroppedWaitsForThemToComeBack) {
    for (const bool comesBack : {true, false}) {
        HostLimits limits;
        limits.absentSeatMoveMs = 20;
        limits.guestsReturnMs = comesBack ? 60000 : 300;
        Loopback net(limits);
        ASSERT_TRUE(net.listening);
        int reported = 0;
        QObject::connect(&net.host, &NetHost::TableFinished, [&] { ++reported; });
        NetTable& table = net.Open(3, {1, 2}, 31);
        auto first = net.Guest(table, "Первый");
        auto second = net.Guest(table, "Второй");
        first->Connect();
        second->Connect();
        ASSERT_TRUE(WaitUntil([&] { return first->HasView() && second->HasView(); }));
        first->SetHeld(true);
        second->SetHeld(true);
        first->Leave();
        second->Leave();
        ASSERT_TRUE(WaitUntil([&] { return !table.Connected(1) && !table.Connected(2); }));
        const long long droppedAt = table.Step();
        if (!comesBack) {
            ASSERT_TRUE(WaitUntil([&] { return reported == 1; }));
            EXPECT_TRUE(table.Finished());
            continue;
        }

        // The computers hold the seats: the game goes on, a move at a time.
        ASSERT_TRUE(WaitUntil([&] { return table.Step() >= droppedAt + 10 || table.Finished(); }));
        ASSERT_FALSE(table.Finished()) << "the game was played out while the guests were away";
        const int seat = first->Seat();
        first->SetHeld(false);
        first->Return();
        ASSERT_TRUE(
            WaitUntil([&] { return first->HasView() && first->View().step == table.Step(); }));
        EXPECT_EQ(first->Seat(), seat);
        EXPECT_EQ(table.State().PlayerKind[seat], 0);
        EXPECT_TRUE(table.Connected(seat));
        EXPECT_FALSE(table.Finished());
        EXPECT_EQ(reported, 0);
        EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
    }
}

// A frame sent by a bare connection (`seated`: by a guest at the table) is answered with
// `reason` and its connection closed or kept.
struct BadFrame {
    const char* what;
    bool seated;
    std::function<QByteArray()> frame;
    const char* reason;  // "": the socket refuses the frame before it is read
    bool closes;
};

TEST(Loopback, BadFramesAreRefusedAndTheTablePlaysOn) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {1, 2}, 5);
    auto first = net.Guest(table, "Первый");
    auto second = net.Guest(table, "Второй");
    first->SetHeld(true);
    second->SetHeld(true);
    first->Connect();
    second->Connect();
    ASSERT_TRUE(WaitUntil([&] {
        return first->HasView() && second->HasView() && first->View().step == table.Step() &&
               second->View().step == table.Step() && IsRoundRunning(table.State().phase) &&
               table.State().IsPerson(table.State().CurrentPlayer);
    }));
    NetGuest* toMove = table.State().CurrentPlayer == first->Seat() ? first.get() : second.get();
    NetGuest* waiting = toMove == first.get() ? second.get() : first.get();
    const int top = table.State().TopCard();
    const long long step = table.Step();
    auto move = [](const Move& m, long long atStep) { return Encode(MoveMessage{m, atStep}); };
    QString wrongCode = table.Code();
    wrongCode[0] = wrongCode[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString code = table.Code();

    const std::vector<BadFrame> cases = {
        {"oversized", false, [] { return QByteArray(kMaxFrameBytes + 10, ' '); }, "", true},
        {"not JSON", false, [] { return QByteArray("{\"v\":1,"); }, "not_json", true},
        {"unknown type", false, [] { return QByteArray(R"({"v":1,"type":"cheat"})"); },
         "unknown_type", true},
        {"wrong version", false,
         [] { return QByteArray(R"({"v":7,"type":"join","code":"ABCD2345","name":"x"})"); },
         "bad_version", true},
        {"bad code", false,
         [&] {
             return Encode(JoinMessage{wrongCode, "Чужой", ""});
         },
         "bad_code", true},
        {"table full", false,
         [&] {
             return Encode(JoinMessage{code, "Лишний", ""});
         },
         "table_full", true},
        {"bad token", false,
         [&] {
             return Encode(JoinMessage{code, "Чужой", QString(kTokenChars, QLatin1Char('0'))});
         },
         "bad_token", true},
        {"move before joining", false, [&] { return move(Move::Draw(), step); }, "not_joined",
         true},
        {"move out of turn", true, [&] { return move(Move::Draw(), step); }, "not_your_turn",
         false},
        {"illegal move", true, [&] { return move(Move::Lay(top), step); }, "illegal_move", false},
        {"stale move", true, [&] { return move(Move::Draw(), step - 1); }, "stale", false},
        {"second join", true,
         [&] {
             return Encode(JoinMessage{code, "Снова", ""});
         },
         "joined_already", true},
    };
    const std::array<SeatView, 2> views = {ViewOf(table.State(), first->Seat(), step),
                                           ViewOf(table.State(), second->Seat(), step)};
    for (const BadFrame& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.seated) {
            testing::RawClient raw(net.host.Port());
            ASSERT_TRUE(raw.opened);
            raw.Send(c.frame());
            ASSERT_TRUE(WaitUntil([&] { return raw.closed; }));
            if (*c.reason != 0)
                EXPECT_EQ(raw.refusals, std::vector<std::string>{c.reason});
            else
                EXPECT_EQ(raw.refusals, std::vector<std::string>{});
        } else if (c.closes) {
            // A seated guest that breaks the protocol loses its connection; it comes back last.
            NetGuest* sender = waiting;
            sender->SendRaw(c.frame());
            ASSERT_TRUE(WaitUntil([&] { return !sender->Connected(); }));
            EXPECT_EQ(sender->LastRefusal().reason.toStdString(), c.reason);
        } else {
            NetGuest* sender = std::string(c.what) == "move out of turn" ? waiting : toMove;
            const long long refusalsBefore = sender->FramesReceived();
            sender->SendRaw(c.frame());
            ASSERT_TRUE(WaitUntil([&] { return sender->FramesReceived() > refusalsBefore; }));
            EXPECT_EQ(sender->LastRefusal().reason.toStdString(), c.reason);
            EXPECT_TRUE(sender->Connected());
        }
        // Nothing changed at the table.
        EXPECT_EQ(table.Step(), step);
        EXPECT_EQ(ViewOf(table.State(), first->Seat(), step), views[0]);
        EXPECT_EQ(ViewOf(table.State(), second->Seat(), step), views[1]);
    }

    // The guest sent away comes back with its token, and the game is played to its end.
    waiting->Return();
    ASSERT_TRUE(WaitUntil([&] { return waiting->Connected() && waiting->Welcomed(); }));
    first->SetHeld(false);
    second->SetHeld(false);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return first->GameOver() && second->GameOver() && first->View().step == table.Step() &&
                   second->View().step == table.Step();
        },
        120000));
    ExpectSameTable(table, *first);
    ExpectSameTable(table, *second);
    EXPECT_EQ(net.sight.Faults(), std::vector<std::string>{});
}

TEST(Loopback, AFloodClosesItsConnectionAndTheComputerTakesTheSeat) {
    Loopback net(HostLimits{40, 10000});
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(3, {1, 2}, 8);
    auto calm = net.Guest(table, "Спокойный");
    calm->SetPause(30);  // well within the limit
    auto flooder = net.Guest(table, "Шумный");
    flooder->SetHeld(true);
    calm->Connect();
    flooder->Connect();
    ASSERT_TRUE(WaitUntil([&] { return flooder->HasView() && calm->HasView(); }));
    for (int i = 0; i < 100; ++i)
        flooder->SendRaw(Encode(MoveMessage{Move::Pass(), 0}));
    ASSERT_TRUE(WaitUntil([&] { return !flooder->Connected(); }));
    EXPECT_EQ(flooder->LastRefusal().reason.toStdString(), "flood");
    EXPECT_EQ(table.State().PlayerKind[flooder->Seat()], 1);
    ASSERT_TRUE(
        WaitUntil([&] { return calm->GameOver() && calm->View().step == table.Step(); }, 120000));
    ExpectSameTable(table, *calm);
}

// Connections that never greet the host hold no more than their number of places, and only until
// the greeting is overdue; a guest then joins as ever.
TEST(Loopback, SilentConnectionsAreCappedAndLetGo) {
    HostLimits limits;
    limits.joinTimeoutMs = 300;
    limits.maxConnections = 3;
    limits.returnReserve = 0;  // no room kept for guests coming back
    Loopback net(limits);
    ASSERT_TRUE(net.listening);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, net.host.Port());
    }
    ASSERT_TRUE(WaitUntil([&] { return net.host.OpenConnections() == 3; }));
    QTcpSocket extra;
    bool extraCut = false;
    QObject::connect(&extra, &QTcpSocket::disconnected, [&] { extraCut = true; });
    extra.connectToHost(QHostAddress::LocalHost, net.host.Port());
    ASSERT_TRUE(WaitUntil([&] { return extraCut; }));
    EXPECT_EQ(net.host.ConnectionsTurnedAway(), 1);
    EXPECT_EQ(net.host.OpenConnections(), 3);

    ASSERT_TRUE(WaitUntil([&] { return net.host.OpenConnections() == 0; }));
    NetTable& table = net.Open(3, {2}, 5);
    auto guest = net.Guest(table, "Поздний");
    guest->SetHeld(true);
    guest->Connect();
    ASSERT_TRUE(WaitUntil([&] { return guest->HasView(); }));
    EXPECT_EQ(net.host.OpenConnections(), 1);
}

TEST(Loopback, WhenTheHostClosesEveryGuestIsToldGoodbye) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    NetTable& table = net.Open(4, {2, 3, 4}, 3);
    std::vector<std::unique_ptr<NetGuest>> guests;
    for (int i = 0; i < 3; ++i) {
        guests.push_back(net.Guest(table, QStringLiteral("Гость %1").arg(i)));
        guests.back()->SetHeld(true);
        guests.back()->Connect();
    }
    ASSERT_TRUE(WaitUntil([&] { return table.Started(); }));
    net.host.CloseAll(QStringLiteral("host_closed"));
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& guest : guests)
            if (guest->Connected()) return false;
        return true;
    }));
    for (const auto& guest : guests)
        EXPECT_EQ(guest->ByeReason().toStdString(), "host_closed");
}

}  // namespace
}  // namespace lumo::net
