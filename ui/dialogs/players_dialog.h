// The players dialog: how many play, and per seat who plays it, whether its hand lies face up,
// the player's name and, for a computer, how well it plays. Its controls are the only place the
// chosen computer names and the whole typed names live; the game state holds a copy taken when the
// dialog closes.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>

#include "model/computer_level.h"
#include "model/game_state.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class RadioGroup;

class PlayersDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PlayersDialog(QWidget* parent = nullptr);

    int PlayerCount() const;         // 2..4
    int PlayerKind(int seat) const;  // 0 human, 1 computer (a network seat too)
    // «Игрок по сети»: a person at another computer plays the seat when the table is opened to
    // the network, the computer until then. The settings file knows it as a computer seat.
    bool NetworkSeat(int seat) const;
    void SetNetworkSeat(int seat, bool network);
    int CardsClosed(int seat) const;        // 0 face up, 1 face down
    int ComputerNameIndex(int seat) const;  // -1: no computer name chosen
    // What the table shows beside the seat: the computer name, or the whole typed name.
    QString SeatName(int seat) const;
    // The number the dialog gives a seat: with two players seat 3 is the second.
    int ShownNumber(int seat) const;
    // The name shown for a seat in play on the table, in the score table and in the result:
    // "Игрок N" for a human without a name, and the seat's number added to a name that another
    // seat in play shows too.
    QString ShownName(int seat) const;
    // The typed name as the files keep it: its first 10 characters in Windows-1251.
    QByteArray StoredName(int seat) const;

    // How the computer at a seat plays. A seat that becomes the computer's starts at the default
    // level ("Сильная игра компьютера" of the parameters); the saved games keep no levels.
    ComputerLevel Level(int seat) const;
    void SetLevel(int seat, ComputerLevel level);
    SeatLevels Levels() const;
    ComputerLevel DefaultLevel() const { return defaultLevel_; }
    void SetDefaultLevel(ComputerLevel level) { defaultLevel_ = level; }

    // The controls into the state, all four seats whatever the number of players.
    void CopyInto(GameState& state) const;
    // The state into the controls, group by group as clicks would set them, so that hidden
    // panels, name lists and forced open hands follow; each seat's "Карты" is set last and wins.
    void SetFrom(const GameState& state);

    // The controls: "Играют", and by seat its "Играет" and "Карты" groups, panel, number label,
    // name list and name field, and the computer's level list.
    RadioGroup* PlayerCountGroup() const { return playerCount_; }
    RadioGroup* KindGroup(int seat) const { return kinds_.at(static_cast<size_t>(seat)); }
    RadioGroup* CardsGroup(int seat) const { return cards_.at(static_cast<size_t>(seat)); }
    QFrame* Panel(int seat) const { return panels_.at(static_cast<size_t>(seat)); }
    QLabel* SeatLabel(int seat) const { return seatLabels_.at(static_cast<size_t>(seat)); }
    QComboBox* ComputerNameBox(int seat) const { return combos_.at(static_cast<size_t>(seat)); }
    QLineEdit* NameEdit(int seat) const { return edits_.at(static_cast<size_t>(seat)); }
    QComboBox* LevelBox(int seat) const { return levels_.at(static_cast<size_t>(seat)); }
    QPushButton* OkButton;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildSeat(int seat);
    void PlayerCountChosen(int index);
    void KindChosen(int seat);

    RadioGroup* playerCount_ = nullptr;
    std::array<RadioGroup*, kSeats + 1> kinds_{};
    std::array<RadioGroup*, kSeats + 1> cards_{};
    std::array<QFrame*, kSeats + 1> panels_{};
    std::array<QLabel*, kSeats + 1> seatLabels_{};
    std::array<QComboBox*, kSeats + 1> combos_{};
    std::array<QLineEdit*, kSeats + 1> edits_{};
    std::array<QComboBox*, kSeats + 1> levels_{};
    // Who played each seat as the controls last showed it: a seat turning from a person to the
    // computer takes the default level.
    std::array<int, kSeats + 1> shownKind_{};
    ComputerLevel defaultLevel_ = ComputerLevel::Classic;
};

}  // namespace lumo
