// The window's games in files: saved and loaded from the menu, and the game kept for the next
// start when the window closes, with what happens when it cannot be kept. Each window open at
// the same time keeps its game apart: the next start resumes the newest and offers the others.
#pragma once

#include <QString>
#include <QStringList>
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
        // The game to go on with among those described (-1: none).
        const std::function<int(const QStringList& games)>& otherGame;
    };
    SavedGames(QWidget& window, GameState& state, TableFiles& files, TableSettings& settings,
               Table table, Questions questions);

    // "auto.lsf" (automatic) or a file the player picks; why it failed, when asked.
    bool Write(bool automatic, std::string* why = nullptr);
    // A game the player picks goes into the state, whole or not at all.
    bool ReadChosen();
    // At the start: the newest game left open goes on the table, or, when the player does not
    // resume games, the window keeps its game where a single window always has ("auto.lsf").
    bool ResumeAtStart(bool resume);
    // What the start tells of the other games left open ("" when there are none).
    std::string OthersWaiting() const;
    // Whether «Продолжить другую игру…» has a game to offer.
    bool OtherGameWaits() const;
    // «Продолжить другую игру…»: the game chosen goes on the table, and the one there is kept for
    // later in its place; false when nothing changed.
    bool ResumeOther();
    // The game on the table is kept for the next start; whether the window may close.
    bool KeepForNextStart();

  private:
    FailedSave AskAfterFailedSave(const QString& reason);
    int AskOtherGame(const QStringList& games);
    // The window's slot holds no game of it any more.
    void NothingKept();

    QWidget& window_;
    GameState& state_;
    TableFiles& files_;
    TableSettings& settings_;
    Table table_;
    Questions ask_;
    // The window's slot holds a game of this window's: resumed from it, or saved there.
    bool autoSaveKept_ = false;
};

}  // namespace lumo
