// What the window's players and parameters dialogs hold, kept in its files: the settings record
// and the options beside it, the setup a saved game brings, the computers' levels, and the deck
// the faces are drawn from (the files themselves are TableFiles').
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "model/computer_level.h"
#include "model/game_state.h"
#include "model/options.h"

class QWidget;

namespace lumo {

class DeckShelf;
class Engine;
class FeltPictures;
class ParametersDialog;
class PlayersDialog;
class TableFiles;
class TableScene;

class TableSettings : public QObject {
    Q_OBJECT
  public:
    TableSettings(QWidget& window, GameState& state, TableFiles& files, PlayersDialog& players,
                  ParametersDialog& parameters, Engine& engine, TableScene& scene);

    // The folders are settled once, by the folder the game was started in, and what the extra
    // file keeps goes into the dialogs.
    void Open();
    // "Сильная игра компьютера" of the parameters dialog: whether the computer seats that the
    // players dialog adds play their strongest game.
    bool StrongComputer() const;
    // The level of a seat the players dialog gives the computer.
    ComputerLevel DefaultLevel() const;
    // Every computer seat plays at the level the players dialog gives it.
    void PlayAtChosenLevels();
    // The options as the parameters dialog has them checked.
    Options CurrentOptions() const;
    // A setup read from a file goes into the dialogs as clicks would put it there.
    void PushIntoDialogs(const Options& options);
    // At start-up, over the dialogs' defaults.
    void ReadSettings();
    // "lumo.ini" and, beside it, the options it has no room for, with the window's own players
    // and looks `own`; `tellFailure` false keeps silent.
    bool WriteSettings(const GameState& own, bool tellFailure);
    bool ReadGameFrom(const std::string& path);
    // The parameters dialog was closed: its pause and default level take effect.
    void ApplyParameters();

    // The installed decks «Колода» offers, found when the parameters dialog first opens.
    DeckShelf* Decks();
    // Before and after the parameters dialog: the deck in use marked, the deck chosen used.
    void OfferDecks();
    void TakeChosenDeck();
    const QString& ChosenDeck() const;
    void UseDeck(const QString& path);
    // A deck that has gone or does not read gives way to «Атласные», and the player is told.
    void DeckGone(const QString& path);

  signals:
    void DeckMissing(const std::string& notice);

  private:
    void TakeOwnOptions();

    QWidget& window_;
    GameState& state_;
    TableFiles& files_;
    PlayersDialog& players_;
    ParametersDialog& parameters_;
    Engine& engine_;
    TableScene& scene_;
    DeckShelf* decks_ = nullptr;
};

}  // namespace lumo
