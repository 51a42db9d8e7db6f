// lumo-cli serve: tables for guests on other machines, without a window. The computer seats are
// played here; the network seats by the guests that join with the table's code.
#include <sys/resource.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <mutex>
#include <optional>

#include "cli/cli.h"
#include "cli/net_commands.h"
#include "model/names.h"
#include "net/net_host.h"
#include "resources/png_pictures.h"

namespace lumo::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
}

struct ServeArgs {
    QString address = QStringLiteral("0.0.0.0");
    int port = kDefaultPort;
    int players = 4;
    std::string networkText;
    std::vector<std::string> levelTexts;
    int tables = 1;
    std::optional<unsigned long long> seed;  // none: each table from the system's random source
    bool openHands = false;
    bool json = false;
    int framesPerSecond = net::HostLimits{}.framesPerSecond;
    // The tables are spread over this many threads of their own (0: all on the one that
    // accepts the guests); one a core by default.
    int threads = std::max(1, QThread::idealThreadCount());
};

ServeArgs ParseServe(const std::vector<std::string>& args) {
    ServeArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Failure(args[i] + ": нет значения");
            return args[++i];
        };
        if (args[i] == "--address")
            a.address = QString::fromStdString(value());
        else if (args[i] == "--port")
            a.port = ParseInt(value(), "--port", 0, 65535);
        else if (args[i] == "--players")
            a.players = ParseInt(value(), "--players", 2, 4);
        else if (args[i] == "--network")
            a.networkText = value();
        else if (args[i] == "--level")
            a.levelTexts.push_back(value());
        else if (args[i] == "--tables")
            a.tables = ParseInt(value(), "--tables", 1, 1000);
        else if (args[i] == "--seed")
            a.seed = ParseSeed(value());
        else if (args[i] == "--frames-per-second")
            a.framesPerSecond = ParseInt(value(), "--frames-per-second", 1, 100000);
        else if (args[i] == "--threads")
            a.threads = ParseInt(value(), "--threads", 0, 256);
        else if (args[i] == "--open-hands")
            a.openHands = true;
        else if (args[i] == "--json")
            a.json = true;
        else
            throw Failure("serve: неизвестный ключ «" + args[i] + "»");
    }
    return a;
}

// "1,3": seats in play, each once; network seats when --network is not given: every seat but 1.
std::array<bool, kSeats + 1> NetworkSeats(const std::string& text, int players) {
    std::array<bool, kSeats + 1> network{};
    if (text.empty()) {
        for (int i = 1; i < players; ++i)
            network[SeatInPlay(players, i)] = true;
        return network;
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma - start);
        int seat = 0;
        try {
            seat = ParseInt(item, "--network", 1, kSeats);
        } catch (const Failure&) {
        }
        if (seat == 0 || !IsSeatInPlay(players, seat) || network[seat])
            throw Failure("--network: «" + text + "» — нужны разные места в игре через запятую");
        network[seat] = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return network;
}

// The final table, for a program that checks what its guests saw.
QByteArray FinalTableJson(const net::NetTable& table) {
    const GameState& s = table.State();
    auto seats = [&](const auto& values) {
        QJsonArray array;
        for (int seat = 1; seat <= kSeats; ++seat)
            array.append(static_cast<qint64>(values[seat]));
        return array;
    };
    QJsonArray history;
    for (const ScoreRow& row : s.ScoreHistory)
        history.append(QJsonArray{row[0], row[1], row[2], row[3]});
    QJsonArray pile;
    for (int i = 0; i < s.PileCount; ++i)
        pile.append(s.Pile[i]);
    QJsonArray hands;
    for (int seat = 1; seat <= kSeats; ++seat) {
        QJsonArray hand;
        for (int card : s.Hands[seat])
            hand.append(card);
        hands.append(hand);
    }
    QJsonObject o{{"code", table.Code()},
                  {"phase", QLatin1String(net::PhaseWord(s.phase))},
                  {"step", static_cast<qint64>(table.Step())},
                  {"scores", seats(s.Scores)},
                  {"letters", seats(s.Letters)},
                  {"history", history},
                  {"pile", pile},
                  {"stock", s.StockLeft()},
                  {"hands", hands}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Descriptors beside the connections: the program's own files, pipes and libraries.
constexpr rlim_t kDescriptorsBesideConnections = 64;

// Every connection takes a descriptor, and the usual soft limit of 1,024 is less than a few
// hundred tables hold: the limit is raised to what they need, as far as the hard limit allows.
void RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
    const rlim_t raised =
        limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    const rlimit asked{raised, limit.rlim_max};
    if (raised > limit.rlim_cur && setrlimit(RLIMIT_NOFILE, &asked) == 0) limit.rlim_cur = raised;
    if (limit.rlim_cur < wanted)
        std::cerr << "lumo-cli: система даёт открыть только " << limit.rlim_cur
                  << " файлов и соединений, а столам нужно " << wanted
                  << " (ulimit -n): лишние подключения будут ждать\n";
}

}  // namespace

void Serve(const std::vector<std::string>& args, std::ostream& out) {
    const ServeArgs a = ParseServe(args);
    const std::array<bool, kSeats + 1> network = NetworkSeats(a.networkText, a.players);
    SeatLevels levels = kClassicSeats;
    std::array<bool, kSeats + 1> taken{};
    for (const std::string& text : a.levelTexts)
        ParseSeatLevels(text, a.players, levels, taken);
    for (int seat = 1; seat <= kSeats; ++seat)
        if (taken[seat] && network[seat])
            throw Failure("--level: место " + std::to_string(seat) + " играет гость по сети");
    QHostAddress address;
    if (!address.setAddress(a.address))
        throw Failure("--address: «" + a.address.toStdString() + "» — нужен IP-адрес");

    QtApplication qt;
    net::HostLimits limits;
    limits.framesPerSecond = a.framesPerSecond;
    // Every seat of every table, with room for guests coming back and strangers turned away.
    limits.maxConnections = kSeats * a.tables + 64;
    RaiseDescriptorLimit(static_cast<rlim_t>(limits.maxConnections + limits.returnReserve) +
                         kDescriptorsBesideConnections);
    net::NetHost host(nullptr, limits, std::min(a.threads, a.tables));
    host.ServePictures(CardPicturesAsPng());
    QString error;
    if (!host.Listen(address, static_cast<quint16>(a.port), &error))
        throw Failure("не удалось открыть порт " + std::to_string(a.port) + ": " +
                      error.toStdString());
    out << "адрес: " << a.address.toStdString() << "\nпорт: " << host.Port() << "\n";
    for (int t = 0; t < a.tables; ++t) {
        net::TableSetup setup;
        setup.playerCount = a.players;
        setup.levels = levels;
        setup.openHands = a.openHands;
        if (a.seed) setup.seed = *a.seed + static_cast<unsigned long long>(t);
        // The computers go by the window's names, one each (a table has a guest's seat at
        // least, so there are names enough); a guest's seat by the name it joins with.
        int computers = 0;
        for (int seat = 1; seat <= kSeats; ++seat) {
            setup.kinds[seat] = network[seat] ? net::SeatKind::Network : net::SeatKind::Computer;
            if (!network[seat] && IsSeatInPlay(a.players, seat))
                setup.names[seat] = QString::fromStdString(ComputerName(computers++));
        }
        const QString code = host.OpenTable(setup).Code();
        out << "код: " << code.toStdString() << "\n";
        out << "ссылка: " << net::InvitationLink(address, host.Port(), code).toStdString() << "\n";
    }
    out.flush();

    // A table reports its end on its own thread, where its state may be read; the report's lines
    // go out one at a time.
    std::mutex reporting;
    int finished = 0;
    const auto allFinished = [&] {
        host.CloseAll(QStringLiteral("game_over"));
        // The last frames and the closing handshakes go out before the program ends.
        QTimer::singleShot(500, qt.app(), &QCoreApplication::quit);
    };
    const auto report = [&](net::NetTable* table) {
        const std::lock_guard lock(reporting);
        ++finished;
        const GameState& s = table->State();
        if (a.json) {
            out << FinalTableJson(*table).toStdString() << "\n";
        } else {
            out << "стол " << table->Code().toStdString() << ": игра окончена; счёт";
            for (int i = 0; i < s.PlayerCount; ++i) {
                const int seat = SeatInPlay(s.PlayerCount, i);
                out << (i ? ", " : " ") << seat << ": " << s.Scores[seat] << " (" << s.Letters[seat]
                    << " букв)";
            }
            out << "\n";
        }
        out.flush();
        if (finished == a.tables)
            QMetaObject::invokeMethod(qt.app(), allFinished, Qt::QueuedConnection);
    };
    QObject::connect(&host, &net::NetHost::TableFinished, &host, report, Qt::DirectConnection);

    stopSignal = 0;
    std::signal(SIGINT, NoteStopSignal);
    std::signal(SIGTERM, NoteStopSignal);
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, &host, [&] {
        if (stopSignal == 0) return;
        stopSignal = 0;
        {
            const std::lock_guard lock(reporting);
            out << "остановлено: столы закрыты\n";
            out.flush();
        }
        host.CloseAll(QStringLiteral("host_closed"));
        QTimer::singleShot(500, qt.app(), &QCoreApplication::quit);
    });
    signalWatch.start(100);
    qt.app()->exec();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (a.json) {
        // What the tables cost this process, for the load figures.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        out << "{\"cpu_seconds\":" << seconds(usage.ru_utime) + seconds(usage.ru_stime)
            << ",\"max_rss_kib\":" << usage.ru_maxrss << ",\"frames_read\":" << host.FramesRead()
            << ",\"frames_sent\":" << host.FramesSent() << "}\n";
    }
}

}  // namespace lumo::cli
