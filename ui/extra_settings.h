// "lumo-extra.ini": the options that the fixed "lumo.ini" record has no room for, in a small
// key-value file beside it. A missing file, a missing key, an unknown key or a value that does
// not parse gives the default of that value only.
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/computer_level.h"
#include "model/game_state.h"

#include "storage/file_io.h"

namespace lumo {

// A seat the window held at a table hosted elsewhere, to come back to after a restart: the table,
// named by a digest of the host's address, port and the table's code (the file shows no code),
// and the seat's token, which is its guest's secret.
struct KeptSeat {
    QString table;
    QString token;
    bool operator==(const KeptSeat&) const = default;
};

// The seats kept, newest first; an older one is let go.
inline constexpr size_t kMostKeptSeats = 8;

struct ExtraSettings {
    bool strongComputer = false;  // "Сильная игра компьютера": the level of new computer seats
    // The level of the computer at each seat (1..4) in the players dialog; none where the file
    // names none, and the seat keeps the dialog's.
    std::array<std::optional<ComputerLevel>, kSeats + 1> levels{};
    // The seats of «Игрок по сети» in the players dialog ("lumo.ini" has them as computer seats).
    std::array<bool, kSeats + 1> networkSeats{};
    quint16 hostPort = 47036;  // the port «Открыть стол по сети…» offers
    QString hostAddress;       // the address it listens on: one of this computer's, "" for all
    // What «Подключиться к столу…» was last given: the host's address and port, and the name
    // to sit down under (never the table's code, which is good for one table only).
    QString joinAddress;
    quint16 joinPort = 47036;
    QString joinName;
    bool hintMoves = true;   // "Подсказывать ходы"
    bool resumeGame = true;  // "Продолжать игру при запуске"
    // "auto.lsf" holds the game that was on the table when the window last closed.
    bool openGameSaved = false;
    QString lastFolder;    // where the file dialogs were last; "" for the data folder
    QRect normalGeometry;  // the window when not maximised; null for the centre
    bool maximized = true;
    bool scoresFolded = false;  // "Свернуть таблицу очков"
    // The deck the faces are drawn from: a deck file installed on the machine, or "" for the
    // embedded «Атласные».
    QString deck;
    std::vector<KeptSeat> keptSeats;
    bool operator==(const ExtraSettings&) const = default;
};

// The name of a table for KeptSeat: the same for the same address, port and code.
QString KeptSeatTable(const QString& address, quint16 port, const QString& code);
// The token kept for `table`, or "".
QString KeptSeatToken(const ExtraSettings& extra, const QString& table);
// Keeps `token` for `table` as the newest seat; false when it was so already.
bool KeepSeat(ExtraSettings& extra, const QString& table, const QString& token);
// False when nothing was kept for `table`.
bool ForgetSeat(ExtraSettings& extra, const QString& table);

// The largest "lumo-extra.ini" that is read; the game's own is a few hundred bytes.
inline constexpr size_t kMaxExtraSettingsSize = 64 * 1024;

// The values the file holds, over the defaults. A missing file gives the defaults quietly; one
// that cannot be read, is larger than the limit or is not in the ini format gives the defaults,
// and `problem` (when given) says why: Unreadable or Damaged.
ExtraSettings ReadExtraSettings(const std::string& path, FileResult* problem = nullptr);
// The whole file, replaced at once as every file of the game is.
FileResult WriteExtraSettings(const std::string& path, const ExtraSettings& extra);

}  // namespace lumo
