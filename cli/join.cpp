// lumo-cli join: takes a seat at a table hosted elsewhere and plays it with the computer, knowing
// only what the seat sees, to the end of the game.
#include <QTimer>

#include <algorithm>

#include "cli/cli.h"
#include "cli/net_commands.h"
#include "net/net_guest.h"

namespace lumo::cli {

namespace {

// A dropped connection is tried again this many times, a second apart, with the seat's token.
constexpr int kReconnectTries = 30;
constexpr int kReconnectPauseMs = 1000;

struct JoinArgs {
    net::GuestSetup setup;
    bool hostGiven = false, codeGiven = false, nameGiven = false;
};

// "место 3: Вася", with who plays the seat when it is not its guest. A name shows no control
// character or invisible mark the host may have let through.
std::string SeatLine(const net::SeatInfo& info) {
    QString name = info.name;
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    std::string line = "место " + std::to_string(info.seat) + ": ";
    switch (info.kind) {
        case net::SeatKind::Computer:
            return line + name.toStdString() + " (компьютер)";
        case net::SeatKind::Host:
            return line + name.toStdString() + " (хост)";
        case net::SeatKind::Network:
            break;
    }
    if (info.connected) return line + name.toStdString();
    if (name.isEmpty()) return line + "свободно (играет компьютер)";
    return line + name.toStdString() + " — нет связи (играет компьютер)";
}

JoinArgs ParseJoin(const std::vector<std::string>& args) {
    JoinArgs a;
    a.setup.port = kDefaultPort;
    a.setup.pauseMs = 200;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Failure(args[i] + ": нет значения");
            return args[++i];
        };
        if (args[i] == "--host") {
            a.setup.host = QString::fromStdString(value());
            a.hostGiven = true;
        } else if (args[i] == "--port") {
            a.setup.port = static_cast<quint16>(ParseInt(value(), "--port", 1, 65535));
        } else if (args[i] == "--code") {
            a.setup.code = QString::fromStdString(value()).toUpper();
            a.codeGiven = true;
        } else if (args[i] == "--name") {
            a.setup.name = QString::fromStdString(value());
            a.nameGiven = true;
        } else if (args[i] == "--level") {
            const std::string& word = value();
            const std::optional<ComputerLevel> level = LevelOfKeyword(word);
            if (!level || *level == ComputerLevel::Easy)
                throw Failure("--level: «" + word + "» — нужно classic или strong");
            a.setup.level = *level;
        } else if (args[i] == "--pause") {
            a.setup.pauseMs = ParseInt(value(), "--pause", 10, 10000);
        } else if (args[i] == "--seed") {
            a.setup.seed = ParseSeed(value());
        } else {
            throw Failure("join: неизвестный ключ «" + args[i] + "»");
        }
    }
    if (!a.codeGiven) throw Failure("join: нужен код стола (--code)");
    if (!a.nameGiven) a.setup.name = QStringLiteral("Гость");
    if (a.setup.name.trimmed().isEmpty() || a.setup.name.size() > net::kMaxNameChars)
        throw Failure("--name: имя от 1 до 10 знаков");
    if (net::HoldsFormatCharacter(a.setup.name))
        throw Failure("--name: в имени невидимый знак (направление письма, пробел нулевой ширины)");
    return a;
}

}  // namespace

void Join(const std::vector<std::string>& args, std::ostream& out) {
    const JoinArgs a = ParseJoin(args);
    QtApplication qt;
    net::NetGuest guest(a.setup);
    std::string failure;
    int triesLeft = kReconnectTries;
    bool printed = false;

    std::vector<net::SeatInfo> seatsShown;
    QObject::connect(&guest, &net::NetGuest::Welcome, &guest, [&] {
        out << "место: " << guest.Seat() << "\n";
        for (const net::SeatInfo& info : guest.Players())
            out << SeatLine(info) << "\n";
        out.flush();
        seatsShown = guest.Players();
        triesLeft = kReconnectTries;
    });
    // Only the seats that changed: a guest came, went or came back.
    QObject::connect(&guest, &net::NetGuest::SeatsChanged, &guest, [&] {
        for (const net::SeatInfo& info : guest.Players())
            if (std::find(seatsShown.begin(), seatsShown.end(), info) == seatsShown.end())
                out << SeatLine(info) << "\n";
        out.flush();
        seatsShown = guest.Players();
    });
    QObject::connect(&guest, &net::NetGuest::ViewChanged, &guest, [&] {
        if (!guest.GameOver() || printed) return;
        printed = true;
        const net::SeatView& v = guest.View();
        out << "игра окончена; счёт";
        for (int i = 0; i < v.playerCount; ++i) {
            const int seat = SeatInPlay(v.playerCount, i);
            out << (i ? ", " : " ") << seat << ": " << v.scores[seat] << " (" << v.letters[seat]
                << " букв)";
        }
        out << "\nраундов: " << guest.History().size() << "\n";
        out.flush();
        guest.Leave();
    });
    QObject::connect(&guest, &net::NetGuest::Closed, &guest, [&] {
        if (printed) {
            qt.app()->quit();
            return;
        }
        if (!guest.ByeReason().isEmpty()) {
            failure = "хост закрыл стол (" + guest.ByeReason().toStdString() + ")";
        } else if (!guest.Fault().isEmpty()) {
            failure = "хост нарушил протокол: " + guest.Fault().toStdString();
        } else if (!guest.Welcomed()) {
            failure = guest.LastRefusal().text.isEmpty()
                          ? "не удалось подключиться к " + a.setup.host.toStdString() + ":" +
                                std::to_string(a.setup.port)
                          : "хост отказал: " + guest.LastRefusal().text.toStdString();
        } else if (triesLeft-- > 0) {
            // The connection dropped: back to the seat with its token while the table is open.
            QTimer::singleShot(kReconnectPauseMs, &guest, [&] { guest.Return(); });
            return;
        } else {
            failure = "связь с хостом потеряна";
        }
        qt.app()->quit();
    });
    guest.Connect();
    qt.app()->exec();
    if (!failure.empty()) throw Failure(failure);
}

}  // namespace lumo::cli
