// The load test: one "lumo-cli serve" process holding many tables of four network seats, each
// played by a headless computer guest of this process, over the loopback only. Every game is
// played to its end; every guest's final table and score history must equal the host's. Reports
// the host's memory and CPU per table and the delay from a guest's move to the other guests'
// views. Bounded: it gives up after --timeout seconds.
//
//   lumo_net_load [--tables N] [--pause MS] [--timeout S] [--cli PATH]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "net/net_guest.h"

namespace {

using lumo::net::GuestSetup;
using lumo::net::NetGuest;

struct Options {
    int tables = 200;
    int pauseMs = 20;
    int timeoutSeconds = 900;
    QString cli = QStringLiteral(LUMO_CLI_PATH);
};

struct Table {
    QString code;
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
    }
    if (o.tables < 1 || o.tables > 1000 || o.pauseMs < 0 || o.timeoutSeconds < 1) {
        std::fprintf(stderr,
                     "usage: lumo_net_load [--tables 1..1000] [--pause MS] [--timeout S]\n");
        return 2;
    }

    QProcess serve;
    serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serve.start(o.cli, {"serve", "--address", "127.0.0.1", "--port", "0", "--players", "4",
                        "--network", "1,2,3,4", "--tables", QString::number(o.tables), "--seed",
                        "1", "--json", "--frames-per-second", "1000"});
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
                tables.push_back(Table{line.mid(5), {}, -1, 0, nullptr, {}});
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

    std::vector<double> delaysMs;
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

    clock.restart();
    uint64_t seed = 1;
    std::deque<NetGuest*> waiting;
    for (Table& table : tables) {
        for (int i = 0; i < 4; ++i) {
            GuestSetup setup;
            setup.port = port;
            setup.code = table.code;
            setup.name = QStringLiteral("Гость %1").arg(i + 1);
            setup.pauseMs = o.pauseMs;
            setup.seed = seed++;
            auto guest = std::make_unique<NetGuest>(setup);
            NetGuest* g = guest.get();
            Table* t = &table;
            QObject::connect(g, &NetGuest::MoveSent, [t, g, &clock] {
                t->moveStep = g->View().step;
                t->moveAt = clock.nsecsElapsed();
                t->mover = g;
            });
            QObject::connect(g, &NetGuest::ViewChanged, [t, g, &clock, &delaysMs] {
                if (g != t->mover && g->View().step == t->moveStep + 1)
                    delaysMs.push_back(static_cast<double>(clock.nsecsElapsed() - t->moveAt) / 1e6);
            });
            table.guests.push_back(std::move(guest));
            waiting.push_back(g);
        }
    }
    // The host lets one address have only a few connections not yet seated: the guests, all
    // of this one address, join a few at a time.
    int joining = 0;
    std::set<NetGuest*> answered;  // welcomed or closed: no longer joining
    const auto joinMore = [&] {
        for (; joining < lumo::net::kUnseatedPerAddress && !waiting.empty(); ++joining) {
            NetGuest* g = waiting.front();
            waiting.pop_front();
            g->Connect();
        }
    };
    for (Table& table : tables)
        for (const auto& guest : table.guests)
            for (auto signal : {&NetGuest::Welcome, &NetGuest::Closed})
                QObject::connect(guest.get(), signal, [&, g = guest.get()] {
                    if (!answered.insert(g).second) return;
                    --joining;
                    joinMore();
                });
    joinMore();

    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { peakKib = std::max(peakKib, ResidentKib(serve.processId())); });
    sampler.start(250);
    const auto allOver = [&] {
        for (const Table& table : tables)
            for (const auto& guest : table.guests)
                if (!guest->GameOver()) return false;
        return true;
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if ((allOver() && serve.state() == QProcess::NotRunning) ||
            clock.elapsed() > o.timeoutSeconds * 1000LL)
            app.quit();
    });
    poll.start(50);
    app.exec();
    const double wallSeconds = static_cast<double>(clock.elapsed()) / 1000.0;
    if (serve.state() != QProcess::NotRunning) {
        std::printf("ВРЕМЯ ВЫШЛО: игры не кончились за %d с\n", o.timeoutSeconds);
        serve.kill();
        serve.waitForFinished(5000);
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
        for (const auto& guest : table.guests) {
            moves += guest->MovesSent();
            const QString difference = Difference(table, *guest);
            if (!difference.isEmpty()) {
                if (++mismatches <= 10)
                    std::printf("РАСХОЖДЕНИЕ: стол %s, место %d: %s\n", qPrintable(table.code),
                                guest->Seat(), qPrintable(difference));
            }
        }
    }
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
    std::printf(
        "задержка от хода до вида у других гостей, мс: медиана %.2f, 95%% %.2f, 99%% "
        "%.2f, наибольшая %.2f (%zu замеров)\n",
        Percentile(delaysMs, 0.5), Percentile(delaysMs, 0.95), Percentile(delaysMs, 0.99),
        Percentile(delaysMs, 1.0), delaysMs.size());
    (void)peakKib;
    return finished == o.tables && mismatches == 0 ? 0 : 1;
}
