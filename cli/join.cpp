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

// A seat's token as the host gave it: kTokenChars of hex.
QString ParseToken(const std::string& text) {
    // Lowered first, so a key typed in capitals passes the test below and is kept in one form.
    const QString token = QString::fromStdString(text).toLower();
    const bool hex = std::all_of(token.begin(), token.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
    // Both tests are needed: an empty text passes all_of and is refused only by its length.
    if (token.size() != net::kTokenChars || !hex)
        throw Failure("--token: нужен ключ места из " + std::to_string(net::kTokenChars) +
                      " шестнадцатеричных знаков, как его напечатал join");
    return token;
}

// The flags tell a key left out from one given with an empty value: without --code the command is
// refused, and without --name the guest gets a default name.
struct JoinArgs {
    net::GuestSetup setup;
    bool hostGiven = false, codeGiven = false, nameGiven = false;
};

// "место 3: Вася", with who plays the seat when it is not its guest. A name shows no control
// character or invisible mark the host may have let through.
std::string SeatLine(const net::SeatInfo& info) {
    // Works on a copy, so the guest's own record of the seat keeps the name as it came.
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
            // Only a network seat goes on to the tests below. They run in order: a connected guest
            // is shown by name, a seat with no name is free, and a name without a connection
            // belongs to a guest who dropped out.
            break;
    }
    if (info.connected) return line + name.toStdString();
    if (name.isEmpty()) return line + "свободно (играет компьютер)";
    return line + name.toStdString() + " — нет связи (играет компьютер)";
}

// Defaults are set before the loop, and what concerns the command as a whole is checked after it,
// since the keys may come in any order.
JoinArgs ParseJoin(const std::vector<std::string>& args) {
    JoinArgs a;
    a.setup.port = kDefaultPort;
    a.setup.pauseMs = 200;
    for (size_t i = 0; i < args.size(); ++i) {
        // Steps `i` onto the value, so the loop's own ++i then lands on the next key. The message
        // names the key because `i` has not moved yet when it is built.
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
            // A code typed in small letters goes into the setup in capitals.
            a.setup.code = QString::fromStdString(value()).toUpper();
            a.codeGiven = true;
        } else if (args[i] == "--name") {
            a.setup.name = QString::fromStdString(value());
            a.nameGiven = true;
        } else if (args[i] == "--level") {
            const std::string& word = value();
            const std::optional<ComputerLevel> level = LevelOfKeyword(word);
            // Easy is a known level word, but is refused here along with unknown words.
            if (!level || *level == ComputerLevel::Easy)
                throw Failure("--level: «" + word + "» — нужно classic или strong");
            a.setup.level = *level;
        } else if (args[i] == "--pause") {
            a.setup.pauseMs = ParseInt(value(), "--pause", 10, 10000);
        } else if (args[i] == "--seed") {
            a.setup.seed = ParseSeed(value());
        } else if (args[i] == "--token") {
            a.setup.token = ParseToken(value());
        } else {
            throw Failure("join: неизвестный ключ «" + args[i] + "»");
        }
    }
    if (!a.codeGiven) throw Failure("join: нужен код стола (--code)");
    if (!a.nameGiven) a.setup.name = QStringLiteral("Гость");
    // Trimming serves the test only: a name of nothing but spaces is refused, while spaces around
    // a real name stay. size() counts UTF-16 units, so a character such as an emoji outside the
    // basic plane counts as two.
    if (a.setup.name.trimmed().isEmpty() || a.setup.name.size() > net::kMaxNameChars)
        throw Failure("--name: имя от 1 до 10 знаков");
    if (net::HoldsFormatCharacter(a.setup.name))
        throw Failure("--name: в имени невидимый знак (направление письма, пробел нулевой ширины)");
    return a;
}

// What the host kept silent about, for a guest that gives up on it.
std::string SilenceText(const net::NetGuest& guest, const std::string& where) {
    const net::LinkTimes& link = guest.Link();
    // Rounds up, so a limit under a second does not read as 0: 1500 ms gives 2 and 1000 ms gives
    // 1.
    const auto seconds = [](int ms) { return std::to_string((ms + 999) / 1000) + " с"; };
    switch (guest.SilentHost()) {
        case net::NetGuest::Silence::Handshake:
            return "хост " + where + " не ответил на подключение за " +
                   seconds(link.handshakeLimitMs);
        case net::NetGuest::Silence::Welcome:
            return "хост " + where + " не посадил за стол за " + seconds(link.welcomeLimitMs);
        case net::NetGuest::Silence::Pings:
            return "хост " + where + " молчит дольше " + seconds(link.silenceLimitMs);
        case net::NetGuest::Silence::None:
            break;
    }
    // An empty text means the host was not silent, and the callers then choose another message.
    return {};
}

}  // namespace

// Everything after the setup happens in signal handlers run by the event loop. Welcome,
// SeatsChanged and ViewChanged print, and Closed decides between ending and trying again. The
// handlers share the locals below by reference, which works because exec() returns before these go
// out of scope.
void Join(const std::vector<std::string>& args, std::ostream& out) {
    const JoinArgs a = ParseJoin(args);
    // Declared before the guest, so it is there when the guest is made and is destroyed after it.
    QtApplication qt;
    net::NetGuest guest(a.setup);
    std::string failure;
    int triesLeft = kReconnectTries;
    // Set once the final score is out. From then on a closed connection is the normal end, and
    // further view changes print nothing.
    bool printed = false;
    const std::string where = a.setup.host.toStdString() + ":" + std::to_string(a.setup.port);
    // Flushed line by line, so a reader behind a pipe sees the progress while the loop is still
    // running.
    const auto say = [&](const std::string& line) {
        out << line << "\n";
        out.flush();
    };

    std::vector<net::SeatInfo> seatsShown;
    QObject::connect(&guest, &net::NetGuest::Welcome, &guest, [&] {
        // With its token a join started again takes the seat back while the table lasts.
        say("место: " + std::to_string(guest.Seat()));
        say("ключ: " + guest.Token().toStdString());
        for (const net::SeatInfo& info : guest.Players())
            say(SeatLine(info));
        seatsShown = guest.Players();
        // A welcome refills the tries, so the limit holds for each break in the connection and not
        // for the whole game.
        triesLeft = kReconnectTries;
    });
    // Only the seats that changed: a guest came, went or came back.
    QObject::connect(&guest, &net::NetGuest::SeatsChanged, &guest, [&] {
        // Whole entries are compared: a seat whose name, kind or connection differs from what was
        // shown is printed again.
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
        // The loop is not ended here: the Closed handler does that when it finds `printed` set.
        guest.Leave();
    });
    QObject::connect(&guest, &net::NetGuest::Closed, &guest, [&] {
        if (printed) {
            qt.app()->quit();
            return;
        }
        // The order matters. A host that said goodbye or broke the protocol is not tried again,
        // and neither is one that never gave a seat. Only a guest already welcomed reaches the
        // retry.
        if (!guest.ByeReason().isEmpty()) {
            failure = "хост закрыл стол (" + guest.ByeReason().toStdString() + ")";
        } else if (!guest.Fault().isEmpty()) {
            failure = "хост нарушил протокол: " + guest.Fault().toStdString();
        } else if (!guest.Welcomed()) {
            if (!guest.LastRefusal().text.isEmpty())
                failure = "хост отказал: " + guest.LastRefusal().text.toStdString();
            else if (const std::string silence = SilenceText(guest, where); !silence.empty())
                failure = silence;
            else
                failure = "не удалось подключиться к " + where;
        } else if (triesLeft-- > 0) {
            // The connection dropped: back to the seat with its token while the table is open.
            const std::string silence = SilenceText(guest, where);
            say((silence.empty() ? "связь с хостом прервалась" : silence) + "; подключаюсь снова…");
            // A timer keeps the event loop running during the pause, and with the guest as its
            // context it does not fire once the guest is gone. The return skips the quit below.
            // The condition has already counted this try, so 30 becomes 29, and a closing that
            // finds 0 left ends the command.
            QTimer::singleShot(kReconnectPauseMs, &guest, [&] { guest.Return(); });
            return;
        } else {
            failure = "связь с хостом потеряна";
        }
        qt.app()->quit();
    });
    QObject::connect(&guest, &net::NetGuest::Opened, &guest,
                     [&] { say("соединение открыто, прошу место за столом…"); });
    say("подключаюсь к " + where + "…");
    // Called after the handlers are connected, so no signal from the connection is missed.
    guest.Connect();
    qt.app()->exec();
    // Handlers only note the failure. It is thrown here, outside the event loop, because Qt does
    // not support exceptions passing through its signal handling.
    if (!failure.empty()) throw Failure(failure);
}

}  // namespace lumo::cli
