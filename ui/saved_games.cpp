#include "ui/saved_games.h"

#include <unistd.h>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "model/names.h"
#include "storage/saved_game.h"
#include "ui/failure_message.h"
#include "ui/table_files.h"
#include "ui/table_settings.h"

namespace lumo {

SavedGames::SavedGames(QWidget& window, GameState& state, TableFiles& files,
                       TableSettings& settings, Table table, Questions questions)
    : window_(window),
      state_(state),
      files_(files),
      settings_(settings),
      table_(std::move(table)),
      ask_(questions) {}

bool SavedGames::Write(bool automatic, std::string* why) {
    if (!table_.ownsGame()) return false;
    if (automatic && files_.Slot() == 0 && !files_.TakeFreeSlot()) {
        if (why != nullptr)
            *why = "в «" + files_.Places().dataFolder + "» уже ждут " +
                   std::to_string(kAutoSaveSlots) + " прерванных игр";
        return false;
    }
    std::string path = files_.SlotFile();
    if (!automatic) {
        const QString chosen =
            ask_.saveFileName
                ? ask_.saveFileName()
                : files_.AskFileName(true, QStringLiteral("Сохранить игру"), QString());
        if (chosen.isEmpty()) return false;
        path = QFile::encodeName(chosen).toStdString();
    }
    // A game of a network table is kept with its network seats as the computer's: whoever opens
    // it needs nobody to join.
    GameState kept = state_;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (table_.remoteSeat(seat)) kept.PlayerKind[seat] = 1;
    const FileResult saved = files_.SaveGame(path, kept, table_.options(), automatic);
    if (!saved && why != nullptr) *why = saved.reason;
    return saved.ok();
}

bool SavedGames::ReadChosen() {
    const QString path =
        ask_.loadFileName
            ? ask_.loadFileName()
            : files_.AskFileName(false, QStringLiteral("Загрузить игру"), QStringLiteral("auto"));
    if (path.isEmpty()) return false;
    return settings_.ReadGameFrom(QFile::encodeName(path).toStdString());
}

bool SavedGames::ResumeAtStart(bool resume) {
    if (!resume) {
        files_.TakeSlot(1);
        return false;
    }
    Options options = table_.options();
    if (!files_.ResumeGame(state_, options)) return false;
    settings_.PushIntoDialogs(options);
    autoSaveKept_ = true;
    return true;
}

std::string SavedGames::OthersWaiting() const {
    const size_t count = files_.WaitingGames().size();
    if (count == 0) return {};
    const std::string games =
        count == 1 ? "ещё одна прерванная игра"
                   : "ещё " + std::to_string(count) + " " +
                         RussianPlural(static_cast<long long>(count), "прерванная игра",
                                       "прерванные игры", "прерванных игр");
    return "Есть " + games + ": «Игра» → «Продолжить другую игру…»";
}

bool SavedGames::OtherGameWaits() const {
    return !files_.WaitingGames().empty();
}

namespace {

// The seats' names as the table shows them: a person without a name as «Игрок N», and a name
// that two seats share with the seat's number.
QStringList ShownNames(const GameState& state) {
    std::vector<std::pair<int, QString>> seats;
    for (int i = 0; i < state.PlayerCount; ++i) {
        const int seat = SeatInPlay(state.PlayerCount, i);
        const int shown = state.PlayerCount == 2 && seat == 3 ? 2 : seat;
        QString name = QString::fromStdString(StoredSeatName(state, seat)).trimmed();
        // A name read from a file may hold control characters; the list shows them as the table
        // does.
        for (QChar& c : name)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                c = QChar::ReplacementCharacter;
        if (!state.IsComputer(seat) && name.isEmpty()) name = QStringLiteral("Игрок %1").arg(shown);
        seats.emplace_back(shown, name);
    }
    QStringList names;
    for (const auto& [shown, name] : seats) {
        const bool shared = std::count_if(seats.begin(), seats.end(), [&](const auto& other) {
                                return other.second == name;
                            }) > 1;
        names << (shared ? QStringLiteral("%1 (%2)").arg(name).arg(shown) : name);
    }
    return names;
}

// "19 декабря, 22:14 — Маша, Лумоша, Лумик; раунд 4": when the game was left, its players and
// the round at hand.
QString DescribeWaitingGame(const TableFiles::WaitingGame& game) {
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(game.savedAt / 1'000'000);
    const QString when = QLocale(QLocale::Russian).toString(saved, QStringLiteral("d MMMM, HH:mm"));
    GameState state;
    Options options;
    // Offered all the same: taken up, it is told why it does not open, and set aside if damaged.
    if (!LoadGameFile(game.path, state, options))
        return QStringLiteral("%1 — файл не читается").arg(when);
    return QStringLiteral("%1 — %2; раунд %3")
        .arg(when, ShownNames(state).join(QStringLiteral(", ")))
        .arg(state.ScoreHistory.size() + 1);
}

}  // namespace

bool SavedGames::ResumeOther() {
    if (!table_.ownsGame()) return false;
    std::vector<TableFiles::WaitingGame> waiting = files_.WaitingGames();
    QStringList described;
    for (const TableFiles::WaitingGame& game : waiting)
        described << DescribeWaitingGame(game);
    if (described.isEmpty()) return false;
    const int chosen = ask_.otherGame ? ask_.otherGame(described) : AskOtherGame(described);
    if (chosen < 0 || chosen >= static_cast<int>(waiting.size())) return false;
    const TableFiles::WaitingGame& game = waiting[static_cast<size_t>(chosen)];
    GameState next = state_;
    Options options = table_.options();
    const QString refused = QStringLiteral("Игра не продолжена.");
    if (!files_.OpenWaitingGame(game.path, next, options, refused)) return false;
    // The game on the table waits in this window's slot in turn, as if the window had closed.
    if (state_.GameRunning()) {
        std::string why;
        if (!Write(true, &why)) {
            ReportFailure(&window_, QStringLiteral("Игра на столе не сохранена; другая не начата."),
                          why);
            return false;
        }
        if (files_.Slot() == 1) files_.Extra().openGameSaved = true;
    } else {
        NothingKept();
    }
    if (!files_.TakeSlot(game.slot)) {
        // Taken meanwhile by a window that started beside this one: the game on the table stays,
        // kept in its own slot as before.
        ReportFailure(&window_, refused, "эту игру уже продолжают в другом окне");
        return false;
    }
    if (game.slot == 1) files_.Extra().openGameSaved = false;
    autoSaveKept_ = true;
    state_ = next;
    settings_.PushIntoDialogs(options);
    return true;
}

void SavedGames::NothingKept() {
    if (files_.Slot() == 1) {
        files_.Extra().openGameSaved = false;
    } else if (files_.Slot() != 0 && autoSaveKept_) {
        ::unlink(files_.SlotFile().c_str());
    }
    autoSaveKept_ = false;
}

// A save that failed (a full disk, a folder that cannot be written) is told with its reason, and
// the player closes anyway, saves the game elsewhere or plays on; it never marks the game saved
// before as gone.
bool SavedGames::KeepForNextStart() {
    if (!state_.GameRunning() || !table_.options().autoSave || !table_.ownsGame()) {
        NothingKept();
        files_.LetGoOfSlot();
        return true;
    }
    std::string why;
    if (Write(true, &why)) {
        if (files_.Slot() == 1) files_.Extra().openGameSaved = true;
        autoSaveKept_ = true;
        files_.LetGoOfSlot();
        return true;
    }
    // This game as it was saved last (resumed at the start, or kept at a closing before) comes
    // back next time rather than nothing.
    // The path is taken as the bytes it is: Qt's decoding would name another file.
    if (files_.Slot() == 1) {
        std::error_code unknown;
        files_.Extra().openGameSaved =
            autoSaveKept_ && std::filesystem::is_regular_file(files_.SlotFile(), unknown);
    }
    for (;;) {
        const QString reason = QString::fromStdString(why);
        switch (ask_.afterFailedSave ? ask_.afterFailedSave(reason) : AskAfterFailedSave(reason)) {
            case FailedSave::CloseAnyway:
                files_.LetGoOfSlot();
                return true;
            case FailedSave::KeepPlaying:
                return false;
            case FailedSave::SaveElsewhere:
                if (Write(false)) {
                    files_.LetGoOfSlot();
                    return true;
                }
                break;  // cancelled or refused (and told): asked again
        }
    }
}

FailedSave SavedGames::AskAfterFailedSave(const QString& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ЛУМО"),
                    QStringLiteral("Игра не сохранена: %1.").arg(reason), QMessageBox::NoButton,
                    &window_);
    box.setInformativeText(
        QStringLiteral("Без сохранения эта игра не продолжится при следующем запуске."));
    QPushButton* close =
        box.addButton(QStringLiteral("Закрыть без сохранения"), QMessageBox::DestructiveRole);
    QPushButton* elsewhere =
        box.addButton(QStringLiteral("Сохранить в другом месте…"), QMessageBox::AcceptRole);
    QPushButton* play = box.addButton(QStringLiteral("Продолжить игру"), QMessageBox::RejectRole);
    box.setDefaultButton(play);
    box.setEscapeButton(play);
    box.exec();
    if (box.clickedButton() == close) return FailedSave::CloseAnyway;
    if (box.clickedButton() == elsewhere) return FailedSave::SaveElsewhere;
    return FailedSave::KeepPlaying;
}

int SavedGames::AskOtherGame(const QStringList& games) {
    QDialog dialog(&window_);
    dialog.setWindowTitle(QStringLiteral("Продолжить другую игру"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* question = new QLabel(
        state_.GameRunning()
            ? QStringLiteral("Какую игру продолжить? Игра, что сейчас на столе, сохранится и "
                             "будет ждать здесь же.")
            : QStringLiteral("Какую игру продолжить?"),
        &dialog);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* list = new QListWidget(&dialog);
    list->addItems(games);
    list->setCurrentRow(0);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
    constexpr int kRowsShown = 6;
    list->setFixedHeight(list->sizeHintForRow(0) *
                             std::min(static_cast<int>(games.size()), kRowsShown) +
                         2 * list->frameWidth());
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Продолжить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return -1;
    return list->currentRow();
}

}  // namespace lumo
