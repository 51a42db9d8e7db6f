// The load test: one "lumo-cli serve" process holding many tables of four network seats, each
// played by a headless computer guest of this process, over the loopback only. Every game is
// played to its end; every guest's final table and score history must equal the host's. Reports
// the host's memory and CPU per table and the delay from a guest's move to the other guests'
// views. Bounded: it gives up after --timeout seconds. --threads goes to serve as it stands; the
// guests play on --guest-threads threads (4).
//
// With --expert-tables K it measures instead how soon a table is answered while K others keep
// expert searches going: a host of this process with --threads table loops (the machine's cores
// by default) holds K tables of four, a guest and three expert seats each, and one table of two
// after another, a guest and a classic seat, whose guest's moves are timed to the view that
// answers them, for --probe-seconds or until the first of the K games ends.
//
//   lumo_net_load [--tables N] [--pause MS] [--timeout S] [--threads N] [--guest-threads N]
//                 [--cli PATH]
//   lumo_net_load --expert-tables K [--pause MS] [--probe-seconds S] [--threads N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "net/net_guest.h"
#include "net/net_host.h"

namespace {

using lumo::net::GuestSetup;
using lumo::net::NetGuest;

struct Options {
    int tables = 200;
    int pauseMs = 20;
    int timeoutSeconds = 900;
    int threads = -1;  // serve's own choice
    int guestThreads = 4;
    int expertTables = 0;
    int probeSeconds = 30;
    QString cli = QStringLiteral(LUMO_CLI_PATH);
};

// A thread of guests: so many guests on one thread would make their own queue the delay
// measured. A table's guests are all on one, and each table is touched on its thread only.
struct GuestLoop {
    QThread thread;
    QObject* home = nullptr;       // lives on the thread
    std::vector<double> delaysMs;  // filled on the thread
};

struct Table {
    QString code;
    GuestLoop* loop = nullptr;
    std::vector<std::unique_ptr<NetGuest>> guests;
    long long moveStep = -1;  // the step the last move answered
    qint64 moveAt = 0;        // when it was sent, in ns of the run's clock
    NetGuest* mover = nullptr;
    QJsonObject final;  // the host's table at the end, from serve's report
};

long ResidentKib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLong();
    return 0;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

std::vector<int> Ints(const QJsonArray& array) {
    std::vector<int> values;
    for (const QJsonValue& v : array)
        values.push_back(v.toInt());
    return values;
}

// What differs between the guest's last view and history and the host's final table.
QString Difference(const Table& table, const NetGuest& guest) {
    const lumo::net::SeatView& v = guest.View();
    const QJsonObject& f = table.final;
    if (f.isEmpty()) return QStringLiteral("нет итога хоста");
    if (v.step != f.value("step").toInteger()) return QStringLiteral("шаг");
    if (v.phase != lumo::Phase::GameOver) return QStringLiteral("игра не окончена");
    const std::vector<int> scores = Ints(f.value("scores").toArray());
    const std::vector<int> letters = Ints(f.value("letters").toArray());
    for (int seat = 1; seat <= lumo::kSeats; ++seat) {
        if (v.scores[seat] != scores[seat - 1]) return QStringLiteral("счёт");
        if (v.letters[seat] != letters[seat - 1]) return QStringLiteral("буквы");
    }
    const QJsonArray history = f.value("history").toArray();
    if (static_cast<qsizetype>(guest.History().size()) != history.size())
        return QStringLiteral("длина истории");
    for (qsizetype i = 0; i < history.size(); ++i) {
        const std::vector<int> row = Ints(history[i].toArray());
        const lumo::ScoreRow& mine = guest.History()[static_cast<size_t>(i)];
        if (!std::equal(row.begin(), row.end(), mine.begin())) return QStringLiteral("история");
    }
    if (Ints(f.value("pile").toArray()) != v.pile) return QStringLiteral("отбой");
    if (f.value("stock").toInt() != v.stockLeft) return QStringLiteral("колода");
    const QJsonArray hands = f.value("hands").toArray();
    for (int seat = 1; seat <= lumo::kSeats; ++seat) {
        const std::vector<int> hand = Ints(hands[seat - 1].toArray());
        const int count =
            static_cast<int>(std::count_if(hand.begin(), hand.end(), [](int c) { return c != 0; }));
        if (count != v.handCount[seat]) return QStringLiteral("карт на руке");
        if (seat == guest.Seat() && !std::equal(hand.begin(), hand.end(), v.hands[seat].begin()))
            return QStringLiteral("своя рука");
    }
    return {};
}

void PrintDelays(const char* what, const std::vector<double>& delaysMs) {
    std::printf("%s, мс: медиана %.2f, 95%% %.2f, 99%% %.2f, наибольшая %.2f (%zu замеров)\n", what,
                Percentile(delaysMs, 0.5), Percentile(delaysMs, 0.95), Percentile(delaysMs, 0.99),
                Percentile(delaysMs, 1.0), delaysMs.size());
}

// One guest of this process, playing its seat by itself.
std::unique_ptr<NetGuest> AutoGuest(quint16 port, const QString& code, int pauseMs, uint64_t seed) {
    GuestSetup setup;
    setup.port = port;
    setup.code = code;
    setup.name = QStringLiteral("Гость");
    setup.pauseMs = pauseMs;
    setup.seed = seed;
    return std::make_unique<NetGuest>(setup);
}

// The probe's guest moves often, for many answers to time; its pause is no part of them.
constexpr int kProbePauseMs = 5;

int ExpertRun(QCoreApplication& app, const Options& o) {
    using lumo::net::NetHost;
    using lumo::net::NetTable;
    using lumo::net::SeatKind;
    using lumo::net::TableSetup;
    const int threads = o.threads >= 0 ? o.threads : std::max(1, QThread::idealThreadCount());
    lumo::net::HostLimits limits;
    limits.framesPerSecond = 1000;
    limits.maxConnections = 4 * o.expertTables + 64;
    limits.unseatedPerAddress = 4 * o.expertTables + 64;  // every guest is of this one address
    NetHost host(nullptr, limits, threads);
    if (!host.Listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "the host could not listen\n");
        return 1;
    }
    std::printf(
        "столов с экспертами: %d (гость и три эксперта), потоков столов: %d, ядер: %d, "
        "пауза гостя: %d мс\n",
        o.expertTables, host.TableLoops(), QThread::idealThreadCount(), o.pauseMs);
    std::fflush(stdout);
    std::vector<std::unique_ptr<NetGuest>> guests;
    TableSetup busy;
    busy.playerCount = 4;
    busy.kinds[1] = SeatKind::Network;
    for (int seat = 2; seat <= lumo::kSeats; ++seat)
        busy.levels[seat] = lumo::ComputerLevel::Expert;
    for (int t = 0; t < o.expertTables; ++t) {
        busy.seed = 1000 + static_cast<uint64_t>(t);
        guests.push_back(AutoGuest(host.Port(), host.OpenTable(busy).Code(), o.pauseMs,
                                   static_cast<uint64_t>(t) + 1));
        guests.back()->Connect();
    }

    // The probe: a table of two at a time, played to its end, then the next.
    TableSetup quick;
    quick.playerCount = 2;
    quick.kinds[1] = SeatKind::Network;
    uint64_t probeSeed = 1;
    std::unique_ptr<NetGuest> probe;
    long long movedAtStep = -1;
    QElapsedTimer clock;
    clock.start();
    qint64 movedAt = 0;
    std::vector<double> delaysMs;
    std::vector<int> underWay;  // decisions thinking, sampled
    int probeGames = 0;
    std::function<void()> nextProbe = [&] {
        quick.seed = probeSeed;
        probe = AutoGuest(host.Port(), host.OpenTable(quick).Code(), kProbePauseMs, probeSeed++);
        NetGuest* g = probe.get();
        QObject::connect(g, &NetGuest::MoveSent, [&, g] {
            movedAtStep = g->View().step;
            movedAt = clock.nsecsElapsed();
        });
        QObject::connect(g, &NetGuest::ViewChanged, [&, g] {
            if (movedAtStep >= 0 && g->View().step == movedAtStep + 1) {
                delaysMs.push_back(static_cast<double>(clock.nsecsElapsed() - movedAt) / 1e6);
                movedAtStep = -1;
            }
            if (g->GameOver()) {
                ++probeGames;
                QTimer::singleShot(0, &app, [&] { nextProbe(); });
            }
        });
        g->Connect();
    };
    // The searches get going before the probe starts.
    QTimer::singleShot(1000, &app, [&] {
        clock.restart();
        nextProbe();
    });
    QTimer sampler;
    // The probe stops with the first game of experts to end: the others all play meanwhile.
    const auto anyBusyOver = [&] {
        return std::any_of(guests.begin(), guests.end(),
                           [](const auto& guest) { return guest->GameOver(); });
    };
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        underWay.push_back(host.DecisionsUnderWay());
        if (clock.elapsed() > o.probeSeconds * 1000LL || anyBusyOver()) app.quit();
    });
    sampler.start(100);
    app.exec();
    int busyOver = 0;
    for (const auto& guest : guests)
        busyOver += guest->GameOver() ? 1 : 0;
    double meanUnderWay = 0;
    for (int n : underWay)
        meanUnderWay += n;
    meanUnderWay /= static_cast<double>(std::max<size_t>(1, underWay.size()));
    std::printf("решений экспертов в работе: в среднем %.1f; игр с экспертами окончено: %d из %d\n",
                meanUnderWay, busyOver, o.expertTables);
    std::printf("проверочных игр: %d за %.1f с\n", probeGames,
                static_cast<double>(clock.elapsed()) / 1000.0);
    PrintDelays("ответ другому столу, от хода гостя до вида с ответом", delaysMs);
    return delaysMs.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--tables")
            o.tables = args[i + 1].toInt();
        else if (args[i] == "--pause")
            o.pauseMs = args[i + 1].toInt();
        else if (args[i] == "--timeout")
            o.timeoutSeconds = args[i + 1].toInt();
        else if (args[i] == "--cli")
            o.cli = args[i + 1];
        else if (args[i] == "--threads")
            o.threads = args[i + 1].toInt();
        else if (args[i] == "--guest-threads")
            o.guestThreads = args[i + 1].toInt();
        else if (args[i] == "--expert-tables")
            o.expertTables = args[i + 1].toInt();
        else if (args[i] == "--probe-seconds")
            o.probeSeconds = args[i + 1].toInt();
    }
    if (o.tables < 1 || o.tables > 1000 || o.pauseMs < 0 || o.timeoutSeconds < 1 ||
        o.threads > 256 || o.guestThreads < 1 || o.guestThreads > 64 || o.expertTables < 0 ||
        o.expertTables > 1000 || o.probeSeconds < 1) {
        std::fprintf(stderr,
                     "usage: lumo_net_load [--tables 1..1000] [--pause MS] [--timeout S] "
                     "[--threads N] [--guest-threads N] [--expert-tables K [--probe-seconds S]]\n");
        return 2;
    }
    if (o.expertTables > 0) return ExpertRun(app, o);

    QProcess serve;
    serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList serveArgs = QStringLiteral(
                                "serve --address 127.0.0.1 --port 0 --players 4 "
                                "--network 1,2,3,4 --seed 1 --json "
                                "--frames-per-second 1000")
                                .split(QLatin1Char(' '));
    serveArgs << "--tables" << QString::number(o.tables);
    if (o.threads >= 0) serveArgs << "--threads" << QString::number(o.threads);
    serve.start(o.cli, serveArgs);
    if (!serve.waitForStarted(10000)) {
        std::fprintf(stderr, "lumo-cli serve did not start: %s\n", qPrintable(o.cli));
        return 1;
    }
    quint16 port = 0;
    std::vector<Table> tables;
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    while (static_cast<int>(tables.size()) < o.tables && clock.elapsed() < 20000) {
        serve.waitForReadyRead(1000);
        pending += serve.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (line.startsWith(QStringLiteral("порт: ")))
                port = static_cast<quint16>(line.mid(6).toUInt());
            if (line.startsWith(QStringLiteral("код: ")))
                tables.push_back(Table{line.mid(5), nullptr, {}, -1, 0, nullptr, {}});
        }
    }
    if (port == 0 || static_cast<int>(tables.size()) != o.tables) {
        std::fprintf(stderr, "serve gave no port or too few codes\n");
        serve.kill();
        return 1;
    }
    const long idleKib = ResidentKib(serve.processId());
    std::printf("столов: %d, гостей: %d, пауза гостя: %d мс, порт %u\n", o.tables, o.tables * 4,
                o.pauseMs, port);
    std::fflush(stdout);

    long peakKib = idleKib;
    std::vector<QJsonObject> reports;
    QObject::connect(&serve, &QProcess::readyReadStandardOutput, [&] {
        pending += serve.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject line = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            reports.push_back(line);
        }
    });

    std::vector<std::unique_ptr<GuestLoop>> loops;
    for (int i = 0; i < std::min(o.guestThreads, o.tables); ++i) {
        loops.push_back(std::make_unique<GuestLoop>());
        loops.back()->home = new QObject;
        loops.back()->home->moveToThread(&loops.back()->thread);
        loops.back()->thread.start();
    }
    // The host lets one address have only a few connections not yet seated: the guests, all
    // of this one address, join a few at a time, whatever their thread.
    std::mutex joins;
    std::deque<NetGuest*> waiting;
    int joining = 0;
    std::set<NetGuest*> answered;  // welcomed or closed: no longer joining
    const auto joinMore = [&] {
        const std::lock_guard lock(joins);
        for (; joining < lumo::net::kUnseatedPerAddress && !waiting.empty(); ++joining) {
            NetGuest* g = waiting.front();
            waiting.pop_front();
            QMetaObject::invokeMethod(
                g, [g] { g->Connect(); }, Qt::QueuedConnection);
        }
    };
    std::atomic<int> guestsOver = 0;
    clock.restart();
    uint64_t seed = 1;
    for (size_t index = 0; index < tables.size(); ++index) {
        Table& table = tables[index];
        table.loop = loops[index % loops.size()].get();
        QMetaObject::invokeMethod(
            table.loop->home,
            [&, t = &table, firstSeed = seed] {
                for (int i = 0; i < 4; ++i) {
                    GuestSetup setup;
                    setup.port = port;
                    setup.code = t->code;
                    setup.name = QStringLiteral("Гость %1").arg(i + 1);
                    setup.pauseMs = o.pauseMs;
                    setup.seed = firstSeed + static_cast<uint64_t>(i);
                    t->guests.push_back(std::make_unique<NetGuest>(setup));
                    NetGuest* g = t->guests.back().get();
                    QObject::connect(g, &NetGuest::MoveSent, [t, g, &clock] {
                        t->moveStep = g->View().step;
                        t->moveAt = clock.nsecsElapsed();
                        t->mover = g;
                    });
                    auto over = std::make_shared<bool>(false);
                    QObject::connect(g, &NetGuest::ViewChanged, [t, g, over, &clock, &guestsOver] {
                        // Not the first view, which answers no move.
                        if (t->mover != nullptr && g != t->mover &&
                            g->View().step == t->moveStep + 1)
                            t->loop->delaysMs.push_back(
                                static_cast<double>(clock.nsecsElapsed() - t->moveAt) / 1e6);
                        if (g->GameOver() && !*over) {
                            *over = true;
                            ++guestsOver;
                        }
                    });
                    for (auto signal : {&NetGuest::Welcome, &NetGuest::Closed})
                        QObject::connect(g, signal, [&, g] {
                            {
                                const std::lock_guard lock(joins);
                                if (!answered.insert(g).second) return;
                                --joining;
                            }
                            joinMore();
                        });
                    const std::lock_guard lock(joins);
                    waiting.push_back(g);
                }
            },
            Qt::BlockingQueuedConnection);
        seed += 4;
    }
    joinMore();

    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { peakKib = std::max(peakKib, ResidentKib(serve.processId())); });
    sampler.start(250);
    const auto allOver = [&] { return guestsOver == 4 * o.tables; };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if ((allOver() && serve.state() == QProcess::NotRunning) ||
            clock.elapsed() > o.timeoutSeconds * 1000LL)
            app.quit();
    });
    poll.start(50);
    app.exec();
    const double wallSeconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // The guests go on their own threads, once what they saw has been compared there.
    const auto endGuests = [&](const std::function<void(Table&)>& last) {
        for (Table& table : tables)
            QMetaObject::invokeMethod(
                table.loop->home,
                [&] {
                    last(table);
                    table.guests.clear();
                },
                Qt::BlockingQueuedConnection);
        for (const auto& loop : loops) {
            loop->home->deleteLater();  // as its thread ends
            loop->thread.quit();
            loop->thread.wait();
        }
    };
    if (serve.state() != QProcess::NotRunning) {
        std::printf("ВРЕМЯ ВЫШЛО: игры не кончились за %d с\n", o.timeoutSeconds);
        serve.kill();
        serve.waitForFinished(5000);
        endGuests([](Table&) {});
        return 1;
    }
    pending += serve.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n'))
        if (!line.isEmpty()) reports.push_back(QJsonDocument::fromJson(line).object());

    std::map<QString, QJsonObject> finals;
    QJsonObject summary;
    for (const QJsonObject& report : reports) {
        if (report.contains("code")) finals[report.value("code").toString()] = report;
        if (report.contains("cpu_seconds")) summary = report;
    }
    int mismatches = 0, finished = 0;
    long long moves = 0, rounds = 0;
    for (Table& table : tables) {
        table.final = finals[table.code];
        finished += table.final.value("phase").toString() == "game_over";
        rounds += table.final.value("history").toArray().size();
    }
    endGuests([&](Table& table) {
        for (const auto& guest : table.guests) {
            moves += guest->MovesSent();
            const QString difference = Difference(table, *guest);
            if (!difference.isEmpty()) {
                if (++mismatches <= 10)
                    std::printf("РАСХОЖДЕНИЕ: стол %s, место %d: %s\n", qPrintable(table.code),
                                guest->Seat(), qPrintable(difference));
            }
        }
    });
    std::vector<double> delaysMs;
    for (const auto& loop : loops)
        delaysMs.insert(delaysMs.end(), loop->delaysMs.begin(), loop->delaysMs.end());
    const double cpu = summary.value("cpu_seconds").toDouble();
    const double maxRss = summary.value("max_rss_kib").toDouble();
    std::printf("игр окончено: %d из %d, раундов: %lld, ходов гостей: %lld, за %.1f с\n", finished,
                o.tables, rounds, moves, wallSeconds);
    std::printf("гостей, чей стол и история совпали с хостом: %d из %d\n",
                o.tables * 4 - mismatches, o.tables * 4);
    std::printf("хост: ЦП %.2f с всего, %.1f мс на стол, %.1f мкс на ход гостя\n", cpu,
                cpu * 1000 / o.tables, moves > 0 ? cpu * 1e6 / static_cast<double>(moves) : 0.0);
    std::printf("хост: память до гостей %ld КиБ, пик %.0f КиБ, %.0f КиБ на стол\n", idleKib, maxRss,
                (maxRss - static_cast<double>(idleKib)) / o.tables);
    std::printf("хост: сообщений принято %lld, отправлено %lld\n",
                static_cast<long long>(summary.value("frames_read").toDouble()),
                static_cast<long long>(summary.value("frames_sent").toDouble()));
    PrintDelays("задержка от хода до вида у других гостей", delaysMs);
    (void)peakKib;
    return finished == o.tables && mismatches == 0 ? 0 : 1;
}
