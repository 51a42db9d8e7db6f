#include "ui/table_files.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "ui/failure_message.h"
#include "ui/russian.h"
#include "ui/statistics_window.h"

namespace lumo {

namespace {

const QString kSaveFilter = QStringLiteral("Сохранённые игры ЛУМО (*.lsf)");
const QString kSaveSuffix = QStringLiteral("lsf");

}  // namespace

void TableFiles::Open(const std::string& startFolder) {
    places_ = PlacesFor(startFolder);
    const std::string path = places_.ExtraSettings();
    FileResult read;
    extra_ = ReadExtraSettings(path, &read);
    if (read || read.status == FileStatus::Missing) return;
    std::string detail = read.reason;
    std::string aside;
    if (SetAsideIfDamaged(path, read, aside, detail)) {
        detail += ". Старый файл сохранён как «" + aside + "»";
    } else {
        detail += ". Файл оставлен как есть";
        extraKeptAsItIs_ = true;
    }
    startNotices_.push_back(
        {QStringLiteral("Дополнительные настройки не прочитаны; взяты значения по умолчанию."),
         detail});
}

void TableFiles::TellStartNotice() {
    for (const Notice& notice : std::exchange(startNotices_, {}))
        ReportFailure(window_, notice.what, notice.reason);
}

bool TableFiles::ReadSettings(GameState& state, Options& options) {
    const FileResult read = ReadSettingsFile(places_.Settings(), state, options);
    if (!read && read.status != FileStatus::Missing)
        startNotices_.push_back(
            {QStringLiteral("Настройки не прочитаны; взяты значения по умолчанию."), read.reason});
    return read.ok();
}

bool TableFiles::WriteSettings(const GameState& state, const Options& options, bool tell) {
    MakeFolders(places_.configFolder);
    FileResult result = WriteSettingsFile(places_.Settings(), state, options);
    if (result)
        result = extraKeptAsItIs_ ? FileResult::Failure(FileStatus::Unwritable,
                                                        "«" + places_.ExtraSettings() +
                                                            "» не прочитан и не будет перезаписан")
                                  : WriteExtraFile();
    if (!result && tell)
        ReportFailure(window_, QStringLiteral("Настройки не сохранены."), result.reason);
    return result.ok();
}

bool TableFiles::WriteExtra() {
    if (extraKeptAsItIs_ || !MakeFolders(places_.configFolder)) return false;
    return WriteExtraFile().ok();
}

QString TableFiles::AskFileName(bool save, const QString& title, const QString& proposed) {
    QString folder = extra_.lastFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QFile::decodeName(QByteArray::fromStdString(places_.dataFolder));
        MakeFolders(places_.dataFolder);
    }
    QFileDialog dialog(window_, title, folder, kSaveFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSaveSuffix);
    ListFilesInRussian(dialog);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    extra_.lastFolder = QFileInfo(chosen).absolutePath();
    WriteExtra();
    return chosen;
}

FileResult TableFiles::SaveGame(const std::string& path, const GameState& state,
                                const Options& options, bool automatic) const {
    if (automatic) MakeFolders(places_.dataFolder);
    const FileResult result = SaveGameFile(path, state, options);
    // The automatic save on closing is told by the window, which asks what to do then.
    if (!result && !automatic)
        ReportFailure(window_, QStringLiteral("Игра не сохранена."), result.reason);
    return result;
}

bool TableFiles::LoadGame(const std::string& path, GameState& state, Options& options) const {
    // A refused file leaves the state as it was; only a whole game goes on to the table.
    const FileResult result = LoadGameFile(path, state, options);
    if (!result) ReportFailure(window_, QStringLiteral("Игра не загружена."), result.reason);
    return result.ok();
}

bool TableFiles::ResumeGame(GameState& state, Options& options) {
    for (const WaitingGame& game : WaitingGames()) {
        if (!TakeSlot(game.slot)) continue;  // a window starting beside took it first
        // "auto.lsf" is tried once: what comes of it is this window's to keep there at closing.
        if (game.slot == 1) extra_.openGameSaved = false;
        bool missing = false;
        if (OpenWaitingGame(game.path, state, options,
                            QStringLiteral("Прерванная игра не продолжена."), &missing))
            return true;
        // A file that could not be read stays as it is, never written over.
        if (!missing && game.slot != 1) LetGoOfSlot();
    }
    return false;
}

bool TableFiles::OpenWaitingGame(const std::string& path, GameState& state, Options& options,
                                 const QString& what, bool* missing) {
    const FileResult read = LoadGameFile(path, state, options);
    if (read) return true;
    std::string detail = read.reason;
    std::string aside;
    const bool setAside = SetAsideIfDamaged(path, read, aside, detail);
    if (missing != nullptr) *missing = setAside || read.status == FileStatus::Missing;
    if (read.status == FileStatus::Missing) return false;
    if (setAside) detail += ". Файл сохранён как «" + aside + "»";
    ReportFailure(window_, what, detail);
    return false;
}

std::vector<TableFiles::WaitingGame> TableFiles::WaitingGames() const {
    std::vector<WaitingGame> games;
    const bool firstMarked = FirstSlotMarked();
    for (int slot = 1; slot <= kAutoSaveSlots; ++slot) {
        if (slot == slot_ || (slot == 1 && !firstMarked)) continue;
        const std::string path = places_.AutoSave(slot);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        FileLock probe;
        if (probe.Take(places_.AutoSaveLock(slot)) == FileLock::Outcome::Held) continue;
        games.push_back(
            {slot, path, int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    std::stable_sort(games.begin(), games.end(), [](const WaitingGame& a, const WaitingGame& b) {
        return a.savedAt > b.savedAt;
    });
    return games;
}

bool TableFiles::TakeSlot(int slot) {
    MakeFolders(places_.dataFolder);
    FileLock lock;
    // Where no lock can be made, no other window can hold one either: the slot is taken as it
    // was before there were locks.
    if (lock.Take(places_.AutoSaveLock(slot)) == FileLock::Outcome::Held) return false;
    LetGoOfSlot();
    slot_ = slot;
    slotLock_ = std::move(lock);
    return true;
}

bool TableFiles::TakeFreeSlot() {
    for (int slot = 1; slot <= kAutoSaveSlots; ++slot) {
        if (!SlotFree(slot) || !TakeSlot(slot)) continue;
        // Freed and filled again by a window that closed in between.
        if (SlotFree(slot)) return true;
        LetGoOfSlot();
    }
    return false;
}

void TableFiles::LetGoOfSlot() {
    if (slot_ == 0) return;
    // The mark of "auto.lsf" is settled while this window still holds it.
    if (slot_ == 1) WriteExtra();
    slot_ = 0;
    slotLock_.Release();
}

bool TableFiles::FirstSlotMarked() const {
    FileResult read;
    const ExtraSettings onDisk = ReadExtraSettings(places_.ExtraSettings(), &read);
    if (read || read.status == FileStatus::Missing) return onDisk.openGameSaved;
    return extra_.openGameSaved;
}

// A slot is free when nothing waits there. "auto.lsf" may hold a game saved from the menu, which
// is written over as ever, unless it cannot be read whole; a file beside it is always a game.
bool TableFiles::SlotFree(int slot) const {
    const std::string path = places_.AutoSave(slot);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (slot != 1 || FirstSlotMarked()) return false;
    GameState state;
    Options options;
    return LoadGameFile(path, state, options).ok();
}

FileResult TableFiles::WriteExtraFile() {
    // Between reading the mark another window may have left and writing it back, no other
    // window writes the file.
    FileLock guard;
    guard.TakeWithin(places_.ExtraSettings() + ".lock", 2000);
    if (slot_ != 1) extra_.openGameSaved = FirstSlotMarked();
    return WriteExtraSettings(places_.ExtraSettings(), extra_);
}

void TableFiles::RecordGame(const std::vector<SeatResult>& seats) const {
    MakeFolders(places_.dataFolder);
    TellRecordedGame(RecordGameInStatisticsFile(places_.Statistics(), seats), window_);
}

}  // namespace lumo
