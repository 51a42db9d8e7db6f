#include "ui/saved_games.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

#include "ui/table_files.h"
#include "ui/table_settings.h"

namespace lumo {

SavedGames::SavedGames(QWidget& window, const GameState& state, TableFiles& files,
                       TableSettings& settings, Table table, Questions questions)
    : window_(window),
      state_(state),
      files_(files),
      settings_(settings),
      table_(std::move(table)),
      ask_(questions) {}

bool SavedGames::Write(bool automatic, std::string* why) {
    if (!table_.ownsGame()) return false;
    std::string path = files_.Places().AutoSave();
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

// A save that failed (a full disk, a folder that cannot be written) is told with its reason, and
// the player closes anyway, saves the game elsewhere or plays on; it never marks the game saved
// before as gone.
bool SavedGames::KeepForNextStart() {
    ExtraSettings& extra = files_.Extra();
    if (!state_.GameRunning() || !table_.options().autoSave || !table_.ownsGame()) {
        extra.openGameSaved = false;
        return true;
    }
    std::string why;
    if (Write(true, &why)) {
        extra.openGameSaved = autoSaveKept_ = true;
        return true;
    }
    // This game as it was saved last (resumed at the start, or kept at a closing before) comes
    // back next time rather than nothing.
    // The path is taken as the bytes it is: Qt's decoding would name another file.
    std::error_code unknown;
    extra.openGameSaved =
        autoSaveKept_ && std::filesystem::is_regular_file(files_.Places().AutoSave(), unknown);
    for (;;) {
        const QString reason = QString::fromStdString(why);
        switch (ask_.afterFailedSave ? ask_.afterFailedSave(reason) : AskAfterFailedSave(reason)) {
            case FailedSave::CloseAnyway:
                return true;
            case FailedSave::KeepPlaying:
                return false;
            case FailedSave::SaveElsewhere:
                if (Write(false)) return true;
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

}  // namespace lumo
