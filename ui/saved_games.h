// The window's games in files: saved and loaded from the menu, and the game kept for the next
// start when the window closes, with what happens when it cannot be kept.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "model/game_state.h"
#include "model/options.h"

class QWidget;

namespace lumo {

class TableFiles;
class TableSettings;

// What the player does when the game could not be kept at closing.
enum class FailedSave { CloseAnyway, SaveElsewhere, KeepPlaying };

class SavedGames {
  public:
    struct Table {
        std::function<bool()> ownsGame;  // false: the host's game, which the host keeps
        std::function<bool(int seat)> remoteSeat;
        std::function<Options()> options;
    };
    // The questions are the window's, which a test may answer in place of the dialogs.
    struct Questions {
        const std::function<QString()>& saveFileName;
        const std::function<QString()>& loadFileName;
        const std::function<FailedSave(const QString& reason)>& afterFailedSave;
    };
    SavedGames(QWidget& window, const GameState& state, TableFiles& files, TableSettings& settings,
               Table table, Questions questions);

    // "auto.lsf" (automatic) or a file the player picks; why it failed, when asked.
    bool Write(bool automatic, std::string* why = nullptr);
    // A game the player picks goes into the state, whole or not at all.
    bool ReadChosen();
    // The game on the table was resumed from "auto.lsf" at the start.
    void ResumedAtStart() { autoSaveKept_ = true; }
    // The game on the table is kept for the next start; whether the window may close.
    bool KeepForNextStart();

  private:
    FailedSave AskAfterFailedSave(const QString& reason);

    QWidget& window_;
    const GameState& state_;
    TableFiles& files_;
    TableSettings& settings_;
    Table table_;
    Questions ask_;
    // "auto.lsf" holds a game of this window's: resumed from it, or saved there at a closing.
    bool autoSaveKept_ = false;
};

}  // namespace lumo
