// The table window's own files: where they live, "lumo.ini" and "lumo-extra.ini", saved games,
// the statistics, and the file dialogs that choose a saved game. Every failure the user asked
// about is told in a message over the window; the window's silent writes stay silent.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/options.h"
#include "storage/file_io.h"
#include "storage/file_places.h"
#include "storage/statistics_file.h"
#include "ui/extra_settings.h"

class QWidget;

namespace lumo {

class TableFiles {
  public:
    explicit TableFiles(QWidget* window) : window_(window) {}

    // Settles the folders by the folder the game was started in, once, and reads
    // "lumo-extra.ini". A damaged one is set aside and the defaults taken; one that cannot be
    // read or set aside stays untouched and is not written over in this run. Either way the
    // player is told by TellStartNotice.
    void Open(const std::string& startFolder);
    // What start-up found wrong with the settings, each told once.
    void TellStartNotice();

    const FilePlaces& Places() const { return places_; }
    ExtraSettings& Extra() { return extra_; }
    const ExtraSettings& Extra() const { return extra_; }

    // "lumo.ini" over the dialogs' defaults: false when there is none or it is refused, which
    // the player is told by TellStartNotice.
    bool ReadSettings(GameState& state, Options& options);
    // "lumo.ini" and "lumo-extra.ini" with the options of the extra file as given; a failure
    // is told when `tell` is set.
    bool WriteSettings(const GameState& state, const Options& options, bool tell = true);
    // The last folder and the window's place, silently.
    bool WriteExtra();

    // The file dialogs open in the data folder the first time, then in the folder the user last
    // chose a file in; the current directory is left as it is. "" when cancelled.
    QString AskFileName(bool save, const QString& title, const QString& proposed);
    // A game saved where the user chose, told when it fails; or the automatic save, silently.
    FileResult SaveGame(const std::string& path, const GameState& state, const Options& options,
                        bool automatic) const;
    // A saved game named by bytes; a refused file changes nothing and is told.
    bool LoadGame(const std::string& path, GameState& state, Options& options) const;
    // The newest of the games left open at closing that no running window holds, taken as this
    // window's own: false when there is none. A damaged file is set aside and one that cannot be
    // read is left, each told, and the next newest tried; neither is tried again as "auto.lsf".
    bool ResumeGame(GameState& state, Options& options);

    // Each window keeps the game it leaves open in a slot of its own (FilePlaces::AutoSave),
    // which it holds locked while it runs: no other window resumes that game or writes over it.
    struct WaitingGame {
        int slot;
        std::string path;
        int64_t savedAt;  // nanoseconds since the epoch
    };
    // The games left open in the slots that no running window holds, newest first.
    std::vector<WaitingGame> WaitingGames() const;
    // The slot of this window's game, 0 while it has none.
    int Slot() const { return slot_; }
    std::string SlotFile() const { return places_.AutoSave(slot_); }
    // Takes `slot`, letting go of the one held before; false when another window holds it.
    bool TakeSlot(int slot);
    // Takes the first slot that no window holds and no game waits in; false when there is none.
    bool TakeFreeSlot();
    // After this window's last word on its slot: another window may take it.
    void LetGoOfSlot();
    // Opens the game waiting in `path`; a damaged one is set aside and a failure told under
    // `what`. `missing` tells that the file is gone, as opposed to refused and left.
    bool OpenWaitingGame(const std::string& path, GameState& state, Options& options,
                         const QString& what, bool* missing = nullptr);

    // A finished game into the statistics, with what there is to tell.
    void RecordGame(const std::vector<SeatResult>& seats) const;

  private:
    // Whether "auto.lsf" holds a game, as "lumo-extra.ini" says now: another window may have
    // changed it since this one read it.
    bool FirstSlotMarked() const;
    bool SlotFree(int slot) const;
    // "lumo-extra.ini" written whole, with the mark of "auto.lsf" as its owner left it.
    FileResult WriteExtraFile();

    QWidget* window_;
    FilePlaces places_;
    ExtraSettings extra_;
    bool extraKeptAsItIs_ = false;  // "lumo-extra.ini" was not read whole and is not written
    struct Notice {
        QString what;
        std::string reason;
    };
    std::vector<Notice> startNotices_;
    int slot_ = 0;
    FileLock slotLock_;
};

}  // namespace lumo
