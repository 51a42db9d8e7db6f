#include "ui/extra_settings.h"

#include <arpa/inet.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol.h"
#include "ui/join_dialog.h"

namespace lumo {

namespace {

// Whether `address` is an IPv4 or IPv6 address written as the system writes it back (an IPv6
// one may name its interface after '%'). Read without the network libraries, which the window
// opens only for a table played across machines.
bool PlainAddress(const QString& address) {
    const QString host = address.section('%', 0, 0);
    const QString zone = address.section('%', 1);
    const QByteArray text = host.toLatin1();
    if (QString::fromLatin1(text) != host) return false;
    unsigned char bytes[16];
    char written[INET6_ADDRSTRLEN];
    for (const int family : {AF_INET, AF_INET6}) {
        if (family == AF_INET && address.contains('%')) continue;
        if (inet_pton(family, text.constData(), bytes) != 1) continue;
        if (inet_ntop(family, bytes, written, sizeof written) == nullptr) return false;
        static const QRegularExpression kZone(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        return text == written && (!address.contains('%') || kZone.match(zone).hasMatch());
    }
    return false;
}

const QString kStrongComputer = QStringLiteral("Options/StrongComputer");
const QString kHintMoves = QStringLiteral("Options/HintMoves");
const QString kResumeGame = QStringLiteral("Options/ResumeGame");
const QString kOpenGameSaved = QStringLiteral("Files/OpenGameSaved");
const QString kLastFolder = QStringLiteral("Files/LastFolder");
const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kMaximized = QStringLiteral("Window/Maximized");
const QString kScoresFolded = QStringLiteral("Window/ScoresFolded");
const QString kDeck = QStringLiteral("Cards/Deck");
const QString kHostPort = QStringLiteral("Network/Port");
const QString kHostAddress = QStringLiteral("Network/Address");
const QString kJoinAddress = QStringLiteral("Network/JoinAddress");
const QString kJoinPort = QStringLiteral("Network/JoinPort");
const QString kJoinName = QStringLiteral("Network/JoinName");
const QString kKeptSeats = QStringLiteral("KeptSeats");
const QString kKeptTable = QStringLiteral("Table");
const QString kKeptToken = QStringLiteral("Token");
constexpr int kLargestCoordinate = 100000;
constexpr int kTableDigestChars = 64;  // SHA-256 in hex

bool LowerHex(const QString& text, qsizetype length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
           });
}

// The seats of a file's "KeptSeats" array that look like one: a digest and a token each, the
// first kMostKeptSeats of them, each table once.
std::vector<KeptSeat> ReadKeptSeats(QSettings& file) {
    std::vector<KeptSeat> seats;
    const int size = file.beginReadArray(kKeptSeats);
    for (int i = 0; i < size && seats.size() < kMostKeptSeats; ++i) {
        file.setArrayIndex(i);
        const KeptSeat seat{file.value(kKeptTable).toString(), file.value(kKeptToken).toString()};
        if (LowerHex(seat.table, kTableDigestChars) && LowerHex(seat.token, net::kTokenChars) &&
            std::none_of(seats.begin(), seats.end(),
                         [&](const KeptSeat& other) { return other.table == seat.table; }))
            seats.push_back(seat);
    }
    file.endArray();
    return seats;
}

// "Players/Level1" .. "Players/Level4".
QString LevelKey(int seat) {
    return QStringLiteral("Players/Level%1").arg(seat);
}

// "Players/Network1" .. "Players/Network4".
QString NetworkKey(int seat) {
    return QStringLiteral("Players/Network%1").arg(seat);
}

std::optional<ComputerLevel> ReadLevel(const QSettings& file, int seat) {
    const QString text = file.value(LevelKey(seat)).toString().trimmed().toLower();
    return LevelOfKeyword(text.toStdString());
}

// A port 1..65535, or nothing.
std::optional<quint16> ReadPort(const QSettings& file, const QString& key) {
    bool ok = false;
    const int port = file.value(key).toString().trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) return std::nullopt;
    return static_cast<quint16>(port);
}

// Text of at most `longest` characters and no control characters, or "".
QString ReadLine(const QSettings& file, const QString& key, int longest) {
    const QString text = file.value(key).toString().trimmed();
    if (text.size() > longest) return {};
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c.isSurrogate()) return {};
    return text;
}

// Only the words the file is written with count; anything else keeps the default.
bool ReadBool(const QSettings& file, const QString& key, bool fallback) {
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return fallback;
}

// "x y width height", each a whole number, the size at least one pixel.
QRect ReadRect(const QSettings& file, const QString& key) {
    const QStringList parts =
        file.value(key).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return {};
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok || values[i] < -kLargestCoordinate || values[i] > kLargestCoordinate) return {};
    }
    if (values[2] < 1 || values[3] < 1) return {};
    return {values[0], values[1], values[2], values[3]};
}

// Where the text is not what an ini file is made of, the reason: UTF-8 text of section lines,
// "key=value" lines, comments and blank lines, with no control characters but the tab. The ini
// reader itself takes nearly anything, and a file it half understood would be written over with
// the defaults at the next save; refused, it is set aside and the player told.
std::string NotIniText(std::span<const uint8_t> bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return "файл не в кодировке UTF-8";
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const bool control = std::any_of(line.begin(), line.end(), [](QChar c) {
            return c != QLatin1Char('\t') && c.category() == QChar::Other_Control;
        });
        const bool shaped =
            line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')) ||
            (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) ||
            line.indexOf(QLatin1Char('=')) > 0;
        if (control || !shaped)
            return "строка " + std::to_string(i + 1) +
                   " не раздел, не «ключ=значение» и не комментарий";
    }
    return {};
}

// QSettings opens its file by a QString, and a QString cannot spell every path this system can:
// a home folder named in another encoding than UTF-8 would turn into another path, missing or
// someone else's. The bytes already read are handed to it instead as an anonymous file of this
// process, under a name any QString spells.
class AnonymousCopy {
  public:
    explicit AnonymousCopy(std::span<const uint8_t> bytes)
        : fd_(::memfd_create("lumo-extra.ini", MFD_CLOEXEC)) {
        size_t written = 0;
        while (fd_ >= 0 && written < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        complete_ = fd_ >= 0 && written == bytes.size();
        if (!complete_) error_ = errno != 0 ? errno : EIO;
        // The next copy may get the same descriptor, hence the same name, and Qt keeps what it
        // read of a file for as long as its size and time stay the same: a copy of the same size
        // made within the same millisecond would be read as the one before. Each copy gets a
        // time no other copy of this process has.
        static std::atomic<long long> copies = 0;
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(++copies), 0}};
        if (complete_ && ::futimens(fd_, times) != 0) {
            complete_ = false;
            error_ = errno;
        }
    }
    ~AnonymousCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    AnonymousCopy(const AnonymousCopy&) = delete;
    AnonymousCopy& operator=(const AnonymousCopy&) = delete;

    bool Complete() const { return complete_; }
    int Error() const { return error_; }
    QString Name() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

  private:
    int fd_;
    bool complete_ = false;
    int error_ = 0;
};

}  // namespace

QString KeptSeatTable(const QString& address, quint16 port, const QString& code) {
    const QByteArray text =
        (address + QLatin1Char('\n') + QString::number(port) + QLatin1Char('\n') + code).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QString KeptSeatToken(const ExtraSettings& extra, const QString& table) {
    for (const KeptSeat& seat : extra.keptSeats)
        if (seat.table == table) return seat.token;
    return {};
}

bool KeepSeat(ExtraSettings& extra, const QString& table, const QString& token) {
    const KeptSeat kept{table, token};
    if (!extra.keptSeats.empty() && extra.keptSeats.front() == kept) return false;
    ForgetSeat(extra, table);
    extra.keptSeats.insert(extra.keptSeats.begin(), kept);
    if (extra.keptSeats.size() > kMostKeptSeats) extra.keptSeats.resize(kMostKeptSeats);
    return true;
}

bool ForgetSeat(ExtraSettings& extra, const QString& table) {
    return std::erase_if(extra.keptSeats,
                         [&](const KeptSeat& seat) { return seat.table == table; }) > 0;
}

ExtraSettings ReadExtraSettings(const std::string& path, FileResult* problem) {
    ExtraSettings extra;
    FileResult ignored;
    FileResult& result = problem != nullptr ? *problem : ignored;
    // The size is settled, and a FIFO or a folder refused, before the ini reader sees the file.
    std::vector<uint8_t> bytes;
    bool longer = false;
    result = ReadFileBytes(path, kMaxExtraSettingsSize, bytes, longer);
    if (!result) return extra;
    if (longer) {
        result = FileResult::Failure(
            FileStatus::Damaged,
            "«" + path + "»: файл больше " + std::to_string(kMaxExtraSettingsSize / 1024) + " КиБ");
        return extra;
    }
    if (const std::string why = NotIniText(bytes); !why.empty()) {
        result = FileResult::Failure(FileStatus::Damaged,
                                     "«" + path + "»: файл не в формате ini: " + why);
        return extra;
    }
    const AnonymousCopy copy(bytes);
    if (!copy.Complete()) {
        result = FileResult::Failure(FileStatus::Unreadable,
                                     "«" + path + "»: " + SystemErrorText(copy.Error()));
        return extra;
    }
    QSettings file(copy.Name(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        result = FileResult::Failure(FileStatus::Damaged, "«" + path + "»: файл не в формате ini");
        return extra;
    }
    extra.strongComputer = ReadBool(file, kStrongComputer, extra.strongComputer);
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.levels[static_cast<size_t>(seat)] = ReadLevel(file, seat);
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.networkSeats[static_cast<size_t>(seat)] = ReadBool(file, NetworkKey(seat), false);
    extra.hostPort = ReadPort(file, kHostPort).value_or(extra.hostPort);
    // Only an address in its plain form: anything else listens everywhere, as by default.
    if (const QString address = ReadLine(file, kHostAddress, kLongestAddress);
        address.isEmpty() || PlainAddress(address))
        extra.hostAddress = address;
    extra.joinAddress = ReadLine(file, kJoinAddress, kLongestAddress);
    extra.joinPort = ReadPort(file, kJoinPort).value_or(extra.joinPort);
    extra.joinName = ReadLine(file, kJoinName, net::kMaxNameChars);
    extra.hintMoves = ReadBool(file, kHintMoves, extra.hintMoves);
    extra.resumeGame = ReadBool(file, kResumeGame, extra.resumeGame);
    extra.openGameSaved = ReadBool(file, kOpenGameSaved, extra.openGameSaved);
    const QString folder = file.value(kLastFolder).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute()) extra.lastFolder = folder;
    extra.normalGeometry = ReadRect(file, kGeometry);
    extra.maximized = ReadBool(file, kMaximized, extra.maximized);
    extra.scoresFolded = ReadBool(file, kScoresFolded, extra.scoresFolded);
    const QString deck = file.value(kDeck).toString();
    if (!deck.isEmpty() && QFileInfo(deck).isAbsolute()) extra.deck = deck;
    extra.keptSeats = ReadKeptSeats(file);
    return extra;
}

FileResult WriteExtraSettings(const std::string& path, const ExtraSettings& extra) {
    // QSettings composes the text in a scratch file; the game's own writer puts it in place.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return FileResult::Failure(FileStatus::Unwritable, "нет места для временного файла");
    const QString draft = scratch.filePath(QStringLiteral("lumo-extra.ini"));
    {
        QSettings file(draft, QSettings::IniFormat);
        file.setValue(kStrongComputer, extra.strongComputer ? "true" : "false");
        for (int seat = 1; seat <= kSeats; ++seat)
            if (const auto level = extra.levels[static_cast<size_t>(seat)])
                file.setValue(
                    LevelKey(seat),
                    QString::fromLatin1(LevelKeyword(*level).data(),
                                        static_cast<qsizetype>(LevelKeyword(*level).size())));
        for (int seat = 1; seat <= kSeats; ++seat)
            if (extra.networkSeats[static_cast<size_t>(seat)])
                file.setValue(NetworkKey(seat), "true");
        file.setValue(kHostPort, QString::number(extra.hostPort));
        file.setValue(kHostAddress, extra.hostAddress);
        file.setValue(kJoinAddress, extra.joinAddress);
        file.setValue(kJoinPort, QString::number(extra.joinPort));
        file.setValue(kJoinName, extra.joinName);
        file.setValue(kHintMoves, extra.hintMoves ? "true" : "false");
        file.setValue(kResumeGame, extra.resumeGame ? "true" : "false");
        file.setValue(kOpenGameSaved, extra.openGameSaved ? "true" : "false");
        file.setValue(kLastFolder, extra.lastFolder);
        const QRect& g = extra.normalGeometry;
        file.setValue(
            kGeometry,
            g.isValid()
                ? QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                : QString());
        file.setValue(kMaximized, extra.maximized ? "true" : "false");
        file.setValue(kScoresFolded, extra.scoresFolded ? "true" : "false");
        file.setValue(kDeck, extra.deck);
        file.beginWriteArray(kKeptSeats, static_cast<int>(extra.keptSeats.size()));
        for (size_t i = 0; i < extra.keptSeats.size(); ++i) {
            file.setArrayIndex(static_cast<int>(i));
            file.setValue(kKeptTable, extra.keptSeats[i].table);
            file.setValue(kKeptToken, extra.keptSeats[i].token);
        }
        file.endArray();
        file.sync();
        if (file.status() != QSettings::NoError)
            return FileResult::Failure(FileStatus::Unwritable, "не удалось составить файл");
    }
    QFile composed(draft);
    if (!composed.open(QIODevice::ReadOnly))
        return FileResult::Failure(FileStatus::Unwritable, "не удалось составить файл");
    const QByteArray bytes = composed.readAll();
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    // A kept seat's token lets whoever reads it take that seat.
    return ReplaceFile(path, data,
                       extra.keptSeats.empty() ? FileReaders::AsBefore : FileReaders::OwnerOnly);
}

}  // namespace lumo
